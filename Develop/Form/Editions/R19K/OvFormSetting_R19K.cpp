/*
 * Drives the tab strip of the settings page from one table, kTabs, which supplies object names,
 * pictures and tool tip keys by tab number. Two marks move separately: the slotSwitchTo overrides
 * change the strip's picture and then let the base class switch the page, while the clicked
 * handlers restyle the buttons. The bean's update flag chooses between the four-tab and five-tab
 * pictures and decides whether the update page is added. The button pointers are filled in
 * bindFormCtrlToWidget, so that has to run before the slots are bound or styles are set.
 */
#include "OvFormSetting_R19K.h"

#include "OvServiceUpdateBeanForUiRead.h"

#include <QPushButton>
#include <QWidget>

namespace {

struct TabLook {
    const char *button;
    const char *picture;
    const char *pictureOn;
    const char *tip;
    // The strip's picture with the update tab and without it.
    const char *strip5;
    const char *strip4;
};

// Rows are indexed directly by SettingTab, so their order must follow the enum: TabNetwork is 2
// and finds settab_5_03.png or settab_4_03.png. The update row repeats its five-tab picture
// because a four-tab strip has no update tab to mark.
const TabLook kTabs[OvFormSetting_R19K::TabCount] = {
    {"pushButtonConnectionSettings", "lianjie.png", "lianjie_on.png", "SettingForm_pushButtonConnectionSettings_Str",
     "settab_5_01.png", "settab_4_01.png"},
    {"pushButtonSecuritySettings", "SetSecurity.png", "SetSecurity_on.png", "SettingForm_pushButtonSecuritySettings_Str",
     "settab_5_02.png", "settab_4_02.png"},
    {"pushButtonNetworkSettings", "SetNetWork.png", "SetNetWork_on.png", "SettingForm_pushButtonNetworkSettings_Str",
     "settab_5_03.png", "settab_4_03.png"},
    {"pushButtonAlertSettings", "SetSystem.png", "SetSystem_on.png", "SettingForm_pushButtonAlertSettings_Str",
     "settab_5_04.png", "settab_4_04.png"},
    {"pushButtonUpdateSettings", "UpdatesSettings.png", "UpdatesSettings_on.png", "SettingForm_pushButtonUpdateSettings_Str",
     "settab_5_05.png", "settab_5_05.png"},
};

} // namespace

OvFormSetting_R19K::OvFormSetting_R19K(OvFormBase *parent)
    : OvFormSetting(parent)
{
}

const char *OvFormSetting_R19K::tabButtonName(SettingTab tab) { return kTabs[tab].button; }

QString OvFormSetting_R19K::tabStripPicture(SettingTab tab, bool updateShown)
{
    return QString::fromLatin1(updateShown ? kTabs[tab].strip5 : kTabs[tab].strip4);
}

QString OvFormSetting_R19K::tabStripStyle(const QString &picture)
{
    return QStringLiteral("QWidget#widgetLeftSide{border-image:url(Skin/%1);}").arg(picture);
}

QString OvFormSetting_R19K::tabButtonStyle(SettingTab tab, bool on)
{
    // The ID selector uses the same name that child() looks up, so the style matches that button
    // alone. For TabAlert with on set, it selects pushButtonAlertSettings and
    // Skin/SetSystem_on.png.
    return QStringLiteral("QPushButton#%1{background-image:url(Skin/%2);background-position:center;"
                          "background-color:transparent;background-repeat:repeat-n;}")
        .arg(QString::fromLatin1(kTabs[tab].button), QString::fromLatin1(on ? kTabs[tab].pictureOn : kTabs[tab].picture));
}

bool OvFormSetting_R19K::displayUpdateSettings() const
{
    // Without a bean the answer is false, so the page falls back to four tabs.
    const auto *bean = getUpdateReadBean();
    return bean && bean->m_IsDisplayUpdateSettings;
}

void OvFormSetting_R19K::bindFormCtrlToWidget()
{
    OvFormSetting::bindFormCtrlToWidget();
    m_pWidgetLeftSide = child<QWidget>("widgetLeftSide");
    for (int tab = 0; tab < TabCount; ++tab)
        m_pTabButtons[tab] = child<QPushButton>(kTabs[tab].button);
}

void OvFormSetting_R19K::bindCtrlSlot()
{
    OvFormSetting::bindCtrlSlot();
    using Slot = void (OvFormSetting_R19K::*)();
    // Indexed by the same tab number as m_pTabButtons, so this order must follow the enum too; a
    // swapped pair would mark the wrong button. These handlers change button pictures only, not
    // the page.
    const Slot styles[TabCount] = {&OvFormSetting_R19K::slotChangeConnectSettingButtonStyle,
                                   &OvFormSetting_R19K::slotChangeSecuritySettingButtonStyle,
                                   &OvFormSetting_R19K::slotChangeNetworkSettingButtonStyle,
                                   &OvFormSetting_R19K::slotChangeAlertSettingButtonStyle,
                                   &OvFormSetting_R19K::slotChangeUpdateSettingButtonStyle};
    // A button that was not found is skipped, and the other tabs still get their handlers.
    for (int tab = 0; tab < TabCount; ++tab)
        if (m_pTabButtons[tab])
            connect(m_pTabButtons[tab], &QPushButton::clicked, this, styles[tab]);
}

void OvFormSetting_R19K::initFormCtrl()
{
    OvFormSetting::initFormCtrl();
    slotSwitchToConnectSettingForm();
    // No click has happened yet, and switching the page changes only the strip, so the connection
    // button has to be marked here.
    markTabButton(TabConnection);
}

void OvFormSetting_R19K::initStackedFormSettings()
{
    for (int id : {OvForms::ConnectSetting, OvForms::SecuritySetting, OvForms::NetworkSetting, OvForms::AlertSetting})
        addSubFormSettings(id);
    for (SettingTab tab : {TabSecurity, TabConnection, TabNetwork, TabAlert})
        setWidgetFocusPolicy(m_pTabButtons[tab], Qt::NoFocus);
    // Read once, so that the page, the strip and the button's state below all follow the same
    // answer.
    const bool update = displayUpdateSettings();
    if (update) {
        addSubFormSettings(OvForms::UpdateSetting);
        setWidgetFocusPolicy(m_pTabButtons[TabUpdate], Qt::NoFocus);
        setWidgetStyleSheet(m_pWidgetLeftSide, tabStripStyle(tabStripPicture(TabConnection, true)));
    }
    // Set in both cases: without the flag the button is disabled and hidden, with it the button is
    // enabled and shown.
    SetCtrlEnabled(m_pTabButtons[TabUpdate], update);
    SetCtrlVisible(m_pTabButtons[TabUpdate], update);
}

void OvFormSetting_R19K::setTabStripPicture(SettingTab tab)
{
    // The flag is read again at each switch, so the four-tab or five-tab picture follows the
    // bean's current value.
    setWidgetStyleSheet(m_pWidgetLeftSide, tabStripStyle(tabStripPicture(tab, displayUpdateSettings())));
}

void OvFormSetting_R19K::markTabButton(SettingTab clicked)
{
    // Every button is restyled, which clears the previous mark without having to remember which
    // tab had it. With TabNetwork clicked, only index 2 gets its "_on" picture.
    for (int tab = 0; tab < TabCount; ++tab)
        setWidgetStyleSheet(m_pTabButtons[tab], tabButtonStyle(SettingTab(tab), tab == clicked));
}

void OvFormSetting_R19K::slotSwitchToConnectSettingForm()
{
    // Changing the strip here rather than in the click handler also covers a switch made by code,
    // as in initFormCtrl.
    setTabStripPicture(TabConnection);
    OvFormSetting::slotSwitchToConnectSettingForm();
}

void OvFormSetting_R19K::slotSwitchToSecuritySettingForm()
{
    setTabStripPicture(TabSecurity);
    OvFormSetting::slotSwitchToSecuritySettingForm();
}

void OvFormSetting_R19K::slotSwitchToUpdateSettingForm()
{
    setTabStripPicture(TabUpdate);
    OvFormSetting::slotSwitchToUpdateSettingForm();
}

void OvFormSetting_R19K::slotSwitchToNetworkSettingForm()
{
    setTabStripPicture(TabNetwork);
    OvFormSetting::slotSwitchToNetworkSettingForm();
}

void OvFormSetting_R19K::slotSwitchToAlertSettingForm()
{
    setTabStripPicture(TabAlert);
    OvFormSetting::slotSwitchToAlertSettingForm();
}

void OvFormSetting_R19K::slotChangeSecuritySettingButtonStyle() { markTabButton(TabSecurity); }
void OvFormSetting_R19K::slotChangeConnectSettingButtonStyle() { markTabButton(TabConnection); }
void OvFormSetting_R19K::slotChangeNetworkSettingButtonStyle() { markTabButton(TabNetwork); }
void OvFormSetting_R19K::slotChangeAlertSettingButtonStyle() { markTabButton(TabAlert); }
void OvFormSetting_R19K::slotChangeUpdateSettingButtonStyle() { markTabButton(TabUpdate); }

// The tabs show pictures only; their names are tool tips.
void OvFormSetting_R19K::translateFormCtrl()
{
    for (SettingTab tab : {TabSecurity, TabConnection, TabAlert, TabNetwork})
        setWidgetToolTip(m_pTabButtons[tab], GetWording(QString::fromLatin1(kTabs[tab].tip)));
    // Calls OvFormBase directly, so any translation in OvFormSetting itself is bypassed; the
    // current page is translated by the next call.
    OvFormBase::translateFormCtrl();
    translateCurrentForm();
    // Must stay after the base translation, so that any caption it puts on these buttons is
    // cleared and only the picture remains.
    for (SettingTab tab : {TabSecurity, TabConnection, TabNetwork, TabAlert})
        SetButtonText(m_pTabButtons[tab], QString());
    if (displayUpdateSettings()) {
        setWidgetToolTip(m_pTabButtons[TabUpdate], GetWording(QString::fromLatin1(kTabs[TabUpdate].tip)));
        SetButtonText(m_pTabButtons[TabUpdate], QString());
    }
}
