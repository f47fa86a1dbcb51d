#include "OvFormApnSetting.h"

#include "OvApnInputRules.h"
#include "OvFormMessageBox.h"
#include "OvConfigValue.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

namespace {

// Object-name id of "ApnSetting".
constexpr FormNameId kApnSettingNameId = 49;
// A field holds at most one character less than this.
constexpr int kFieldLengthLimit = 100;

void enableAll(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *w : widgets)
        OvFormBase::SetCtrlEnabled(w, enabled);
}

struct Caption {
    const char *widget;
    const char *wordingId;
};

const Caption kCaptions[] = {
    {"labelApnConfigurationFile", "FormApnSetting_lableConfigFile_Str"},
    {"labelConfigName", "FormApnSetting_lableConfigName_Str"},
    {"labelDialUpNumber", "FormApnSetting_lableDialNumber_Str"},
    {"labelUsername", "FormApnSetting_lableUSerName_Str"},
    {"labelPassword", "FormApnSetting_lablePassword_Str"},
    {"labelApnAddress", "FormApnSetting_labelApnAddress_Str"},
    {"labelPreferedDns", "FormApnSetting_labelPreferedDns_Str"},
    {"labelAlternateDns", "FormApnSetting_labelAlternateDns_Str"},
    {"labelPdpType", "FormApnSetting_labelPdpType_Str"},
    {"labelAuthentication", "FormApnSetting_labelAuthentication_Str"},
    {"labelPdpAddress", "FormApnSetting_labelPdpAddress_Str"},
    {"pushButtonOk", "FormApnSetting_pushButtonOk_Str"},
    {"pushButtonCancel", "FormApnSetting_pushButtonCancel_Str"},
    {"checkBoxSaveUsernameAndPassword", "FormApnSetting_checkBoxSaveUsernameAndPassword_Str"},
    {"checkBoxAskUsernameAndPassword", "FormApnSetting_checkBoxAskUsernameAndPassword_Str"},
    {"radioButtonAutoApn", "FormApnSetting_radioButtonAutoApn_Str"},
    {"radioButtonManulApn", "FormApnSetting_radioButtonManulApn_Str"},
    {"radioButtonAutoDns", "FormApnSetting_radioButtonAutoDns_Str"},
    {"radioButtonManualDns", "FormApnSetting_radioButtonManualDns_Str"},
    {"radioButtonManualPdp", "FormApnSetting_radioButtonManualPdp_Str"},
    {"radioButtonAutoPdp", "FormApnSetting_radioButtonAutoPdp_Str"},
};

} // namespace

OvFormApnSetting::OvFormApnSetting(QWidget *parent)
    : OvFormBase(parent)
{
    EnableDrag(true);
    setObjectName(OvTopFormManager::GetFormObjName(kApnSettingNameId));
    m_Apn.Clear();
    setWindowTitle(GetWording(QStringLiteral("MainForm_mainformTitle_Str")));
}

OvServiceRasInterface *OvFormApnSetting::GetServiceConnect() const
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

void OvFormApnSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormApnSetting"),
                       QStringLiteral("OvFormApnSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormApnSetting::bindFormCtrlToWidget()
{
    m_pEditName = child<QLineEdit>("lineEditConfigName");
    m_pEditDialNumber = child<QLineEdit>("lineEditDialUpNumber");
    m_pEditUserName = child<QLineEdit>("lineEditUsername");
    m_pEditPassword = child<QLineEdit>("lineEditPassword");
    m_pEditApn = child<QLineEdit>("lineEditApnAddress");
    m_pEditPreferredDns = child<QLineEdit>("lineEditPreferredDns");
    m_pEditAlternateDns = child<QLineEdit>("lineEditAlternateDns");
    m_pEditPdpAddress = child<QLineEdit>("lineEditPdpaddress");
    m_pCheckSaveUserPwd = child<QCheckBox>("checkBoxSaveUsernameAndPassword");
    m_pCheckAskUserPwd = child<QCheckBox>("checkBoxAskUsernameAndPassword");
    m_pCheckPap = child<QCheckBox>("checkBoxPap");
    m_pCheckChap = child<QCheckBox>("checkBoxChap");
    m_pRadioAutoApn = child<QRadioButton>("radioButtonAutoApn");
    m_pRadioManualApn = child<QRadioButton>("radioButtonManulApn");
    m_pRadioPap = child<QRadioButton>("radioButtonPap");
    m_pRadioChap = child<QRadioButton>("radioButtonChap");
    m_pRadioPpp = child<QRadioButton>("radioButtonPPP");
    m_pRadioIp = child<QRadioButton>("radioButtonIP");
    m_pRadioIpv6 = child<QRadioButton>("radioButtonIPV6");
    m_pRadioIpv4v6 = child<QRadioButton>("radioButtonIPV4V6");
    m_pRadioAutoDns = child<QRadioButton>("radioButtonAutoDns");
    m_pRadioManualDns = child<QRadioButton>("radioButtonManualDns");
    m_pRadioAutoPdp = child<QRadioButton>("radioButtonAutoPdp");
    m_pRadioManualPdp = child<QRadioButton>("radioButtonManualPdp");
    m_pRadioRas = child<QRadioButton>("radioButtonRas");
    m_pRadioNdis = child<QRadioButton>("radioButtonNdis");
    m_pButtonOk = child<QPushButton>("pushButtonOk");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLabelApnAddress = child<QLabel>("labelApnAddress");
    m_pLabelPreferredDns = child<QLabel>("labelPreferedDns");
    m_pLabelAlternateDns = child<QLabel>("labelAlternateDns");
    m_pLabelPdpAddress = child<QLabel>("labelPdpAddress");
    m_pLabelDialUpNumber = child<QLabel>("labelDialUpNumber");
    m_pLabelPdpType = child<QLabel>("labelPdpType");
    m_pWidgetPdpType = child<QWidget>("widgetPdpType");
    m_pTabWidget = child<QTabWidget>("tabWidget");
}

void OvFormApnSetting::bindCtrlSlot()
{
    if (m_pCheckSaveUserPwd)
        connect(m_pCheckSaveUserPwd, &QCheckBox::clicked, this, &OvFormApnSetting::slotSaveUsrNmaePwd);
    if (m_pButtonOk)
        connect(m_pButtonOk, &QPushButton::clicked, this, &OvFormApnSetting::slotOkButtonClicked);
    for (QPushButton *cancel : {m_pButtonCancel, m_pButtonClose})
        if (cancel)
            connect(cancel, &QPushButton::clicked, this, &OvFormApnSetting::slotCancelButtonClicked);
    for (QRadioButton *r : {m_pRadioManualApn, m_pRadioAutoApn})
        if (r)
            connect(r, &QRadioButton::clicked, this, &OvFormApnSetting::slotAutoApnClicked);
    for (QRadioButton *r : {m_pRadioAutoDns, m_pRadioManualDns})
        if (r)
            connect(r, &QRadioButton::clicked, this, &OvFormApnSetting::slotAutoDNSClicked);
    for (QRadioButton *r : {m_pRadioAutoPdp, m_pRadioManualPdp})
        if (r)
            connect(r, &QRadioButton::clicked, this, &OvFormApnSetting::slotAutoPDPClicked);
    if (m_pEditName)
        connect(m_pEditName, &QLineEdit::textChanged, this, &OvFormApnSetting::slotConfigNameLength);
    if (m_pEditUserName)
        connect(m_pEditUserName, &QLineEdit::textChanged, this, &OvFormApnSetting::slotUsrNameLength);
    if (m_pEditPassword)
        connect(m_pEditPassword, &QLineEdit::textChanged, this, &OvFormApnSetting::slotPasswordLength);
    if (m_pEditApn)
        connect(m_pEditApn, &QLineEdit::textChanged, this, &OvFormApnSetting::slotApnAddressLength);
}

void OvFormApnSetting::initFormCtrl()
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // Every field refuses what would break a quoted AT parameter or a dial-up file line;
    // the APN, the name and the dial number keep their own patterns besides.
    const std::pair<QLineEdit *, Input_Check_Type> fields[] = {
        {m_pEditApn, INPUT_CHECK_APN},           {m_pEditName, INPUT_CHECK_APN_PROFILE_NAME},
        {m_pEditDialNumber, INPUT_CHECK_DIAL_NUMBER}, {m_pEditUserName, INPUT_CHECK_NONE},
        {m_pEditPassword, INPUT_CHECK_NONE},     {m_pEditPreferredDns, INPUT_CHECK_NONE},
        {m_pEditAlternateDns, INPUT_CHECK_NONE}, {m_pEditPdpAddress, INPUT_CHECK_NONE},
    };
    for (const auto &[edit, kind] : fields)
        if (edit)
            edit->setValidator(new OvApnFieldValidator(kind, edit));
    if (m_pEditPassword)
        m_pEditPassword->setEchoMode(QLineEdit::Password);
    SetCtrlVisible(m_pCheckAskUserPwd, false);
    const bool pdpVisible = isPdpTypeVisible();
    SetCtrlVisible(m_pLabelPdpType, pdpVisible);
    SetCtrlVisible(m_pWidgetPdpType, pdpVisible);
    const bool dialVisible = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("ShowDialNumberInApnSettingAndDiagnose")}, true);
    SetCtrlVisible(m_pLabelDialUpNumber, dialVisible);
    SetCtrlVisible(m_pEditDialNumber, dialVisible);
}

void OvFormApnSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    for (const Caption &caption : kCaptions)
        setFormChildText(findChild<QWidget *>(QLatin1String(caption.widget)),
                         GetWording(QLatin1String(caption.wordingId)));
    if (m_pTabWidget && m_pTabWidget->count() >= 2) {
        m_pTabWidget->setTabText(0, GetWording(QStringLiteral("ApnSetting_tabGeneral_Str")));
        m_pTabWidget->setTabText(1, GetWording(QStringLiteral("ApnSetting_tabAdvanced_Str")));
    }
}

void OvFormApnSetting::setCurrentTabIndex(int index)
{
    if (m_pTabWidget)
        m_pTabWidget->setCurrentIndex(index);
}

QString OvFormApnSetting::getNewApnName() const
{
    OvServiceRasInterface *ras = GetServiceConnect();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!ras || !bean)
        return {};
    ras->processGetNewApnName();
    return bean->m_NewApnName;
}

void OvFormApnSetting::InitPageForCreateApn()
{
    m_Apn.Clear();
    // The field starts empty with the free name as its hint, and no authentication is
    // ticked: the operator's papers say whether one is needed.
    m_SuggestedName = getNewApnName();
    m_Apn.setConfigName(QString());
    m_Apn.setAuthenticationMode(AuthType_NONE);
    m_NameAtOpening.clear();
    m_Apn.setDialNumber(OvConfig::text({OvConfigSection::Public, QStringLiteral("PreSetDialNumber")}));
    m_Apn.setAutoApn(OvConfig::isOn({OvConfigSection::Public, QStringLiteral("PreSetAutoApn")}, true));
}

void OvFormApnSetting::InitPageForEditApn(const OvApnRecord *record)
{
    if (!record)
        return;
    m_Apn = *record;
    m_SuggestedName.clear();
    // The list holds no passwords: the editor reads the profile's own.
    QString password;
    if (auto *ras = qobject_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
        ras && ras->processReadApnPassword(record->getID(), password))
        m_Apn.setPassword(password);
    m_EditState = true;
    m_NameAtOpening = record->getConfigName();
}

bool OvFormApnSetting::isPdpTypeVisible() const
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    return network && network->m_IsSupportIpv6;
}

void OvFormApnSetting::showEvent(QShowEvent *event)
{
    // Only the content: this dialog neither fades in nor re-translates on show.
    SetPageContent();
    QDialog::showEvent(event);
}

void OvFormApnSetting::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        slotCancelButtonClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OvFormApnSetting::SetPageContent()
{
    SetAccountInfo();
    SetApnInfo();
    SetAuthModeInfo();
    SetDnsInfo();
    SetPdpAddrInfo();
    SetPdpTypeInfo();
    setApnConnectType();
    LockAPNSetting(m_EditState);
}

void OvFormApnSetting::SetAccountInfo()
{
    setLineEditText(m_pEditName, m_Apn.getConfigName());
    if (m_pEditName)
        m_pEditName->setPlaceholderText(m_SuggestedName);
    setLineEditText(m_pEditDialNumber, m_Apn.getDialNumber());
    const bool hasAccount = !m_Apn.getUserName().isEmpty();
    setLineEditText(m_pEditUserName, hasAccount ? m_Apn.getUserName() : QString());
    setLineEditText(m_pEditPassword, hasAccount ? m_Apn.getPassword() : QString());
    SetUsrPwdState(hasAccount);
    setCheckBoxState(m_pCheckSaveUserPwd, hasAccount);
}

void OvFormApnSetting::SetUsrPwdState(bool enabled)
{
    enableAll({m_pEditUserName, m_pEditPassword}, enabled);
}

void OvFormApnSetting::SetApnInfo()
{
    const bool automatic = m_Apn.getAutoAPn();
    SetButtonChecked(m_pRadioAutoApn, automatic);
    SetButtonChecked(m_pRadioManualApn, !automatic);
    enableAll({m_pEditApn, m_pLabelApnAddress}, !automatic);
    setLineEditText(m_pEditApn, automatic ? QString() : m_Apn.getApnAddress());
}

void OvFormApnSetting::SetAuthModeInfo()
{
    bool pap = true;
    bool chap = false;
    switch (m_Apn.getAuticationMode()) {
    case 1: pap = false; chap = true; break;
    case 2: chap = true; break;
    case 3: pap = false; break;
    default: break;
    }
    setCheckBoxState(m_pCheckPap, pap);
    setCheckBoxState(m_pCheckChap, chap);
}

void OvFormApnSetting::SetDnsInfo()
{
    const bool automatic = m_Apn.getDnsMode();
    SetButtonChecked(m_pRadioAutoDns, automatic);
    SetButtonChecked(m_pRadioManualDns, !automatic);
    enableAll({m_pEditPreferredDns, m_pEditAlternateDns, m_pLabelPreferredDns, m_pLabelAlternateDns}, !automatic);
    setLineEditText(m_pEditPreferredDns, automatic ? QString() : m_Apn.gePreferDns());
    setLineEditText(m_pEditAlternateDns, automatic ? QString() : m_Apn.getAlterDns());
}

void OvFormApnSetting::SetPdpAddrInfo()
{
    const bool automatic = m_Apn.getPdpMode();
    SetButtonChecked(m_pRadioAutoPdp, automatic);
    SetButtonChecked(m_pRadioManualPdp, !automatic);
    enableAll({m_pEditPdpAddress, m_pLabelPdpAddress}, !automatic);
    setLineEditText(m_pEditPdpAddress, automatic ? QString() : m_Apn.getPdpAddress());
}

void OvFormApnSetting::SetPdpTypeInfo()
{
    QRadioButton *const buttons[] = {m_pRadioIp, m_pRadioPpp, m_pRadioIpv6, m_pRadioIpv4v6};
    const int type = m_Apn.getPdpType();
    if (type >= 0 && type < 4)
        SetButtonChecked(buttons[type], true);
}

void OvFormApnSetting::setApnConnectType()
{
    if (m_Apn.getConnectType() == 1)
        SetButtonChecked(m_pRadioRas, true);
    else if (m_Apn.getConnectType() == 2)
        SetButtonChecked(m_pRadioNdis, true);
}

void OvFormApnSetting::LockAPNSetting(bool editable)
{
    for (QLineEdit *edit : {m_pEditName, m_pEditDialNumber, m_pEditUserName, m_pEditPassword, m_pEditPreferredDns,
                            m_pEditAlternateDns, m_pEditApn, m_pEditPdpAddress})
        setLineEditReadOnly(edit, !editable);
    enableAll({m_pCheckSaveUserPwd, m_pCheckAskUserPwd, m_pRadioAutoDns, m_pRadioManualDns, m_pRadioAutoApn,
                m_pRadioManualApn, m_pRadioAutoPdp, m_pRadioManualPdp, m_pRadioPap, m_pRadioChap, m_pRadioIp,
                m_pRadioPpp, m_pRadioIpv6, m_pRadioIpv4v6, m_pCheckPap, m_pCheckChap, m_pButtonOk},
               editable);
}

void OvFormApnSetting::slotSaveUsrNmaePwd(bool checked)
{
    if (!checked) {
        clearLineEdit(m_pEditUserName);
        clearLineEdit(m_pEditPassword);
    }
    SetUsrPwdState(checked);
}

void OvFormApnSetting::slotPAPAuthentication(int state)
{
    SetButtonChecked(m_pRadioChap, state == 0);
}

void OvFormApnSetting::slotCHAPAuthentication(int state)
{
    SetButtonChecked(m_pRadioPap, state == 0);
}

void OvFormApnSetting::slotAutoApnClicked(bool)
{
    enableAll({m_pEditApn, m_pLabelApnAddress}, getRadioButtonCheckedState(m_pRadioManualApn));
}

void OvFormApnSetting::slotAutoDNSClicked(bool)
{
    const bool manual = !getRadioButtonCheckedState(m_pRadioAutoDns);
    enableAll({m_pEditPreferredDns, m_pEditAlternateDns, m_pLabelPreferredDns, m_pLabelAlternateDns}, manual);
}

void OvFormApnSetting::slotAutoPDPClicked(bool)
{
    enableAll({m_pEditPdpAddress, m_pLabelPdpAddress}, !getRadioButtonCheckedState(m_pRadioAutoPdp));
}

void OvFormApnSetting::limitLineEditLength(const QString &text, QLineEdit *edit, int limit)
{
    // Setting the text raises textChanged again: a long paste shrinks to limit - 1.
    if (edit && text.size() >= limit)
        edit->setText(text.left(text.size() - 1));
}

void OvFormApnSetting::slotConfigNameLength(const QString &text) { limitLineEditLength(text, m_pEditName, kFieldLengthLimit); }
void OvFormApnSetting::slotUsrNameLength(const QString &text) { limitLineEditLength(text, m_pEditUserName, kFieldLengthLimit); }
void OvFormApnSetting::slotPasswordLength(const QString &text) { limitLineEditLength(text, m_pEditPassword, kFieldLengthLimit); }
void OvFormApnSetting::slotApnAddressLength(const QString &text) { limitLineEditLength(text, m_pEditApn, kFieldLengthLimit); }

int OvFormApnSetting::getCurrentAuthType() const
{
    if (!m_pCheckPap || !m_pCheckChap)
        return 0;
    const bool pap = m_pCheckPap->isChecked();
    const bool chap = m_pCheckChap->isChecked();
    if (pap && chap)
        return 2;
    if (pap)
        return 0;
    return chap ? 1 : 3;
}

int OvFormApnSetting::getCurrentPdpType() const
{
    QRadioButton *const buttons[] = {m_pRadioIp, m_pRadioPpp, m_pRadioIpv6, m_pRadioIpv4v6};
    for (int type = 0; type < 4; ++type)
        if (getRadioButtonCheckedState(buttons[type]))
            return type;
    return 0;
}

int OvFormApnSetting::getApnConnecType() const
{
    if (getRadioButtonCheckedState(m_pRadioRas))
        return 1;
    return getRadioButtonCheckedState(m_pRadioNdis) ? 2 : 1;
}

bool OvFormApnSetting::IsUniqueApn(const QString &name, const QString &excluded) const
{
    QSet<QString> names;
    if (const OvServiceConnectBeanForUiRead *bean = getConnectReadBean())
        for (const OvApnRecord *apn : bean->m_ApnMap)
            if (apn)
                names.insert(apn->getConfigName());
    names.remove(excluded);
    return !names.contains(name);
}

QString OvFormApnSetting::enteredName() const
{
    const QString typed = getLineEditText(m_pEditName);
    return typed.isEmpty() ? m_SuggestedName : typed;
}

bool OvFormApnSetting::checkRequiredField() const
{
    return !enteredName().isEmpty();
}

QLineEdit *OvFormApnSetting::fieldWithForbiddenChar() const
{
    for (QLineEdit *edit : {m_pEditName, m_pEditApn, m_pEditDialNumber, m_pEditUserName, m_pEditPassword,
                            m_pEditPreferredDns, m_pEditAlternateDns, m_pEditPdpAddress})
        if (edit && OvApnInputRules::hasForbiddenChar(edit->text()))
            return edit;
    return nullptr;
}

void OvFormApnSetting::warnUser(const QString &wordingId)
{
    OvFormMessageBox::Warning(GetWording(wordingId), OvMsgBoxOk);
}

void OvFormApnSetting::slotOkButtonClicked()
{
    m_Apn.setConfigName(enteredName());
    m_Apn.setApnAddress(getLineEditText(m_pEditApn));
    m_Apn.setDialNumber(getLineEditText(m_pEditDialNumber));
    m_Apn.setUserName(getLineEditText(m_pEditUserName));
    m_Apn.setPassword(getLineEditText(m_pEditPassword));
    m_Apn.setAutoApn(getRadioButtonCheckedState(m_pRadioAutoApn));
    const bool autoDns = getRadioButtonCheckedState(m_pRadioAutoDns);
    const bool autoPdp = getRadioButtonCheckedState(m_pRadioAutoPdp);
    m_Apn.setDnsMode(autoDns);
    m_Apn.setPdpMode(autoPdp);
    m_Apn.setAuthenticationMode(static_cast<AuthType>(getCurrentAuthType()));
    m_Apn.setPdpType(static_cast<PDP_Type>(getCurrentPdpType()));
    if (!autoDns) {
        m_Apn.setPreferDns(getLineEditText(m_pEditPreferredDns));
        m_Apn.setAlterDns(getLineEditText(m_pEditAlternateDns));
    }
    if (!autoPdp)
        m_Apn.setPdpAddress(getLineEditText(m_pEditPdpAddress));

    if (!checkRequiredField()) {
        warnUser(QStringLiteral("Warning_EmptyAPN_str"));
        return;
    }
    // Texts set from a stored profile or pasted past the validators are checked here
    // as well: none of them may reach the modem or the dial-up files.
    if (QLineEdit *bad = fieldWithForbiddenChar()) {
        WriteLog(QStringLiteral("OvFormApnSetting::slotOkButtonClicked refused a character in ") + bad->objectName());
        warnUser(QStringLiteral("Warning_ApnInvalidChar_str"));
        return;
    }
    if (!IsUniqueApn(enteredName(), m_NameAtOpening)) {
        warnUser(QStringLiteral("Warning_SameAPN_str"));
        return;
    }
    accept();
}

void OvFormApnSetting::slotCancelButtonClicked()
{
    reject();
}
