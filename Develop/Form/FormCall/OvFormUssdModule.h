#pragma once
// The USSD page of the main window (form 34): a stack with the send page (35) and the
// shortcut editor (36), and the group of shortcuts both of them show.
#include "OvFormBase.h"

class QStackedWidget;

class OvFormUssdModule : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormUssdModule(QWidget *parent = nullptr);
    ~OvFormUssdModule() override;

    // Translates the sub-page shown only.
    void translateFormCtrl() override { translateCurrentForm(); }
    void translateCurrentForm();

    // Shows the sub-page of that id and runs its entry step.
    void selectUssdSubForm(int formId);
    // Loads the shortcuts of a group unless it is the one loaded already.
    void loadUssdDataByGroupId(int groupId);

    int currentSubFormId() const { return m_CurrentFormId; }
    int loadedGroupId() const { return m_GroupId; }

    // The module page of the registry in use, or null.
    static OvFormUssdModule *instance();
    // The main window's USSD button: the registry's module page built, the group loaded.
    static void loadGroupOfRegistry(int groupId);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

    void initStackedFormUssd();
    void addSubFormUssd(int formId);

private:
    QStackedWidget *m_pStack = nullptr;
    int m_CurrentFormId = OvForms::UssdSend;
    int m_GroupId = -1;
};
