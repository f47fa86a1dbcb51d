#include "OvServiceNetwork.h"
#include "OvHandOver.h"
#include "OvTraceHere.h"
#include "Interface/FunctorOf.h"
#include "Interface/INetworkSetting.h"

#include "Interface/ISdkController.h"
#include "OvEvent.h"
#include "OvConfigValue.h"
#include "OvNetworkDisplay.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvPollingThread.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvWindowAudience.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>
#include <tuple>

// What the service shares with its passes on the device's worker. A chain of passes
// is a job that queues the next one; a stop or a new chain makes the old chain end at
// its next pass. Deinit clears the service under the lock, after a pass under way.
//
// At rest (every window hidden, service found) the tray can only show a loss of
// service, which the modem tells by its registration notice: the SDK's periodic
// passes stop, the notices go on, and the chain rests after its pass. A notice that
// brings a registration other than the last one of this rest, or a window shown,
// starts a chain whose pass asks the modem; a notice that repeats it has nothing new
// for the tray, and the figures it would read go unseen until a window shows. A modem
// that refuses the notices is looked at at the slow pace instead.
struct OvNetworkPoll {
    std::mutex lock;  // held through a pass and while the service is cleared
    OvServiceNetwork *service = nullptr;
    std::atomic<quint64> chain{0};
    std::atomic<bool> polling{false};
    std::atomic<bool> windowShown{true};
    std::atomic<bool> inService{false};  // as the last pass found it: what the tray shows
    std::atomic<int> shownMs{OvServiceNetwork::kPollingIntervalMs};
    std::atomic<int> hiddenMs{OvServiceNetwork::kHiddenPollingIntervalMs};
    std::atomic<int> hiddenModemMs{OvServiceNetwork::kHiddenModemRefreshMs};
    std::atomic<int> modemMs{-1};  // the SDK's pace as last set; -1 not set this session
    std::atomic<bool> restOnNotices{true};
    std::atomic<bool> noticesOn{false};       // resting on the modem's notices (this session)
    std::atomic<bool> noticesRefused{false};  // the modem refused them this session
    std::mutex noticeLock;                    // guards lastNotice only
    std::optional<CiLacInfo> lastNotice;      // the last notice since the notices went on

    bool hiddenInService() const { return !windowShown.load() && inService.load(); }
    bool resting() const { return hiddenInService() && restOnNotices.load() && !noticesRefused.load(); }
};

namespace {

const std::initializer_list<KIV_RAX_CALLBACK> kNetworkEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_SUCCESSFULLY,
    KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_SUCCESSFULLY,
    KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY,
    KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_SUCCESSFULLY,
    KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION,
};

QString Dbm(qint64 value, const char *unit = "dbm")
{
    return QString::number(value) + QLatin1String(unit);
}

// The signal's figures of the modem's network information.
auto signalFieldsOf(const NetworkInfo_General &i)
{
    return std::tie(i.m_SignalLevel, i.m_SignalValue1, i.m_SignalValue2, i.m_SignalValue3, i.m_Unused5,
                    i.m_SignalValue6, i.m_SignalValue5, i.m_SignalValue4, i.m_OtherSignalSecond, i.m_OtherSignalLevel);
}

// The rest but the two times: what the tray and the services look at.
auto fieldsBesideSignal(const NetworkInfo_General &i)
{
    return std::tie(i.m_SignalKind, i.m_Unused11, i.m_SpnStatus, i.m_Unused13, i.m_Unused14, i.m_Unused18,
                    i.m_Unused19, i.m_ServiceType, i.m_Unused21, i.m_Unused22, i.m_Unused23, i.m_OperatorName,
                    i.m_ServingNetworkCode, i.m_HomeNetworkCode, i.m_ServiceDomain, i.m_Roaming, i.m_ServiceName,
                    i.m_CellId, i.m_Lac, i.m_Unused32);
}

// Everything a pass reads from the modem's network information but the two times.
auto fieldsOf(const NetworkInfo_General &i)
{
    return std::tuple_cat(signalFieldsOf(i), fieldsBesideSignal(i));
}

bool sameNotice(const CiLacInfo &a, const CiLacInfo &b)
{
    return a.m_Status == b.m_Status && std::strncmp(a.m_Lac, b.m_Lac, sizeof a.m_Lac) == 0 &&
           std::strncmp(a.m_CellId, b.m_CellId, sizeof a.m_CellId) == 0;
}

// Keeps the notice as the last one of the rest; true when it differs from the one
// kept before (or is the first).
bool keepNotice(OvNetworkPoll &poll, const CiLacInfo &notice)
{
    std::lock_guard<std::mutex> hold(poll.noticeLock);
    const bool repeated = poll.lastNotice && sameNotice(*poll.lastNotice, notice);
    poll.lastNotice = notice;
    return !repeated;
}

bool sameNetworkInfo(const NetworkInfo_General &a, const NetworkInfo_General &b)
{
    return fieldsOf(a) == fieldsOf(b) && std::equal(std::begin(a.m_Time1), std::end(a.m_Time1), std::begin(b.m_Time1)) &&
           std::equal(std::begin(a.m_Time2), std::end(a.m_Time2), std::begin(b.m_Time2));
}

} // namespace

OvServiceNetwork::OvServiceNetwork() : m_Poll(std::make_shared<OvNetworkPoll>())
{
    m_Poll->service = this;
    m_Audience = new OvWindowAudience([this](bool shown) { followAudience(shown); }, this);
}

OvServiceNetwork::~OvServiceNetwork()
{
    stopNetworkServiceThread();
    std::lock_guard<std::mutex> hold(m_Poll->lock);
    m_Poll->service = nullptr;
}

OvServiceBeanBase *OvServiceNetwork::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceNetwork::Init()
{
    OV_SERVICE_TRACE;
    AddCallBacks(kNetworkEvents);
    {
        std::lock_guard<std::mutex> hold(m_Poll->lock);
        m_Poll->service = this;
    }
    processSetPreferedMode(0);
    return true;
}

bool OvServiceNetwork::Deinit()
{
    OV_SERVICE_TRACE;
    RemoveCallBacks(kNetworkEvents);
    // Quit and re-initialisation wait for a pass under way (it reads what the SDK
    // keeps): nothing polls a controller that is going down.
    stopNetworkServiceThread();
    {
        std::lock_guard<std::mutex> hold(m_Poll->lock);
        m_Poll->service = nullptr;
    }
    m_PollDevice.set(nullptr);
    return true;
}

void OvServiceNetwork::setPollingIntervalMs(int ms)
{
    setPollingIntervalsMs(ms, ms, 0);
    setRestOnNotices(false);
}

void OvServiceNetwork::setRestOnNotices(bool on)
{
    m_Poll->restOnNotices.store(on);
}

void OvServiceNetwork::setPollingIntervalsMs(int shownMs, int hiddenMs, int hiddenModemMs)
{
    m_Poll->shownMs.store(shownMs);
    m_Poll->hiddenMs.store(hiddenMs);
    m_Poll->hiddenModemMs.store(hiddenModemMs);
}

bool OvServiceNetwork::isPolling() const
{
    return m_Poll->polling.load();
}

// ---------------------------------------------------------------- events

void OvServiceNetwork::DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_CONTROLLER_REMOVED"));
        onDeviceRemoved();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED"));
        onDeviceRemoved();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY"));
        startNetworkInfoRefresh();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_SUCCESSFULLY:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_SUCCESSFULLY"));
        onSearchNetworkSuccess();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_FAILED:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_FAILED"));
        m_Bean.m_IsSearching = false;
        m_Bean.EmitNetworkSignal(NETWORK_SEARCH_FAILED);
        break;
    case KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_SUCCESSFULLY:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_SUCCESSFULLY"));
        onSetNetworkSuccess();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_FAILED:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_SET_NET_FINISHED_FAILED"));
        m_Bean.EmitNetworkSignal(NETWORK_REGISTER_FAILED);
        break;
    case KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_SUCCESSFULLY:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_SUCCESSFULLY"));
        onSearchBackgroundSuccess();
        break;
    case KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_FAILED:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_FAILED"));
        m_Bean.m_IsSearching = false;
        m_Bean.EmitNetworkSignal(NETWORK_BACKGROUND_SEARCH_FAILED);
        break;
    case KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION:
        OV_TRACE_HERE(QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION"));
        getCellIdAndLacForTsp();
        // The registration changed while the passes rest on the notices: one pass.
        if (m_Poll->noticesOn.load() && m_Poll->polling.load()) {
            if (const auto network = networkFunctor())
                keepNotice(*m_Poll, network->GetCiLacInfo());
            startChain(0);
        }
        break;
    default:
        OV_WRITE_NOT_IMPLEMENT(QString::number(int(id)));
        OvServiceNetworkInterface::DoCallback(id, deviceName);
        break;
    }
}

void OvServiceNetwork::OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    if (id == KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION && passForRestingNotice())
        return;
    OvServiceNetworkInterface::OnCallBackRaised(id, std::move(deviceName));
}

// At rest a notice that leaves the cell and area as the bean holds them needs nothing
// of the GUI thread: its trace line is written here, as DoCallback writes it. Its pass
// is made here too, unless the notice repeats the last one of the rest: the modem
// tells every change of its registration by a notice, so a repeated one brings
// nothing the tray shows, and the signal's figures a pass would read go unseen while
// every window is hidden (a window shown makes a pass at once).
bool OvServiceNetwork::passForRestingNotice()
{
    if (!m_Poll->noticesOn.load() || !m_Poll->polling.load() || !m_Poll->resting())
        return false;
    const DevicePtr device = m_PollDevice.get();
    INetworkSetting *network = device ? FunctorOf(device.get(), &IFunctorManager::GetNetworkSettingFunctor) : nullptr;
    if (!network)
        return false;
    const CiLacInfo now = network->GetCiLacInfo();
    {
        std::lock_guard<std::mutex> lock(m_CiLacMutex);
        if (!m_CiLacShown || std::strncmp(m_CiLacShown->m_Lac, now.m_Lac, sizeof now.m_Lac) != 0 ||
            std::strncmp(m_CiLacShown->m_CellId, now.m_CellId, sizeof now.m_CellId) != 0)
            return false;
    }
    OvCallingRecorder::WriteAccessLog(QStringLiteral("OvServiceNetwork::DoCallback") +
                                          QStringLiteral(" KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION"),
                                      false);
    return !keepNotice(*m_Poll, now) || startChain(0);
}

void OvServiceNetwork::customEvent(QEvent *event)
{
    if (int(event->type()) == OvEventType::NetworkInfoRefreshed) {
        onNetworkInfoChanged();
        event->accept();
        return;
    }
    OvServiceNetworkInterface::customEvent(event);
}

// ---------------------------------------------------------------- polling

bool OvServiceNetwork::startNetworkInfoRefresh()
{
    // The names shown depend on the SIM's service provider name too, read once the SIM
    // is ready: the pass after that is shown even when the network is as it was.
    if (auto *sim = qobject_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard)))
        connect(sim, &OvServiceSimCardBeanForUiRead::signalApnAutoMatched, this,
                &OvServiceNetwork::showNextNetworkPass, Qt::UniqueConnection);
    m_PollDevice.set(GetPreferedDevice());
    showNextNetworkPass(); // the first pass of a start is always shown
    m_Poll->windowShown.store(OvWindowAudience::anyWindowShown());
    m_Poll->modemMs.store(-1);
    m_Poll->inService.store(false);
    m_Poll->noticesOn.store(false);  // the SDK starts a session with them off
    m_Poll->noticesRefused.store(false);
    // The start-up has just read the network: the first pass shows it at once, before
    // the SIM phonebook, which the start-up reads afterwards on the same worker, can
    // hold the worker for a step of its read.
    const bool started = startChain(0);
    m_Poll->polling.store(started);
    return started;
}

bool OvServiceNetwork::startChain(int delayMs)
{
    const DevicePtr device = m_PollDevice.get();
    if (!device)
        return false;
    const quint64 chain = m_Poll->chain.fetch_add(1) + 1;
    return queuePass(m_Poll, device.get(), chain, delayMs);
}

bool OvServiceNetwork::queuePass(const std::shared_ptr<OvNetworkPoll> &poll, IAbstractDevice *device, quint64 chain,
                                 int delayMs)
{
    // The worker is joined before its device goes: the passes may keep it bare.
    return device->RequestAfter(
        "NetworkPoll", delayMs,
        [poll, device, chain] {
            std::lock_guard<std::mutex> hold(poll->lock);
            if (poll->service == nullptr || poll->chain.load() != chain)
                return int(KIV_RAX_ERROR_GENERAL_FAILURE);  // the chain has ended
            INetworkSetting *network = FunctorOf(device, &IFunctorManager::GetNetworkSettingFunctor);
            const bool askModem = network && followRest(*poll, *network);
            // While a service is in an operation with the modem the pass is left out. The
            // services' requests do not count: the pass runs on the worker, so those wait
            // behind it (the start-up's own steps and the services' first requests come
            // between the passes, which would otherwise find one waiting every time).
            const bool passed = !OvServiceManager::GetInstance()->isInOperation();
            if (passed) {
                if (askModem)
                    network->AskModemForNetworkInfo();
                poll->service->passOf(*device);
            }
            // The SDK asks the modem at the pace the user can see: none while resting on
            // the notices, slower while every window is hidden and the tray shows service.
            // Set after the pass, so that its next pass counts from this one.
            const int modemMs = poll->noticesOn.load()     ? INetworkSetting::kNoModemRefresh
                                : poll->hiddenInService() ? poll->hiddenModemMs.load()
                                                          : 0;
            if (network && modemMs != poll->modemMs.load()) {
                network->SetModemRefreshIntervalMs(modemMs);
                poll->modemMs.store(modemMs);
            }
            return int(passed ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_BUSY);
        },
        [poll, device, chain](int result) {
            if ((result != KIV_RAX_ERROR_SUCCESS && result != KIV_RAX_ERROR_BUSY) || poll->chain.load() != chain)
                return;
            // Resting on the notices after a pass: a notice or a window shown starts the
            // next chain.
            if (result == KIV_RAX_ERROR_SUCCESS && poll->noticesOn.load() && poll->resting())
                return;
            // Hidden, the figures go unseen: while there is service the tray has nothing
            // to show but its loss, looked for at a slower pace; without service the
            // poll stays quick, for the registration (and the auto-connect after it).
            queuePass(poll, device, chain, poll->hiddenInService() ? poll->hiddenMs.load() : poll->shownMs.load());
        });
}

bool OvServiceNetwork::followRest(OvNetworkPoll &poll, INetworkSetting &network)
{
    const bool resting = poll.resting();
    if (resting && !poll.noticesOn.load()) {
        // The SDK's own passes stop first. The pass after the notices are on reads the
        // registration as of then: a change before them is not lost.
        network.SetModemRefreshIntervalMs(INetworkSetting::kNoModemRefresh);
        poll.modemMs.store(INetworkSetting::kNoModemRefresh);
        {
            // This pass reads the registration: the rest's notices are compared from here.
            std::lock_guard<std::mutex> hold(poll.noticeLock);
            poll.lastNotice.reset();
        }
        const bool on = network.SetRegistrationNotices(true) == KIV_RAX_ERROR_SUCCESS;
        poll.noticesOn.store(on);
        poll.noticesRefused.store(!on);
        return on;
    }
    if (!resting && poll.noticesOn.load()) {
        network.SetRegistrationNotices(false);
        poll.noticesOn.store(false);
        return true;  // the SDK's figures are as old as the last notice
    }
    return poll.noticesOn.load();  // a notice's pass
}

void OvServiceNetwork::followAudience(bool shown)
{
    if (m_Poll->windowShown.exchange(shown) == shown)
        return;
    // A window shown: the figures of now, not of the last slow pass.
    if (shown && m_Poll->polling.load())
        startChain(0);
}

void OvServiceNetwork::showNextNetworkPass()
{
    QMutexLocker info(&m_InfoMutex);
    m_NetworkInfoShown = false;
}

void OvServiceNetwork::stopNetworkServiceThread()
{
    // Does not wait: a pass under way ends first, the chain with it.
    m_Poll->polling.store(false);
    m_Poll->chain.fetch_add(1);
}

HeldFunctor<INetworkSetting> OvServiceNetwork::networkFunctor()
{
    return HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetNetworkSettingFunctor);
}

bool OvServiceNetwork::refreshNetworkInfoOf(IAbstractDevice &device)
{
    return passOf(device) != Pass::NotRun;
}

OvServiceNetwork::Pass OvServiceNetwork::passOf(IAbstractDevice &device)
{
    INetworkSetting *network = FunctorOf(&device, &IFunctorManager::GetNetworkSettingFunctor);
    if (!network || network->RefreshNetworkInfoSynchronously() == 0)
        return Pass::NotRun;
    const NetworkInfo_General info = network->GetNetworkInfo();
    m_Poll->inService.store(info.m_ServiceType >= 2);  // the tray's "no signal" below
    {
        // A pass that found what the last one did wakes nobody: the window, the tray
        // and the services waiting on the network see changes only.
        QMutexLocker lock(&m_InfoMutex);
        if (m_NetworkInfoShown && sameNetworkInfo(info, m_NetworkInfo))
            return Pass::Unchanged;
        // With every window hidden the signal's figures go unseen: a pass that moved
        // only them wakes nobody either. The pass of a window shown again compares
        // with what was last handed on, so the window gets the figures of then.
        if (m_NetworkInfoShown && !m_Poll->windowShown.load() &&
            fieldsBesideSignal(info) == fieldsBesideSignal(m_NetworkInfo))
            return Pass::Unchanged;
        m_NetworkInfo = info;
        m_NetworkInfoShown = true;
    }
    OvHandOver::postEvent(this, new OvEvent(QEvent::Type(OvEventType::NetworkInfoRefreshed)));
    return Pass::Changed;
}

void OvServiceNetwork::onNetworkInfoChanged()
{
    const auto *card = static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
    if (!card->m_IsDeviceInserted) {
        logChanged(QStringLiteral("inserted"), QStringLiteral("OvServiceNetwork::OnNetworkInfoChanged   device not inserted"));
        return;
    }
    // The band and the cell numbers come from requests, not from the poll: a pass
    // keeps them (a removal clears them).
    const int band = m_Bean.m_NetBand, eci = m_Bean.m_Eci, pci = m_Bean.m_Pci;
    m_Bean.ClearStatus();
    m_Bean.m_NetBand = band;
    m_Bean.m_Eci = eci;
    m_Bean.m_Pci = pci;
    getSpnDisplayTypeFromConfig();
    NetworkInfo_General info;
    {
        QMutexLocker lock(&m_InfoMutex);
        info = m_NetworkInfo;
    }
    getNetworkInfo(info);
    if (isCheckEciPci())
        processGetEciPci();
    const auto *sim = static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    const OvNetworkDisplay::DisplayNames names =
        OvNetworkDisplay::Names(m_Bean.m_SpnDisplayType, m_Bean.m_SpnDisplayRule, sim->m_Spn, m_Bean.m_NetworkName);
    m_Bean.m_PlmnDisplayName = names.plmn;
    m_Bean.m_SpnDisplayName = names.spn;
    m_Bean.m_IsInfoValid = true;
    logChanged(QStringLiteral("inserted"), QString());
    QVariantList shown = m_Bean.StatusSnapshot();
    if (shown != m_LastShown) {
        m_LastShown = std::move(shown);
        m_Bean.EmitSignalStatusChanged();
    }
    emit m_Bean.signalNetworkPolled();
}

void OvServiceNetwork::logChanged(const QString &key, const QString &line)
{
    if (m_LoggedLines.changed(key, line) && !line.isEmpty())
        WriteLog(line, Ov_LOG_DEBUG);
}

void OvServiceNetwork::getNetworkInfo(const NetworkInfo_General &info)
{
    m_Bean.m_SignalDetailKind = info.m_SignalKind;
    m_Bean.m_SpnDisplayRule = info.m_SpnStatus;
    logChanged(QStringLiteral("SpnDisplayType"),
               QStringLiteral("OvServiceNetwork::getNetworkInfo SpnDisplayType = %1").arg(info.m_SpnStatus));
    m_Bean.m_PlmnCode = QString::fromStdWString(info.m_ServingNetworkCode);
    m_Bean.m_RoamState = QString::fromStdWString(info.m_Roaming);
    m_Bean.m_ServiceName = OvNetworkDisplay::ServiceName(info.m_ServiceType);
    logChanged(QStringLiteral("NetworkServiceName"),
               QStringLiteral("OvServiceNetwork::getNetworkInfo NetworkServiceName=%1").arg(info.m_ServiceType));
    const auto table = OvNetworkDisplay::SignalTableFor(
        int(OvConfig::number({OvConfigSection::Public, QStringLiteral("TypeOfTspModemForCsqToSignalStrengthValue")})));
    const unsigned raw = unsigned(info.m_SignalLevel);
    m_Bean.m_SignalLevel = OvNetworkDisplay::SignalBars(table, info.m_ServiceType, raw);
    m_Bean.m_CsqValue = info.m_SignalLevel;
    m_Bean.m_ServiceType = info.m_ServiceType;
    m_Bean.m_RegisterDomain = info.m_ServiceDomain;
    m_Bean.m_NetworkName = QString::fromStdWString(info.m_OperatorName);
    logChanged(QStringLiteral("PLMN"), QStringLiteral("OvServiceNetwork::getNetworkInfo PLMN=") + m_Bean.m_NetworkName);
    m_Bean.m_CellIdText = QString::fromStdWString(info.m_CellId);
    m_Bean.m_LacText = QString::fromStdWString(info.m_Lac);
    m_Bean.m_RssiText = OvNetworkDisplay::RssiText(raw);
    m_Bean.m_ZrssiText = Dbm(quint32(info.m_SignalValue1));
    m_Bean.m_RscpText = Dbm(info.m_SignalValue3 / 2);
    m_Bean.m_EcioText = Dbm(info.m_SignalValue2 / 2);
    m_Bean.m_RsrpText = Dbm(info.m_SignalValue5);
    m_Bean.m_SinrText = Dbm(info.m_SignalValue6, "db");
    m_Bean.m_RscpEcioLevel = OvNetworkDisplay::RscpEcioLevel(info.m_SignalValue3, info.m_SignalValue2);
    m_Bean.m_HomePlmnCode = QString::fromStdWString(info.m_HomeNetworkCode);
}

void OvServiceNetwork::getSpnDisplayTypeFromConfig()
{
    const int type = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("SPNDisplayType")}));
    if (type < 0 || type > 4) {
        OV_WRITE_NOT_IMPLEMENT(QString::number(type));
        return;
    }
    m_Bean.m_SpnDisplayType = type;
}

bool OvServiceNetwork::isCheckEciPci()
{
    const QString section = QStringLiteral("DiagnosticsConfig");
    return OvConfig::isOn({section, QStringLiteral("Diagnostics_NetworkEciPci")}) ||
           OvConfig::isOn({section, QStringLiteral("Diagnostics_LteRssiInfo")});
}

void OvServiceNetwork::getCellIdAndLacForTsp()
{
    const auto network = networkFunctor();
    if (!network)
        return;
    const CiLacInfo info = network->GetCiLacInfo();
    {
        std::lock_guard<std::mutex> lock(m_CiLacMutex);
        m_CiLacShown = info;
    }
    m_Bean.m_TspCellId = QString::fromUtf8(info.m_CellId, qstrnlen(info.m_CellId, sizeof info.m_CellId));
    m_Bean.m_TspLac = QString::fromUtf8(info.m_Lac, qstrnlen(info.m_Lac, sizeof info.m_Lac));
}

void OvServiceNetwork::onDeviceRemoved()
{
    stopNetworkServiceThread();
    m_Bean.ClearStatus();
    m_Bean.m_TspCellId.clear();
    m_Bean.m_TspLac.clear();
    {
        std::lock_guard<std::mutex> lock(m_CiLacMutex);
        m_CiLacShown.reset();
    }
    m_LastShown = m_Bean.StatusSnapshot();
    m_LoggedLines.forget();
    m_Bean.EmitSignalStatusChanged();
}

// ---------------------------------------------------------------- user operations

template <class Op>
bool OvServiceNetwork::withNetwork(Op op)
{
    QMutexLocker lock(&m_Mutex);
    const auto network = networkFunctor();
    return network && op(*network);
}

template <class Work>
bool OvServiceNetwork::sendToNetwork(const char *name, Work work, RequestResult onResult)
{
    return SendRequest(
        name,
        [work](IAbstractDevice &device) {
            INetworkSetting *network = FunctorOf(&device, &IFunctorManager::GetNetworkSettingFunctor);
            return network ? work(*network) : int(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
        },
        std::move(onResult));
}

bool OvServiceNetwork::sendRequestWithAnswer(const char *name, NETWORK_REQUEST request, AnswerWork work, AnswerTake take)
{
    return SendRequestWithAnswer<Answer>(name, std::move(work),
                                         [this, request, take = std::move(take)](int result, const Answer &answer) {
                                             const bool ok = result == KIV_RAX_ERROR_SUCCESS;
                                             take(ok, answer);
                                             emit m_Bean.signalNetworkRequestFinished(request, ok);
                                         });
}

template <class Work>
bool OvServiceNetwork::sendNetworkRequest(const char *name, NETWORK_REQUEST request, Work work, AnswerTake take)
{
    return sendRequestWithAnswer(
        name, request,
        [work](IAbstractDevice &device, Answer &answer) {
            INetworkSetting *network = FunctorOf(&device, &IFunctorManager::GetNetworkSettingFunctor);
            return network ? work(*network, answer) : int(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
        },
        std::move(take));
}

bool OvServiceNetwork::processSetNetwork(OperatorInfo op)
{
    OV_SERVICE_TRACE;
    return withNetwork([&](INetworkSetting &network) {
        if (network.SetNetwork(false, op) != 0)
            return false;
        m_LastSetOperator = op;
        return true;
    });
}

bool OvServiceNetwork::processSetNetworkAutomatically()
{
    OV_SERVICE_TRACE;
    return withNetwork([&](INetworkSetting &network) {
        if (network.SetNetwork(true, OperatorInfo{}) != 0)
            return false;
        m_LastSetOperator = OperatorInfo{};
        return true;
    });
}

bool OvServiceNetwork::processGetPreferedMode()
{
    OV_SERVICE_TRACE;
    return sendRequestWithAnswer("GetPreferedMode", NETWORK_REQUEST_GET_PREFER_MODE,
                                 [](IAbstractDevice &device, Answer &answer) { return device.GetPrefMode(answer.first); },
                                 [this](bool ok, const Answer &answer) {
                                     if (ok)
                                         m_Bean.m_PreferMode = answer.first;
                                 });
}

bool OvServiceNetwork::processSetPreferedMode(KIV_RAX_PREF_MODE mode)
{
    OV_SERVICE_TRACE;
    if (m_Bean.m_IsSettingPreferMode)
        return false;
    const bool sent = sendToNetwork(
        "SetPreferedMode", [mode](INetworkSetting &network) { return network.SetPrefMode(mode); },
        [this, mode](int result) {
            m_Bean.m_IsSettingPreferMode = false;
            const bool succeeded = result == KIV_RAX_ERROR_SUCCESS;
            if (succeeded)
                m_Bean.m_PreferMode = mode;
            emit m_Bean.signalPreferModeSet(succeeded);
        });
    m_Bean.m_IsSettingPreferMode = sent;
    return sent;
}

bool OvServiceNetwork::processSearchNetwork()
{
    OV_SERVICE_TRACE;
    return withNetwork([&](INetworkSetting &network) {
        m_Bean.EmitNetworkSignal(NETWORK_SEARCH_START);
        if (network.SearchNetwork() != 0)
            return false;
        m_Bean.m_IsSearching = true;
        return true;
    });
}

bool OvServiceNetwork::processSetNetBand(int band)
{
    OV_SERVICE_TRACE;
    return sendNetworkRequest("SetNetBand", NETWORK_REQUEST_SET_NET_BAND,
                              [band](INetworkSetting &network, Answer &) { return network.SetNetBand(band); },
                              [this, band](bool ok, const Answer &) {
                                  if (ok)
                                      m_Bean.m_NetBand = band;
                              });
}

bool OvServiceNetwork::processGetNetBand()
{
    OV_SERVICE_TRACE;
    return sendNetworkRequest("GetNetBand", NETWORK_REQUEST_GET_NET_BAND,
                              [](INetworkSetting &network, Answer &answer) { return network.GetNetBand(answer.first); },
                              [this](bool ok, const Answer &answer) {
                                  if (ok)
                                      m_Bean.m_NetBand = answer.first;
                              });
}

bool OvServiceNetwork::processSetPreModeForManualSearch(KIV_RAX_PREF_MODE mode)
{
    OV_SERVICE_TRACE;
    return sendNetworkRequest(
        "SetPreModeForManualSearch", NETWORK_REQUEST_SET_MANUAL_SEARCH_MODE,
        [mode](INetworkSetting &network, Answer &) { return network.SetZdsntPrefMode(mode); },
        [this, mode](bool ok, const Answer &) {
            WriteLog(QStringLiteral("OvServiceNetwork::processSetPreModeForManualSearch   zdsnt %1=%2")
                         .arg(ok ? QStringLiteral("success") : QStringLiteral("failed"))
                         .arg(mode),
                     Ov_LOG_DEBUG);
            // The search page goes on to its search either way.
            m_Bean.EmitNetworkSignal(NETWORK_MANUAL_PRE_MODE_SUCCESS);
        });
}

bool OvServiceNetwork::processGetEciPci()
{
    OV_SERVICE_TRACE;
    return sendNetworkRequest(
        "GetEciPci", NETWORK_REQUEST_GET_ECI_PCI,
        [](INetworkSetting &network, Answer &answer) { return network.GetEciPci(answer.first, answer.second); },
        [this](bool ok, const Answer &answer) {
            if (!ok || (m_Bean.m_Eci == answer.first && m_Bean.m_Pci == answer.second))
                return;
            m_Bean.m_Eci = answer.first;
            m_Bean.m_Pci = answer.second;
            m_LastShown = m_Bean.StatusSnapshot();
            m_Bean.EmitSignalStatusChanged();
        });
}

bool OvServiceNetwork::processGetLteFrequencyPreference()
{
    OV_SERVICE_TRACE;
    return sendNetworkRequest(
        "GetLteFrequencyPreference", NETWORK_REQUEST_GET_LTE_FREQUENCY,
        [](INetworkSetting &network, Answer &answer) { return network.GetLteFrequencyPreference(answer.first); },
        [this](bool ok, const Answer &answer) {
            if (ok)
                m_Bean.m_LteFrequencyPreference = answer.first;
        });
}

bool OvServiceNetwork::processSetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode)
{
    OV_SERVICE_TRACE;
    return sendNetworkRequest(
        "SetLteFrequencyPreference", NETWORK_REQUEST_SET_LTE_FREQUENCY,
        [mode](INetworkSetting &network, Answer &) { return network.SetLteFrequencyPreference(mode); },
        [this, mode](bool ok, const Answer &) {
            if (ok)
                m_Bean.m_LteFrequencyPreference = mode;
        });
}

bool OvServiceNetwork::processSearchBackground()
{
    OV_SERVICE_TRACE;
    return withNetwork([&](INetworkSetting &network) {
        if (network.SearchBackgroundLTENetwork() != 0)
            return false;
        m_Bean.m_IsSearching = true;
        return true;
    });
}

void OvServiceNetwork::onSearchNetworkSuccess()
{
    m_Bean.m_IsSearching = false;
    const auto network = networkFunctor();
    std::vector<OperatorInfo> result;
    if (network)
        result = network->GetSearchNetworkResult();
    // A search that found no operator, or whose modem has gone meanwhile, ends as a
    // failed one: the forms waiting for it always hear its end.
    if (result.empty()) {
        m_Bean.EmitNetworkSignal(NETWORK_SEARCH_FAILED);
        return;
    }
    m_Bean.m_SearchResult = std::move(result);
    m_Bean.EmitNetworkSignal(NETWORK_SEARCH_SUCCESS);
}

void OvServiceNetwork::onSetNetworkSuccess()
{
    for (OperatorInfo &entry : m_Bean.m_SearchResult) {
        if (entry.m_Status == 2)
            entry.m_Status = 1;
        if (entry.m_AccessTechnology == m_LastSetOperator.m_AccessTechnology &&
            entry.m_NumericCode == m_LastSetOperator.m_NumericCode && entry.m_Name == m_LastSetOperator.m_Name)
            entry.m_Status = 2;
    }
    // The full refresh (several exchanges, up to half a minute on a slow
    // network) runs on the worker; the registration is announced after it.
    const bool sent = SendRequest(
        "RefreshNetworkAfterSelection",
        [this](IAbstractDevice &device) { return refreshNetworkInfoOf(device) ? 0 : 1; },
        [this](int) { m_Bean.EmitNetworkSignal(NETWORK_REGISTER_SUCCESS); });
    if (!sent)
        m_Bean.EmitNetworkSignal(NETWORK_REGISTER_SUCCESS);
}

void OvServiceNetwork::onSearchBackgroundSuccess()
{
    const auto network = networkFunctor();
    if (!network)
        return;
    m_Bean.m_IsSearching = false;
    m_Bean.m_BackgroundSearchResult = network->GetSearchLTENetworkResult();
    m_Bean.EmitNetworkSignal(NETWORK_BACKGROUND_SEARCH_SUCCESS);
}
