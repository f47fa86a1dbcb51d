#pragma once
// The connect container (form 7): the main window's Internet page. It stacks the
// connect page and the connection log and shows one of them; it has no .ui file.
#include "OvFormBase.h"

class QStackedWidget;

class OvFormConnectModule : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnectModule(QWidget *parent = nullptr);
    // The pages belong to the registry: they leave the stack, not die with it.
    ~OvFormConnectModule() override;

    // Translates only the page shown.
    void translateFormCtrl() override;
    void selectConnectSubForm(int formId);
    int currentSubFormId() const { return m_CurrentSubFormId; }
    QStackedWidget *stack() const { return m_Stack; }

public slots:
    virtual void slotToConnectForm();
    virtual void slotToConnectLogForm();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override {}
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    QStackedWidget *m_Stack = nullptr;
    int m_CurrentSubFormId = OvForms::Connect;
};
