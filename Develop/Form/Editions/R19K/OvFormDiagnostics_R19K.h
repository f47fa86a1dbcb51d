#pragma once
// The R19K diagnostics page (form 60): the base page in the settings area, with a back
// button to the settings page.
#include "FormSetting/OvFormDiagnose.h"

class OvFormDiagnostics_R19K : public OvFormDiagnose {
    Q_OBJECT
public:
    explicit OvFormDiagnostics_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    // The settings module on its main sub-page, and the main window on the settings page.
    virtual void slotBackSettingForm();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;

    QPushButton *m_pButtonBack = nullptr;
};
