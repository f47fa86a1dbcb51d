/*
 * Runs the network page: choice of mode and band, and choice of the network by the modem or from a
 * manual search. User choices go out through the network service; its answers come back in
 * slotNetworkRequestFinished, which refreshes the boxes from the network bean. A search swaps two
 * sub-forms in the result stack and locks the surrounding forms until it ends. SIM, data
 * connection and call state together decide whether the controls may be used. The mode must be
 * shown before the band, because showing a mode refills the band list.
 */
#include "OvFormNetworkSetting_R19K.h"

#include "FormMain/OvFormMain.h"
#include "FormSetting/OvFormSettingModule.h"
#include "OvFormSearchNetwork_R19K.h"
#include "OvFormMessageBox.h"
#include "OvFormSearchResult_R19K.h"
#include "OvNetworkModeRules.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {
// The SIM start step at which the page unlocks; the tests compare for equality, so any other step,
// lower or higher, keeps it locked.
constexpr int kNetworkTabSimReady = 5;
// The order fixes the box positions: automatic 0, 2G 1, 3G 2, LTE 3. LTE must stay last, because
// without LTE support the list is cut to its first three entries.
const char *const kModeWordings[] = {"NetworkSettings_comboBoxAuto_Str", "NetworkSettings_comboBox2GOnly_Str",
                                     "NetworkSettings_comboBox3GOnly_Str", "NetworkSettings_comboBoxLTEOnly_Str"};
// The band box's positions that offer bands.
constexpr int kUmtsPosition = 2;
constexpr int kLtePosition = 3;

// The cast gives null when the registry holds a different form type under this id, so callers test
// the result.
OvFormSearchNetwork_R19K *searchForm()
{
    return qobject_cast<OvFormSearchNetwork_R19K *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchNetwork));
}

OvFormSearchResult_R19K *resultForm()
{
    return qobject_cast<OvFormSearchResult_R19K *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchResult));
}
} // namespace

OvFormNetworkSetting_R19K::OvFormNetworkSetting_R19K(QWidget *parent)
    : OvFormNetworkSetting(parent)
{
}

OvFormNetworkSetting_R19K::~OvFormNetworkSetting_R19K()
{
    // Qt deletes child widgets with their parent. The two sub-forms are still held by the form
    // manager, so they are detached first; otherwise its table would keep pointers to deleted
    // forms. A form that has since moved under another parent is left there.
    for (FormId id : {OvForms::SearchResult, OvForms::SearchNetwork}) {
        OvFormBase *form = OvTopFormManager::GetInstance()->GetCachedForm(id);
        if (form && isAncestorOf(form))
            form->setParent(nullptr);
    }
}

void OvFormNetworkSetting_R19K::bindFormCtrlToWidget()
{
    // The base finds its selection buttons (the others are not on this page).
    OvFormNetworkSetting::bindFormCtrlToWidget();
    m_pModeBox = child<QComboBox>("comboBoxModePreference");
    m_pBandBox = child<QComboBox>("comboBoxBandSelect");
    m_pAutomatic = child<QRadioButton>("radioButtonAutomatic");
    m_pManual = child<QRadioButton>("radioButtonManual");
    m_pSearch = child<QPushButton>("pushButtonSearch");
    m_pResultStack = child<QStackedWidget>("stackedWidgetSearchResult");
    m_pLabelSelectionMode = child<QLabel>("labelSelectionMode");
    m_pLabelModePreference = child<QLabel>("labelModePreference");
    m_pLabelNetwork = child<QLabel>("labelNetwork");
    m_pBack = child<QPushButton>("pushButtonBack");
}

// Both boxes are connected through activated, which Qt emits for a user's choice but not for
// setCurrentIndex. Filling or refreshing the boxes from the bean therefore sends nothing to the
// modem.
void OvFormNetworkSetting_R19K::bindCtrlSlot()
{
    OvFormNetworkSetting::bindCtrlSlot();
    if (m_pModeBox)
        connect(m_pModeBox, &QComboBox::activated, this, &OvFormNetworkSetting_R19K::slotNetworkPreferModeChanged);
    if (m_pSearch)
        connect(m_pSearch, &QPushButton::clicked, this, &OvFormNetworkSetting_R19K::slotManualSearchNetWork);
    if (m_pBack)
        connect(m_pBack, &QPushButton::clicked, this, &OvFormNetworkSetting_R19K::slotToMainSettingForm);
    if (isSupportBandSelect() && m_pBandBox)
        connect(m_pBandBox, &QComboBox::activated, this, &OvFormNetworkSetting_R19K::slotNetworkPreferModeBandChanged);
}

void OvFormNetworkSetting_R19K::initFormCtrl()
{
    QStringList captions;
    for (const char *id : kModeWordings)
        captions << GetWording(QString::fromLatin1(id));
    buildModeBox(captions);
    initSelectBand();
    // Sets the enabled state from the current SIM step. With manual selection checked this may
    // also show the search controls, so hiding them has to come afterwards.
    slotSimCardStatusChanged();
    for (QWidget *w : std::initializer_list<QWidget *>{m_pSearch, m_pResultStack})
        SetCtrlVisible(w, false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_pAutomatic, m_pManual, m_pSearch})
        setWidgetFocusPolicy(w, Qt::NoFocus);
    // The sub-forms must be in the stack before one is selected, since selectSettingSubForm
    // ignores a form that the stack does not contain.
    initStackedForSearchResult();
    selectSettingSubForm(OvForms::SearchResult);
    setWidgetFocusPolicy(m_pBack, Qt::NoFocus);
}

void OvFormNetworkSetting_R19K::buildModeBox(const QStringList &captions)
{
    m_ModeCaptions = captions;
    initModePreference();
    initModePreferenceComboBox();
}

void OvFormNetworkSetting_R19K::initModePreference()
{
    // The limit also decides how many captions initModePreferenceComboBox takes, so it is set
    // first: 4 keeps all modes, 3 drops the LTE entry.
    if (m_pModeBox)
        m_pModeBox->setMaxCount(isSupportLTENetwork() ? 4 : 3);
}

void OvFormNetworkSetting_R19K::initModePreferenceComboBox()
{
    if (!m_pModeBox)
        return;
    m_pModeBox->clear();
    m_pModeBox->addItems(m_ModeCaptions.mid(0, m_pModeBox->maxCount()));
}

void OvFormNetworkSetting_R19K::initSelectBand()
{
    if (!m_pBandBox)
        return;
    // Each wording holds all captions of its box in one string, separated by semicolons; a
    // caption's place in it becomes its item index.
    m_LteBands = GetWording(QStringLiteral("NetworkSettings_comboBoxLTEBand_Str")).split(QLatin1Char(';'));
    m_UmtsBands = GetWording(QStringLiteral("NetworkSettings_comboBoxUMTSBand_Str")).split(QLatin1Char(';'));
    m_pBandBox->clear();
    m_pBandBox->addItems(m_LteBands);
    m_pBandBox->hide();
}

// ---------------------------------------------------------------- modes and bands

KIV_RAX_PREF_MODE OvFormNetworkSetting_R19K::getNetworkPrefMode()
{
    // Reads the mode from the box, not from the bean, so it reflects a choice the modem may not
    // have confirmed yet.
    return OvNetworkModeRules::r19kModeOfItem(getComboBoxCurrentIndex(m_pModeBox));
}

void OvFormNetworkSetting_R19K::setFormNetworkMode()
{
    showModeItem(OvNetworkModeRules::r19kItemOfMode(getNetworkReadBean()->m_PreferMode));
}

void OvFormNetworkSetting_R19K::showModeItem(int item)
{
    // Checking the automatic button can bring control into slotSerachNetworkModeChanged. The flag
    // marks that as a display update, so that slot sends no request to the modem. It must cover
    // all the calls up to its reset.
    m_ShowingMode = true;
    SetButtonChecked(m_pAutomatic, true);
    setComboBoxCurrentIndex(m_pModeBox, item);
    setBandSelectStatus(item);
    m_ShowingMode = false;
}

void OvFormNetworkSetting_R19K::setBandSelectStatus(int position)
{
    if (!m_pBandBox)
        return;
    // Position 2 takes the UMTS list and 3 the LTE list. Positions 0 and 1 also pick the LTE list
    // here, but the next test hides the box for them.
    const QStringList &captions = position == kUmtsPosition ? m_UmtsBands : m_LteBands;
    // A page without band captions (the Quenta one) never shows the box.
    if (!isSupportBandSelect() || (position != kUmtsPosition && position != kLtePosition) || captions.isEmpty()) {
        m_pBandBox->hide();
        return;
    }
    // Refilling drops the earlier selection, so a caller that knows the modem's band has to select
    // it again afterwards, as setFormNetBand does.
    m_pBandBox->clear();
    m_pBandBox->addItems(captions);
    m_pBandBox->show();
}

int OvFormNetworkSetting_R19K::getModePreBandByIndex(KIV_RAX_PREF_MODE mode, int index) const
{
    return OvNetworkModeRules::bandOfItem(mode, index, isSupportBandSelect());
}

int OvFormNetworkSetting_R19K::getCurrPrefBand()
{
    // A band index means nothing alone: item 1 of the UMTS list and item 1 of the LTE list are
    // looked up under different modes.
    return getModePreBandByIndex(getNetworkPrefMode(), getComboBoxCurrentIndex(m_pBandBox));
}

void OvFormNetworkSetting_R19K::setFormNetBand()
{
    // Mode and band both come from the bean, so the pair matches what the modem last reported. A
    // negative item means the band has no entry, and the selection stays as it is.
    const OvServiceNetworkBeanForUiRead *bean = getNetworkReadBean();
    const int item = OvNetworkModeRules::itemOfBand(bean->m_PreferMode, bean->m_NetBand);
    if (item >= 0)
        setComboBoxCurrentIndex(m_pBandBox, item);
}

// The mode goes to the modem once, with the notice of its answer.
void OvFormNetworkSetting_R19K::slotNetworkPreferModeChanged(int item)
{
    setBandSelectStatus(item);
    autoSearchNetwork();
}

void OvFormNetworkSetting_R19K::slotNetworkPreferModeBandChanged(int)
{
    OvServiceNetworkInterface *service = getServiceNetwork();
    // The flag stays set only if the service took the request; then the answer is handled in
    // slotNetworkRequestFinished. A missing service or a refused request is treated at once as a
    // failed answer.
    m_BandWaiting = service && service->processSetNetBand(getCurrPrefBand());
    if (!m_BandWaiting)
        bandAnswered(false);
}

void OvFormNetworkSetting_R19K::bandAnswered(bool succeeded)
{
    m_BandWaiting = false;
    if (succeeded) {
        notifyUser(QStringLiteral("Warning_Settings_BandSuccess_Str"), kNoticeButtons, kNoticeMs);
        return;
    }
    // After a failure the user's choice must not stay on screen. The mode is requested again, and
    // meanwhile the last known one is shown; when the answer arrives, the band is selected again
    // too.
    if (OvServiceNetworkInterface *service = getServiceNetwork())
        service->processGetPreferedMode();
    setFormNetworkMode();
    notifyUser(QStringLiteral("Warning_Settings_BandFailed_Str"), kNoticeButtons, kNoticeMs);
}

void OvFormNetworkSetting_R19K::slotNetworkRequestFinished(int request, bool succeeded)
{
    // Only an answer this page waits for gives the band notice; otherwise it goes on to the base
    // class.
    if (request == NETWORK_REQUEST_SET_NET_BAND && m_BandWaiting) {
        bandAnswered(succeeded);
        return;
    }
    if (request == NETWORK_REQUEST_GET_NET_BAND) {
        if (succeeded)
            setFormNetBand();
        return;
    }
    // The mode comes first, since showing it rebuilds the list in which setFormNetBand then
    // selects. A failed mode request is left to the base class.
    if (request == NETWORK_REQUEST_GET_PREFER_MODE && succeeded) {
        setFormNetworkMode();
        if (isSupportBandSelect())
            setFormNetBand();
        return;
    }
    OvFormNetworkSetting::slotNetworkRequestFinished(request, succeeded);
}

// ---------------------------------------------------------------- selection and search

void OvFormNetworkSetting_R19K::slotSerachNetworkModeChanged(bool manual)
{
    // Return to automatic by the user. When showModeItem is merely updating the page, the requests
    // are skipped and just the visibility and enabled states below are adjusted.
    if (!manual && !m_ShowingMode) {
        if (!getNetworkReadBean()->isAutoSearchNetwork())
            autoSearchNetwork();
        // Back to automatic: the modem chooses the network again; the outcome is
        // told like a manual registration's.
        OvServiceNetworkInterface *service = getServiceNetwork();
        if (!service || !service->processSetNetworkAutomatically())
            notifyUser(QStringLiteral("Warning_Select_Failed_Str"), kNoticeButtons, kNoticeMs);
        // The found networks belong to manual selection, so they are dropped even when the request
        // could not be sent.
        clearManualSearchResult();
    }
    initManualSearchStatus(manual);
}

void OvFormNetworkSetting_R19K::initManualSearchStatus(bool manual)
{
    SetCtrlVisible(m_pSearch, manual);
    SetCtrlVisible(m_pResultStack, manual);
    SetCtrlEnabled(m_pModeBox, !manual);
    SetCtrlEnabled(m_pBandBox, !manual);
    if (manual)
        bringIntoView(m_pSearch);
}

void OvFormNetworkSetting_R19K::slotManualSearchNetWork()
{
    // The title is handed over as a wording id, so the form is translated again before the search
    // starts.
    if (OvFormSearchNetwork_R19K *search = searchForm()) {
        search->setSearchLabelTitle(QStringLiteral("NetworkSettings_labelSearching_Str"));
        search->translateFormCtrl();
    }
    manualSearchNetwork();
}

// Counterpart of stopSearchAnimation. The two must be paired, because the forms locked here are
// released there.
void OvFormNetworkSetting_R19K::startSearchAnimation()
{
    if (OvFormSearchNetwork_R19K *search = searchForm())
        search->startSearchingMovie();
    selectSettingSubForm(OvForms::SearchNetwork);
    setSearchingStatus(false);
}

void OvFormNetworkSetting_R19K::stopSearchAnimation()
{
    if (OvFormSearchNetwork_R19K *search = searchForm())
        search->stopSearchingMovie();
    selectSettingSubForm(OvForms::SearchResult);
    setSearchingStatus(true);
}

void OvFormNetworkSetting_R19K::setSearchingStatus(bool enabled)
{
    // Takes forms from the cache and skips those that are absent, so the main window, settings and
    // connect forms are locked together without requiring any of them to exist.
    OvTopFormManager *forms = OvTopFormManager::GetInstance();
    if (auto *main = qobject_cast<OvFormMain *>(forms->GetCachedForm(OvForms::Main)))
        main->setMainButtonStatus(enabled);
    for (FormId id : {OvForms::Setting, OvForms::Connect})
        if (OvFormBase *form = forms->GetCachedForm(id))
            form->setEnabled(enabled);
}

void OvFormNetworkSetting_R19K::slotSearchNetworkSuceess()
{
    // The list is filled while the progress form is still showing; stopSearchAnimation then
    // switches to the finished result and unlocks the other forms.
    if (OvFormSearchResult_R19K *result = resultForm()) {
        result->initFormUi();
        result->getSearchNetworkResult();
    }
    stopSearchAnimation();
}

void OvFormNetworkSetting_R19K::setRegisterFailedStatus()
{
    SetCtrlEnabled(m_pAutomatic, true);
    autoSearchNetwork();
}

void OvFormNetworkSetting_R19K::clearManualSearchResult()
{
    if (OvFormSearchResult_R19K *result = resultForm())
        result->clearSearchResult();
}

// ---------------------------------------------------------------- the page's stack

void OvFormNetworkSetting_R19K::addSubFormSettings(int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!form)
        return;
    // Without a stack the form is built into the page itself, but it cannot be selected later.
    OvSubPages::buildIn(m_pResultStack ? static_cast<QWidget *>(m_pResultStack) : this, form);
    if (m_pResultStack)
        m_pResultStack->addWidget(form);
}

void OvFormNetworkSetting_R19K::initStackedForSearchResult()
{
    addSubFormSettings(OvForms::SearchResult);
    addSubFormSettings(OvForms::SearchNetwork);
}

void OvFormNetworkSetting_R19K::selectSettingSubForm(int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!m_pResultStack || !form || m_pResultStack->indexOf(form) < 0)
        return;
    m_pResultStack->setCurrentWidget(form);
    // Recorded after a successful switch, so translateCurrentForm works on the form that is really
    // on top.
    m_CurrentSubForm = formId;
    // The search's progress, then its list, come up below the choice: in sight.
    bringIntoView(m_pResultStack);
}

void OvFormNetworkSetting_R19K::translateCurrentForm()
{
    if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(m_CurrentSubForm)) {
        form->initFormUi();
        form->translateFormCtrl();
    }
}

// ---------------------------------------------------------------- device state

bool OvFormNetworkSetting_R19K::idleAndDisconnected() const
{
    // Without a voice bean there can be no call to wait for, so the data connection alone decides.
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    return getConnectReadBean()->m_ConnectState == CONNECT_STATE_DISCONNECTED && (!voice || voice->m_CallState == 0);
}

void OvFormNetworkSetting_R19K::initNetWorkCtrlStatus(bool enabled)
{
    // Everything is switched alike first; for manual selection the mode and band boxes are then
    // disabled again.
    for (QWidget *w : std::initializer_list<QWidget *>{m_pModeBox, m_pAutomatic, m_pManual, m_pSearch, m_pBandBox})
        SetCtrlEnabled(w, enabled);
    // In manual selection the boxes stay off: the modem's mode is not changed there.
    if (enabled && getButtonChecked(m_pManual))
        initManualSearchStatus(true);
}

void OvFormNetworkSetting_R19K::slotSimCardStatusChanged()
{
    OvFormNetworkSetting::slotSimCardStatusChanged();
    if (getSimCardReadBean()->m_SimStartStep != kNetworkTabSimReady) {
        initNetWorkCtrlStatus(false);
        clearManualSearchResult();
        return;
    }
    // The answer arrives later as a get-band request and selects the entry through setFormNetBand.
    if (isSupportBandSelect())
        if (OvServiceNetworkInterface *service = getServiceNetwork())
            service->processGetNetBand();
    initNetWorkCtrlStatus(idleAndDisconnected());
}

// The state passed in is ignored; the decision reads the beans, so connection and call changes
// share one rule.
void OvFormNetworkSetting_R19K::slotConnectStatusChanged(DATA_CONNECT_STATE)
{
    slotCallStatusChanged();
}

void OvFormNetworkSetting_R19K::slotCallStatusChanged()
{
    const bool enabled = idleAndDisconnected() && getSimCardReadBean()->m_SimStartStep == kNetworkTabSimReady;
    initNetWorkCtrlStatus(enabled);
    // The result list follows the same rule, so no network can be picked from it during a call or
    // a data connection.
    if (OvFormSearchResult_R19K *result = resultForm())
        result->setEnabled(enabled);
}

// Runs the whole SIM check again, which unlocks the page if the connection is back to disconnected
// and no call is active.
void OvFormNetworkSetting_R19K::slotConnectFailed() { slotSimCardStatusChanged(); }

void OvFormNetworkSetting_R19K::slotDeviceRemoved()
{
    initNetWorkCtrlStatus(false);
    clearManualSearchResult();
}

void OvFormNetworkSetting_R19K::slotResetDefualtSettings()
{
    setFormNetworkMode();
    if (isSupportBandSelect())
        setFormNetBand();
}

// Does nothing if the settings module is not of the expected type.
void OvFormNetworkSetting_R19K::slotToMainSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->goToSettingsMainForm();
}

// ---------------------------------------------------------------- translation

void OvFormNetworkSetting_R19K::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    SetLabelText(m_pLabelSelectionMode, GetWording(QStringLiteral("NetworkSettings_labelSelectionMode_str")));
    SetLabelText(m_pLabelModePreference, GetWording(QStringLiteral("NetworkSettings_labelModePreference_str")));
    SetButtonText(m_pSearch, GetWording(QStringLiteral("NetworkSettings_pushButtonSearch_Str")));
    translateCurrentForm();
    m_ModeCaptions.clear();
    for (const char *id : kModeWordings)
        m_ModeCaptions << GetWording(QString::fromLatin1(id));
    // Texts are replaced in place instead of refilling the box, which keeps the user's selection.
    // Both bounds matter: without LTE the box has 3 items but there are 4 captions, so the last
    // caption is unused.
    if (m_pModeBox)
        for (int i = 0; i < m_pModeBox->count() && i < m_ModeCaptions.size(); ++i)
            m_pModeBox->setItemText(i, m_ModeCaptions.at(i));
    SetLabelText(m_pLabelNetwork, GetWording(QStringLiteral("SettingForm_pushButtonNetworkSettings_Str")));
    SetButtonText(m_pBack, GetWording(QStringLiteral("SystemSettings_pushButtonCancel_Str")));
}
