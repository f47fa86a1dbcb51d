// The R19K diagnostics page (see the header).
#include "OvFormDiagnostics_R19K.h"

#include "FormMain/OvFormMain.h"
#include "FormSetting/OvFormSettingModule.h"
#include "OvTopFormManager.h"

#include <QPushButton>

OvFormDiagnostics_R19K::OvFormDiagnostics_R19K(OvFormBase *parent)
    : OvFormDiagnose(parent)
{
}

void OvFormDiagnostics_R19K::translateFormCtrl()
{
    OvFormDiagnose::translateFormCtrl();
    // The pointer is null until bindFormCtrlToWidget has run. The button carries the settings
    // page's Cancel wording.
    if (m_pButtonBack)
        m_pButtonBack->setText(GetWording(QStringLiteral("SystemSettings_pushButtonCancel_Str")));
}

void OvFormDiagnostics_R19K::bindFormCtrlToWidget()
{
    OvFormDiagnose::bindFormCtrlToWidget();
    m_pButtonBack = child<QPushButton>("pushButtonBack");
}

void OvFormDiagnostics_R19K::bindCtrlSlot()
{
    OvFormDiagnose::bindCtrlSlot();
    if (m_pButtonBack)
        connect(m_pButtonBack, &QPushButton::clicked, this, [this] { slotBackSettingForm(); });
}

void OvFormDiagnostics_R19K::initFormCtrl() { OvFormDiagnose::initFormCtrl(); }

void OvFormDiagnostics_R19K::slotBackSettingForm()
{
    // The settings module is initialised before its sub-page is chosen. The main window is taken
    // only from the cache, so going back never creates one; its settings slot then brings the page
    // to the front and, in this edition, moves the selector too.
    if (auto *module = qobject_cast<OvFormSettingModule *>(GetFormManager()->GetOvForm(OvForms::SettingModule))) {
        module->initFormUi();
        module->goToSettingsMainForm();
    }
    if (auto *main = qobject_cast<OvFormMain *>(GetFormManager()->GetCachedForm(OvForms::Main)))
        main->slotSettingButtonClicked();
}
