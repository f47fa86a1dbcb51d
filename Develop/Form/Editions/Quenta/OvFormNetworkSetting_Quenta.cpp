/*
 * Fills the mode box with four fixed captions and translates between the chosen row and the radio
 * mode through OvNetworkModeRules, one function for each direction. The row number is the only
 * link between caption and mode, so the order of modeCaptions() must stay in step with those
 * rules.
 */
#include "OvFormNetworkSetting_Quenta.h"

#include "OvNetworkModeRules.h"
#include "OvServiceNetworkBeanForUiRead.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

QStringList OvFormNetworkSetting_Quenta::modeCaptions()
{
    return {QStringLiteral("GSM only"), QStringLiteral("GSM preferred"), QStringLiteral("WCDMA only"),
            QStringLiteral("WCDMA preferred")};
}

void OvFormNetworkSetting_Quenta::initFormCtrl()
{
    buildModeBox(modeCaptions());
    slotSimCardStatusChanged();
    SetCtrlVisible(m_pSearch, false);
    SetCtrlVisible(m_pResultStack, false);
    initStackedForSearchResult();
    selectSettingSubForm(OvForms::SearchResult);
}

void OvFormNetworkSetting_Quenta::initModePreference()
{
    if (m_pModeBox)
        m_pModeBox->setMaxCount(4);
}

KIV_RAX_PREF_MODE OvFormNetworkSetting_Quenta::getNetworkPrefMode()
{
    return OvNetworkModeRules::quentaModeOfItem(getComboBoxCurrentIndex(m_pModeBox));
}

void OvFormNetworkSetting_Quenta::setFormNetworkMode()
{
    showModeItem(OvNetworkModeRules::quentaItemOfMode(getNetworkReadBean()->m_PreferMode));
}

void OvFormNetworkSetting_Quenta::translateFormCtrl()
{
    // The captions are written after the base's pass, so they have the last word. Changing texts
    // in place keeps the selected row, and with it the chosen mode.
    OvFormNetworkSetting_R19K::translateFormCtrl();
    const QStringList captions = modeCaptions();
    if (m_pModeBox)
        for (int i = 0; i < m_pModeBox->count() && i < captions.size(); ++i)
            m_pModeBox->setItemText(i, captions.at(i));
}
