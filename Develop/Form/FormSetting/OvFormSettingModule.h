#pragma once
// The settings module: a plain stack of the system settings page, the settings container
// and the APN profile editor. Starts on the system settings page.
#include "OvFormBase.h"

class QStackedWidget;

class OvFormSettingModule : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSettingModule(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { translateCurrentForm(); }
    void addSubFormSettings(int formId);
    void selectSettingSubForm(int formId);
    void translateCurrentForm();
    int currentFormId() const { return m_CurrentFormId; }

    virtual void goToSettingsMainForm();
    virtual void initStackedFormSettings();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    QStackedWidget *m_pStackedWidget = nullptr;
    int m_CurrentFormId = 65;
};
