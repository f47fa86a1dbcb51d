/*
 * Runs the APN editor as a dialog: OK copies the fields into m_Apn, checks them, and either warns
 * and stays open or accepts and turns the settings module to its Setting page. The checks run in a
 * fixed order (required fields, forbidden characters, unique name) and the first that fails ends
 * the attempt. Cancel rejects and takes the same way back. The title is kept as a wording id
 * rather than as text, so that a change of language can look it up again.
 */
#include "OvFormApnSetting_R19K.h"

#include "FormSetting/OvFormSettingModule.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

OvFormApnSetting_R19K::OvFormApnSetting_R19K(QWidget *parent)
    : OvFormApnSetting(parent)
{
}

void OvFormApnSetting_R19K::bindFormCtrlToWidget()
{
    OvFormApnSetting::bindFormCtrlToWidget();
    m_pLabelConfigItem = child<QLabel>("labelConfigItem");
}

void OvFormApnSetting_R19K::initFormCtrl()
{
    OvFormApnSetting::initFormCtrl();
    // Spelling out the element type lets pointers to different widget classes share one list.
    // Under Qt::NoFocus a click on one of these does not take the keyboard focus from the field
    // being edited.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_pRadioAutoApn, m_pRadioManualApn, m_pButtonOk, m_pButtonCancel})
        setWidgetFocusPolicy(widget, Qt::NoFocus);
}

void OvFormApnSetting_R19K::showEvent(QShowEvent *event)
{
    // The base handler goes first so that the unlocking below is not overwritten by it. A profile
    // that was opened with a name, or a page whose editState is false, stays as the base left it.
    OvFormApnSetting::showEvent(event);
    // A new profile: its name and password can be typed at once.
    if (nameAtOpening().isEmpty() && editState())
        SetUsrPwdState(true);
}

void OvFormApnSetting_R19K::setCurrentTitle(QString wordingId)
{
    m_TitleId = wordingId;
    SetLabelText(m_pLabelConfigItem, GetWording(wordingId));
}

// Takes the fields as they stand, without checking them; slotOkButtonClicked does that afterwards.
void OvFormApnSetting_R19K::setFormEditToApn(OvApnRecord &apn)
{
    apn.setConfigName(getLineEditText(m_pEditName));
    apn.setApnAddress(getLineEditText(m_pEditApn));
    apn.setDialNumber(getLineEditText(m_pEditDialNumber));
    apn.setUserName(getLineEditText(m_pEditUserName));
    apn.setPassword(getLineEditText(m_pEditPassword));
    apn.setAutoApn(getRadioButtonCheckedState(m_pRadioAutoApn));
    // The fixed modes are the automatic ones: this editor has no fields for addresses.
    apn.setDnsMode(true);
    apn.setPdpMode(true);
    apn.setAuthenticationMode(static_cast<AuthType>(getCurrentAuthType()));
    apn.setPdpType(static_cast<PDP_Type>(getCurrentPdpType()));
    apn.setConnectType(getApnConnecType());
}

// Every refusal keeps the editor open and stores nothing, whichever way the warning
// was closed (its button, Esc or the title bar).
void OvFormApnSetting_R19K::slotOkButtonClicked()
{
    // Filled before the checks, so after a refusal m_Apn holds the refused values until the next
    // OK replaces them. Its content counts only once accept() has run.
    setFormEditToApn(m_Apn);
    if (!checkRequiredField()) {
        warnUser(QStringLiteral("Warning_EmptyAPN_str"));
        return;
    }
    if (QLineEdit *bad = fieldWithForbiddenChar()) {
        WriteLog(QStringLiteral("OvFormApnSetting_R19K::slotOkButtonClicked refused a character in ") + bad->objectName());
        warnUser(QStringLiteral("Warning_ApnInvalidChar_str"));
        return;
    }
    // The opening name goes along so that a profile does not clash with itself: one opened as
    // "Home" and confirmed as "Home" is no duplicate.
    if (!IsUniqueApn(getLineEditText(m_pEditName), nameAtOpening())) {
        warnUser(QStringLiteral("Warning_SameAPN_str"));
        return;
    }
    accept();
    selectSettingPage();
}

void OvFormApnSetting_R19K::slotCancelButtonClicked()
{
    reject();
    selectSettingPage();
}

void OvFormApnSetting_R19K::selectSettingPage() const
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->selectSettingSubForm(OvForms::Setting);
}

void OvFormApnSetting_R19K::translateFormCtrl()
{
    OvFormApnSetting::translateFormCtrl();
    // The QWidget pointer lets labels, radio buttons and push buttons go through one setter. The
    // labels found by child() are looked up at each translation and need no members.
    const struct {
        QWidget *widget;
        const char *id;
    } texts[] = {{m_pLabelDialUpNumber, "APNSettings_labelDialNumber_Str"},
                 {m_pRadioAutoApn, "APNSettings_radioButtonDynamic_Str"},
                 {m_pRadioManualApn, "APNSettings_radioButtonStatic_Str"},
                 {m_pButtonOk, "APNSettings_pushButtonApply_Str"},
                 {m_pButtonCancel, "APNSettings_pushButtonCancel_Str"},
                 {m_pLabelPdpType, "APNSettings_labelPdpType_Str"},
                 {child<QLabel>("labelConfigName"), "APNSettings_labelConfigName_Str"},
                 {child<QLabel>("labelUsername"), "APNSettings_labelUserName_Str"},
                 {child<QLabel>("labelPassword"), "APNSettings_labelPassword_Str"},
                 {child<QLabel>("labelAuthentication"), "APNSettings_labelAuthentication_Str"}};
    for (const auto &t : texts)
        setFormChildText(t.widget, GetWording(QString::fromLatin1(t.id)));
    // Until setCurrentTitle has given an id there is nothing to look up, and the label keeps the
    // text it has.
    if (!m_TitleId.isEmpty())
        SetLabelText(m_pLabelConfigItem, GetWording(m_TitleId));
}
