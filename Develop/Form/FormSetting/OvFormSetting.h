#pragma once
// The settings container: a column of navigation buttons beside a stack of the settings
// pages. It only creates, stacks, selects and translates pages; every setting is handled
// by the pages themselves. Starts on the security page.
#include "OvFormBase.h"

class QPushButton;
class QStackedWidget;

class OvFormSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    void addSubFormSettings(int formId);
    void translateCurrentForm();
    void SetFirstButtonChecked();
    int currentFormId() const { return m_CurrentFormId; }

public slots:
    virtual void slotSwitchToConnectSettingForm();
    virtual void slotSwitchToSecuritySettingForm();
    virtual void slotSwitchToUpdateSettingForm();
    virtual void slotSwitchToMessageSettingForm();
    virtual void slotSwitchToNetworkSettingForm();
    virtual void slotSwitchToCallSettingForm();
    virtual void slotSwitchToAlertSettingForm();
    virtual void slotSwitchToDataLimitSettingForm();
    virtual void slotSwitchToDataGraphForm();
    virtual void slotSwitchToDiagnoseForm();
    virtual void slotSwitchToLanguageChangeForm();

public:
    virtual void initStackedFormSettings();
    virtual void selectSettingSubForm(int formId);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;
    void customEvent(QEvent *event) override;

private:
    QStackedWidget *m_pStackedWidget = nullptr;
    QPushButton *m_pButtonSecurity = nullptr;
    int m_CurrentFormId = 45;
};
