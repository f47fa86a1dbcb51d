/*
 * Builds a stack of settings pages and switches between them on a button click or a posted event.
 * Initialisation fills the stack before it selects the first page, because a page has to be added
 * before it can be shown. Buttons and events alike end in the slotSwitchTo... methods, and these
 * go through selectSettingSubForm, which shows the page and records its id. That id,
 * m_CurrentFormId, is what translateCurrentForm later uses to find the page to translate.
 */
#include "OvFormSetting.h"

#include "OvEvent.h"
#include "OvConfigKeys.h"
#include "OvSettingsStack.h"
#include "OvTopFormManager.h"

#include <QPushButton>
#include <QStackedWidget>

namespace {
// Object-name id of "SettingForm".
constexpr FormNameId kSettingNameId = 37;

struct NavButton {
    const char *name;
    void (OvFormSetting::*slot)();
};

// The button's object name must match the one in the ui file, since bindCtrlSlot finds buttons by
// it. The slots have to stay public for this table to name them outside the class. They are
// virtual, so a call through these pointers still reaches an override in a derived class.
const NavButton kNavButtons[] = {
    {"pushButtonSecuritySettings", &OvFormSetting::slotSwitchToSecuritySettingForm},
    {"pushButtonUpdateSettings", &OvFormSetting::slotSwitchToUpdateSettingForm},
    {"pushButtonConnectionSettings", &OvFormSetting::slotSwitchToConnectSettingForm},
    {"pushButtonMessageSettings", &OvFormSetting::slotSwitchToMessageSettingForm},
    {"pushButtonNetworkSettings", &OvFormSetting::slotSwitchToNetworkSettingForm},
    {"pushButtonCallSettings", &OvFormSetting::slotSwitchToCallSettingForm},
    {"pushButtonAlertSettings", &OvFormSetting::slotSwitchToAlertSettingForm},
    {"pushButtonDataLimitSettings", &OvFormSetting::slotSwitchToDataLimitSettingForm},
    {"pushButtonConnectDataGraph", &OvFormSetting::slotSwitchToDataGraphForm},
    {"pushButtonDiagnose", &OvFormSetting::slotSwitchToDiagnoseForm},
    {"pushButtonLanguageChange", &OvFormSetting::slotSwitchToLanguageChangeForm},
};
} // namespace

OvFormSetting::OvFormSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSettingNameId));
}

void OvFormSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSetting"), QStringLiteral("OvFormSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormSetting::bindFormCtrlToWidget()
{
    m_pStackedWidget = child<QStackedWidget>("stackedWidgetSettings");
    m_pButtonSecurity = child<QPushButton>("pushButtonSecuritySettings");
}

void OvFormSetting::bindCtrlSlot()
{
    // A layout may leave out a button: its row is then skipped and the others are still connected.
    for (const NavButton &nav : kNavButtons)
        if (auto *button = child<QPushButton>(nav.name))
            connect(button, &QPushButton::clicked, this, nav.slot);
}

void OvFormSetting::initFormCtrl()
{
    initStackedFormSettings();
    selectSettingSubForm(OvForms::SecuritySetting);
}

// Each id that a slotSwitchTo... method selects needs its page added here.
void OvFormSetting::initStackedFormSettings()
{
    for (int id : {43, 45, 46, 50, 48, 49, 54, 51})
        addSubFormSettings(id);
    // The page has a button for diagnostics and one for updates: both lead to their
    // page on every platform (the update page says when updates are not set up).
    addSubFormSettings(OvForms::Diagnose);
    addSubFormSettings(OvForms::UpdateSetting);
    addSubFormSettings(62);
}

void OvFormSetting::addSubFormSettings(int formId)
{
    OvSettingsStack::addPage(m_pStackedWidget, formId);
}

// Without a stack widget nothing is selected and m_CurrentFormId keeps its previous value, so the
// recorded id changes only together with a request to show that page.
void OvFormSetting::selectSettingSubForm(int formId)
{
    if (!m_pStackedWidget)
        return;
    OvSettingsStack::showPage(m_pStackedWidget, formId);
    m_CurrentFormId = formId;
}

void OvFormSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    translateCurrentForm();
}

void OvFormSetting::translateCurrentForm()
{
    OvSettingsStack::translatePage(m_CurrentFormId);
}

void OvFormSetting::SetFirstButtonChecked()
{
    SetButtonChecked(m_pButtonSecurity, true);
}

// Lets other parts of the program open a page by posting an event. It uses the same slots as the
// buttons, so both routes record the current page alike.
void OvFormSetting::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(OvEventType::OpenApnSettings))
        slotSwitchToConnectSettingForm();
    else if (event->type() == QEvent::Type(OvEventType::OpenDiagnostics))
        slotSwitchToDiagnoseForm();
    QObject::customEvent(event);
}

void OvFormSetting::slotSwitchToConnectSettingForm() { selectSettingSubForm(43); }
void OvFormSetting::slotSwitchToSecuritySettingForm() { selectSettingSubForm(45); }
void OvFormSetting::slotSwitchToUpdateSettingForm() { selectSettingSubForm(75); }
void OvFormSetting::slotSwitchToMessageSettingForm() { selectSettingSubForm(46); }
void OvFormSetting::slotSwitchToNetworkSettingForm() { selectSettingSubForm(49); }
void OvFormSetting::slotSwitchToCallSettingForm() { selectSettingSubForm(50); }
void OvFormSetting::slotSwitchToAlertSettingForm() { selectSettingSubForm(48); }
void OvFormSetting::slotSwitchToDataLimitSettingForm() { selectSettingSubForm(51); }
void OvFormSetting::slotSwitchToDataGraphForm() { selectSettingSubForm(54); }
void OvFormSetting::slotSwitchToDiagnoseForm() { selectSettingSubForm(60); }
void OvFormSetting::slotSwitchToLanguageChangeForm() { selectSettingSubForm(62); }
