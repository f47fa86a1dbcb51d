/*
 * Follows the SIM of the preferred modem from start-up to ready, passes on PIN, PUK and network
 * unlock codes, watches for the SIM's download mode and matches APN profiles to the home network.
 * Adapter events enter through DoCallback, whose handlers write the state into m_Bean and then
 * signal it. Requests take one of two ways: a direct call under m_Mutex through withDevice or
 * withSim, or work queued for the device's worker, whose answer updates m_Bean afterwards. The OTA
 * check is a chain of delayed passes that shares OvOtaCheck with the service, so a late pass still
 * finds valid state. An APN match waits until the network service knows the home network, then
 * rereads the SIM and searches the profiles.
 */
#include "OvServiceSimCard.h"
#include "OvHandOver.h"

#include "Interface/FunctorOf.h"

#include "Interface/ISdkController.h"
#include "OvCallbackEvent.h"
#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvPhoneNumberMatch.h"
#include "OvPollingThread.h"
#include "OvSecretCode.h"
#include "OvServiceManager.h"
#include "OvServiceNetcardInterface.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceRasInterface.h"

#include <QCoreApplication>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

// Init registers and Deinit removes this same list, so the two stay in step. An event added here
// also needs a case in DoCallback, or it falls through to the base class.
const std::initializer_list<KIV_RAX_CALLBACK> kSimCardEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_HARDWARE_LOCKED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_PIN_VALIDATION_STATE,
};

// The operator whose SIMs get the special APN and roaming rules (CorvaneMatchApnFlag),
// and the networks of its roaming partners.
const QString kCorvaneHomeCode = QStringLiteral("99901");
const QStringList kCorvanePartnerCodes = {QStringLiteral("99902"), QStringLiteral("99903"), QStringLiteral("99904")};

// The home network code seen by the last match check; isNeedMatchApn replaces it at each check.
const OvConfigEntry kOldMccmnc{OvConfigSection::Public, QStringLiteral("OldMccmnc")};
// While this is off, a changed network code alone is enough for a match; while it is on,
// isCorvaneMatchApn decides as well.
const OvConfigEntry kCorvaneMatchApnFlag{OvConfigSection::Public, QStringLiteral("CorvaneMatchApnFlag")};
// Works once: readApnFromConfigFile switches it off after use.
const OvConfigEntry kReadApnAfterGlobalMatchFailed{OvConfigSection::Public,
                                                   QStringLiteral("readApnAfterGlobalMatchFailed")};

} // namespace

// The OTA check's state, shared by the service and the passes it queues on the
// device's worker. A pass that belongs to an ended chain does nothing.
struct OvOtaCheck {
    std::mutex lock;                      // held while a pass hands its finding over
    OvServiceSimCard *service = nullptr;  // under lock; null once the service is gone
    std::atomic<quint64> chain{0};        // the running chain; a start or a stop ends the others
    // Read when a pass is queued, so a new value applies from the next pass on.
    std::atomic<int> intervalMs{OvServiceSimCard::kOtaCheckIntervalMs};
    // True while the running chain has a pass queued or at work; a pass of an ended chain must
    // leave it alone.
    std::atomic<bool> checking{false};
};

namespace {

// Queues the chain's next pass on the device's worker, one interval from now.
// The worker is joined before its device goes, so the pass may keep it bare.
bool queueOtaPass(const std::shared_ptr<OvOtaCheck> &ota, IAbstractDevice *device, quint64 chain)
{
    // The pass carries its chain number by value. Example: a first start makes chain 1 and a
    // second start makes it 2; the pass queued with 1 then finds 2 and gives up before it talks to
    // the modem.
    return device->RequestAfter(
        "CheckOtaStatus", ota->intervalMs.load(),
        [ota, device, chain] {
            if (ota->chain.load() != chain)
                return int(KIV_RAX_ERROR_GENERAL_FAILURE);  // the chain has ended
            ISimSetting *sim = FunctorOf(device, &IFunctorManager::GetSimSettingFunctor);
            int mode = 0;
            // Only a successful read of mode 1 counts as a finding; a failed read is treated like
            // "off" and the next pass tries again.
            if (sim && sim->GetSMSPPDownloadMode(&mode) == 0 && mode == 1) {
                // The destructor clears the service pointer under the same lock, so the service
                // cannot disappear between this test and the hand-over. The chain is compared
                // again because a stop may have come during the modem exchange.
                std::lock_guard<std::mutex> hold(ota->lock);
                if (ota->service != nullptr && ota->chain.load() == chain)
                    OvHandOver::invokeQueued(ota->service, &OvServiceSimCard::onDownloadModeOnFromCheck);
            }
            // Success here means "go on checking", whatever the mode was; the answer below queues
            // the next pass on it.
            return int(KIV_RAX_ERROR_SUCCESS);
        },
        [ota, device, chain](int result) {
            // By now the checking flag may belong to a newer chain, so an ended one returns
            // without touching it.
            if (ota->chain.load() != chain)
                return;
            // A successful pass queues its successor with the same chain number; the flag drops
            // only when the pass failed or the successor could not be queued.
            if (result != KIV_RAX_ERROR_SUCCESS || !queueOtaPass(ota, device, chain))
                ota->checking.store(false);
        });
}

} // namespace

OvServiceSimCard::OvServiceSimCard() : m_Ota(std::make_shared<OvOtaCheck>())
{
    m_Ota->service = this;
}

// Ends the chain first, then clears the pointer under the lock. A pass that is just handing over
// its finding holds that lock, so destruction waits for it; later passes see null. The shared
// state itself lives on as long as a queued pass holds it.
OvServiceSimCard::~OvServiceSimCard()
{
    stopOtaCheck();
    std::lock_guard<std::mutex> hold(m_Ota->lock);
    m_Ota->service = nullptr;
}

// Does not wait for a running pass: raising the number makes each queued pass recognise itself as
// ended. The flag is cleared here because such a pass no longer does so.
void OvServiceSimCard::stopOtaCheck()
{
    m_Ota->chain.fetch_add(1);
    m_Ota->checking.store(false);
}

OvServiceBeanBase *OvServiceSimCard::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceSimCard::Init()
{
    OV_SERVICE_TRACE;
    AddCallBacks(kSimCardEvents);
    auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    // The unique connection keeps a repeated Init from running the slot twice for each poll.
    connect(network, &OvServiceNetworkBeanForUiRead::signalNetworkPolled, this, &OvServiceSimCard::slotNetworkInfoChanged,
            Qt::UniqueConnection);
    return true;
}

bool OvServiceSimCard::Deinit()
{
    OV_SERVICE_TRACE;
    RemoveCallBacks(kSimCardEvents);
    stopOtaCheck();
    return true;
}

// A pass that is already queued keeps the delay it was queued with.
void OvServiceSimCard::setOtaCheckIntervalMs(int ms)
{
    m_Ota->intervalMs.store(ms);
}

bool OvServiceSimCard::isOtaChecking() const
{
    return m_Ota->checking.load();
}

// Callers test the result for null before they use it, and then leave m_Bean as it was.
ISimSetting *OvServiceSimCard::simFunctor(IAbstractDevice *device) const
{
    return FunctorOf(device, &IFunctorManager::GetSimSettingFunctor);
}

ICardSetting *OvServiceSimCard::cardFunctor(IAbstractDevice *device) const
{
    return FunctorOf(device, &IFunctorManager::GetCardFunctor);
}

// Runs op at once in the caller's thread with m_Mutex held, so the caller waits for the adapter
// call. The local pointer keeps the device for the duration of op. False without a device,
// otherwise whatever op returns.
template <class Op>
bool OvServiceSimCard::withDevice(const char *operation, Op op)
{
    QMutexLocker lock(&m_Mutex);
    const DevicePtr device = GetPreferedDevice();
    if (!device) {
        WriteLog(QStringLiteral("OvServiceSimCard::%1   no device").arg(QLatin1String(operation)), Ov_LOG_WARNING);
        return false;
    }
    return op(*device);
}

// Like withDevice, but also false when the device offers no SIM functor; op is then not run.
template <class Op>
bool OvServiceSimCard::withSim(const char *operation, Op op)
{
    return withDevice(operation, [&](IAbstractDevice &device) {
        ISimSetting *sim = simFunctor(&device);
        return sim && op(*sim);
    });
}

// ---------------------------------------------------------------- events

bool OvServiceSimCard::isPreferredDevice(const std::wstring &deviceName)
{
    // Start-up events of another modem must not overwrite the state shown for the preferred one.
    if (deviceName == GetPreferedDeviceName())
        return true;
    WriteLog(QStringLiteral("OvServiceSimCard:DoCallback incorrect id"), Ov_LOG_WARNING);
    return false;
}

// Works in two stages. The first switch finishes removal and phonebook-ready without comparing the
// device name and gives unknown events to the base class. The start-up events leave it by break,
// must come from the preferred device, and reach their handlers in the second switch.
void OvServiceSimCard::DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
        onDeviceRemoved();
        return;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY:
        // The identity is read again and announced with the APN signal although no match ran here,
        // so receivers cannot take that signal as proof of a filled m_MatchedApnList.
        readSimcardInfo();
        m_Bean.EmitSimCardSignal(SIM_APN_AUTO_MATCHED);
        return;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_PIN_VALIDATION_STATE:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_HARDWARE_LOCKED:
        break;
    default:
        OvServiceSimcardInterface::DoCallback(id, deviceName);
        return;
    }
    if (!isPreferredDevice(deviceName))
        return;
    // Read before the handlers, so that a status signal such as the one from onSimReady already
    // finds the new identity in m_Bean.
    readSimcardInfo();
    switch (id) {
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED:
        WriteLog(QStringLiteral("OvServiceSimCard::onDeviceCallbackRaised  KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED"),
                 Ov_LOG_DEBUG);
        onStartupFailed();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN:
        WriteLog(QStringLiteral("OvServiceSimCard::onDeviceCallbackRaised  KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN"),
                 Ov_LOG_DEBUG);
        onWaitingPin();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_PIN_VALIDATION_STATE: onPinValidationState(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK: onWaitingPuk(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET: onWaitingLockNet(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY:
        WriteLog(QStringLiteral("OvServiceSimCard::onDeviceCallbackRaised  KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY"),
                 Ov_LOG_DEBUG);
        onSimReady();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_HARDWARE_LOCKED:
        if (GetPreferedDevice()) {
            m_Bean.m_SimStartState = 4;
            m_Bean.EmitSignalStatusChanged();
        }
        break;
    default:
        break;
    }
}

// Copies the SIM's identity into m_Bean without signalling; that is left to the caller. Without a
// SIM functor the earlier values stay.
void OvServiceSimCard::readSimcardInfo()
{
    const DevicePtr device = GetPreferedDevice();
    ISimSetting *sim = simFunctor(device.get());
    if (!sim)
        return;
    const SimcardInfo info = sim->GetSimcardInfo();
    m_Bean.m_Imsi = QString::fromStdWString(info.m_Imsi);
    // Numbers are compared as phone numbers of the SIM's country.
    OvPhoneNumberMatch::setHomeFromImsi(m_Bean.m_Imsi);
    m_Bean.m_Iccid = QString::fromStdWString(info.m_Iccid);
    m_Bean.m_Spn = QString::fromStdWString(info.m_Spn);
    // The phone number comes from the data card's information, not the SIM's; without a card
    // functor the earlier number stays.
    if (ICardSetting *card = cardFunctor(device.get()))
        m_Bean.m_PhoneNumber = QString::fromStdWString(card->GetDatacardInfo().m_Wcdma.m_VoiceNumber);
}

// The previous start state is the only memory of an earlier prompt, so it must be tested before it
// is set to 1. Example: the first prompt finds another state and leaves m_IsPinWrong as it is; the
// second finds 1 and sets it.
void OvServiceSimCard::onWaitingPin()
{
    const DevicePtr device = GetPreferedDevice();
    ISimSetting *sim = simFunctor(device.get());
    if (!sim)
        return;
    sim->GetPinPukLeftTimes(m_Bean.m_PinLeftTimes, m_Bean.m_PukLeftTimes);
    if (m_Bean.m_SimStartState == 1)
        m_Bean.m_IsPinWrong = true;  // the PIN is asked for again: the last one was wrong
    m_Bean.m_SimStartState = 1;
    m_Bean.m_PinStatus = 4;
    m_Bean.m_SimStartStep = 1;
    m_Bean.m_IsPinLockEnabled = true;  // a SIM asks for its PIN only with the lock on
    m_Bean.EmitSignalStatusChanged();
}

void OvServiceSimCard::onPinValidationState()
{
    const DevicePtr device = GetPreferedDevice();
    if (!device)
        return;
    m_Bean.m_IsPinAutoValid = device->GetPinValidation();
    WriteLog(QStringLiteral("OvServiceSimCard::onDeviceCallback_GetPinState   m_IsPinAutoValid=%1")
                 .arg(m_Bean.m_IsPinAutoValid ? 1 : 0),
             Ov_LOG_DEBUG);
    // Announced by its own signal, since the start-up state has not changed.
    m_Bean.EmitSimCardSignal(SIM_PIN_AUTO_VALID_STATE_CHANGED);
}

void OvServiceSimCard::onWaitingPuk()
{
    const DevicePtr device = GetPreferedDevice();
    ISimSetting *sim = simFunctor(device.get());
    if (!sim)
        return;
    sim->GetPinPukLeftTimes(m_Bean.m_PinLeftTimes, m_Bean.m_PukLeftTimes);
    // The previous state tells which code failed. Coming from 1, the PIN was refused; coming from
    // 2, the PUK was, and the PIN flag is cleared so that only one error shows. A SIM that asks
    // for its PUK straight away matches neither branch and leaves both flags alone.
    if (m_Bean.m_SimStartState == 1) {
        m_Bean.m_IsPinWrong = true;
    } else if (m_Bean.m_SimStartState == 2) {
        m_Bean.m_IsPinWrong = false;
        m_Bean.m_IsPukWrong = true;
    }
    m_Bean.m_PinStatus = 5;
    m_Bean.m_SimStartState = 2;
    m_Bean.m_SimStartStep = 2;
    m_Bean.m_IsPinLockEnabled = true;
    m_Bean.EmitSignalStatusChanged();
}

void OvServiceSimCard::onWaitingLockNet()
{
    if (!GetPreferedDevice())
        return;
    // The attempts left come with the modem's answer (a second status signal).
    requestLockNetLeftTimes();
    // State 3 from an earlier prompt means the last unlock code was refused; the test has to come
    // before the state is set again below.
    if (m_Bean.m_SimStartState == 3)
        m_Bean.m_IsLockNetCodeWrong = true;
    m_Bean.m_SimStartState = 3;
    m_Bean.m_SimStartStep = 3;
    if (auto *netCard = dynamic_cast<OvServiceNetcardInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceNetCard)))
        netCard->processInfoForLockNetImeiShown();
    m_Bean.EmitSignalStatusChanged();
}

// A ready SIM proves earlier codes right, so all three error flags are cleared. The PIN lock state
// is read synchronously, which puts it into m_Bean before the status signal at the end.
void OvServiceSimCard::onSimReady()
{
    m_Bean.m_SimStartState = 5;
    m_Bean.m_PinStatus = 1;
    m_Bean.m_IsPinWrong = false;
    m_Bean.m_IsPukWrong = false;
    m_Bean.m_IsLockNetCodeWrong = false;
    m_Bean.m_SimStartStep = 5;
    processCheckPinLockStatus();
    if (OvConfig::isOn(OvConfigKey::GlobalMatchApn)) {
        // Has to be set before the match is requested: the match reports roaming only while this
        // is pending, and the first report clears it.
        m_IsRoamReportPending = true;
        processAutoMatchApn(false);
    }
    m_Bean.EmitSignalStatusChanged();
}

// The step is evaluated before ClearStatus and the lock flag written after it, so that clearing
// cannot affect either.
void OvServiceSimCard::onStartupFailed()
{
    // A start-up that ended at the PIN or PUK (the user declined it) leaves a SIM
    // whose PIN lock is on; the security page shows so.
    const bool waitedForCode = m_Bean.m_SimStartStep == 1 || m_Bean.m_SimStartStep == 2;
    m_Bean.ClearStatus();
    m_Bean.m_IsPinLockEnabled = waitedForCode;
    m_Bean.EmitSignalStatusChanged();
}

void OvServiceSimCard::onDeviceRemoved()
{
    stopOtaCheck();
    m_Bean.ClearStatus();
    // Step 0 keeps a later failed start-up from being taken for one that ended at the PIN (1) or
    // PUK (2) prompt.
    m_Bean.m_SimStartStep = 0;
    m_Bean.EmitSignalStatusChanged();
}

// ---------------------------------------------------------------- codes

bool OvServiceSimCard::processInputPinPassword(QString pin)
{
    OV_SERVICE_TRACE;
    // True means only that a device took the code. Whether it was right shows in the next start-up
    // event: ready, the PIN prompt again, or the PUK prompt.
    return withDevice("UnlockPin", [&](IAbstractDevice &device) {
        const OvSecretCode code(pin);
        device.UserInputPin(code.get());
        return true;
    });
}

bool OvServiceSimCard::processInputPinWithAutoValid(QString pin, bool autoValid)
{
    OV_SERVICE_TRACE;
    return withDevice("UnlockPinWithAutoValid", [&](IAbstractDevice &device) {
        const OvSecretCode code(pin);
        device.UserSlectPinValidation(code.get(), autoValid);
        return true;
    });
}

// The parameters arrive as new PIN, then PUK, while the device call takes the PUK first. Both are
// strings, so a mix-up would compile.
bool OvServiceSimCard::processInputPukPassword(QString newPin, QString puk)
{
    OV_SERVICE_TRACE;
    return withDevice("UnlockPuk", [&](IAbstractDevice &device) {
        const OvSecretCode pukCode(puk);
        const OvSecretCode pinCode(newPin);
        device.UserInputPuk(pukCode.get(), pinCode.get());
        return true;
    });
}

// As with the PIN, true says only that the code was passed on; a refused one shows when
// onWaitingLockNet runs again in state 3.
bool OvServiceSimCard::processInputpwdLocknetSoft(QString code)
{
    OV_SERVICE_TRACE;
    return withDevice("UnlockNet", [&](IAbstractDevice &device) {
        const OvSecretCode secret(code);
        device.UserInputLockNet(secret.get());
        return true;
    });
}

bool OvServiceSimCard::processInputpwdLocknetHard()
{
    OV_SERVICE_TRACE;
    OV_WRITE_NOT_IMPLEMENT(QStringLiteral("processInputpwdLocknetHard"));
    return false;
}

namespace {

// What a PIN management request reads back on the worker for the GUI thread.
struct SimOperationOutcome {
    // These defaults stand until the worker has read the SIM; the answer copies them into m_Bean
    // only if the device was available.
    int pinLeft = -1;
    int pukLeft = -1;
    bool pinLockEnabled = false;
};

} // namespace

// Runs one PIN management operation at a time on the worker. The shared outcome carries the
// counters and the lock state from the work to the answer, which updates m_Bean and then reports
// the operation. False if another operation runs or the request could not be sent; no finished
// signal follows then.
template <class Op>
bool OvServiceSimCard::sendSimOperation(const char *name, int operation, Op op)
{
    if (m_Bean.m_IsOperationBusy) {
        WriteLog(QStringLiteral("OvServiceSimCard::%1   another request runs").arg(QLatin1String(name)), Ov_LOG_WARNING);
        return false;
    }
    auto outcome = std::make_shared<SimOperationOutcome>();
    const bool sent = SendRequest(
        name,
        [op, outcome](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetSimSettingFunctor, [&](ISimSetting &sim) {
                // The operation's own result is what gets reported; the two reads after it cannot
                // change it.
                const int result = op(sim);
                // Cached after the exchange: no further modem traffic.
                sim.GetPinPukLeftTimes(outcome->pinLeft, outcome->pukLeft);
                sim.CheckPinLockEnabled(outcome->pinLockEnabled);
                return result;
            });
        },
        [this, operation, outcome](int result) {
            // Cleared before the finished signal, so that a slot may start the next operation
            // straight away.
            m_Bean.m_IsOperationBusy = false;
            // A refused code updates the counters too, because it costs an attempt: with 3 left, a
            // wrong PIN brings 2 into m_Bean. Without a device the outcome holds only its
            // defaults, and the old values are better.
            if (result != KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE) {
                m_Bean.m_PinLeftTimes = outcome->pinLeft;
                m_Bean.m_PukLeftTimes = outcome->pukLeft;
                m_Bean.m_IsPinLockEnabled = outcome->pinLockEnabled;
            }
            WriteLog(QStringLiteral("OvServiceSimCard   request %1 answered %2").arg(operation).arg(result), Ov_LOG_DEBUG);
            emit m_Bean.signalSimOperationFinished(operation, result == KIV_RAX_ERROR_SUCCESS);
        });
    // Relies on the answer arriving after SendRequest has returned; an answer inside the call
    // would clear the flag first and this line would leave it set. A request that was not sent
    // leaves the flag off.
    m_Bean.m_IsOperationBusy = sent;
    return sent;
}

// The general request: unlike sendSimOperation it has no busy flag, so several may be under way.
// The work fills the answer on the worker and take, which may be empty, stores it. A negative
// operation number suppresses the finished signal.
bool OvServiceSimCard::sendSimRequest(const char *name, int operation, SimWork work, SimTake take)
{
    return SendRequestWithAnswer<SimAnswer>(
        name,
        [work = std::move(work)](IAbstractDevice &device, SimAnswer &answer) {
            ISimSetting *sim = FunctorOf(&device, &IFunctorManager::GetSimSettingFunctor);
            return sim ? work(*sim, answer) : int(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
        },
        [this, operation, take = std::move(take)](int result, const SimAnswer &answer) {
            const bool ok = result == KIV_RAX_ERROR_SUCCESS;
            // Runs before the finished signal, so that its receivers read the updated m_Bean.
            if (take)
                take(ok, answer);
            if (operation >= 0)
                emit m_Bean.signalSimOperationFinished(operation, ok);
        });
}

bool OvServiceSimCard::processSetPuk(QString newPin, QString puk)
{
    OV_SERVICE_TRACE;
    // The pair holds the PUK first and the new PIN second, the reverse of the parameters. It is
    // shared because the codes cannot be copied while the request can.
    const auto codes = std::make_shared<const OvSecretCodePair>(puk, newPin);
    return sendSimOperation("SetPuk", SIM_OPERATION_SET_PUK,
                            [codes](ISimSetting &sim) { return sim.SetPuk(codes->first.get(), codes->second.get()); });
}

// The lock flag in m_Bean comes from reading the SIM back afterwards, not from enable, so a
// refused request does not show the wished-for state.
bool OvServiceSimCard::processEnablePin(bool enable, QString pin)
{
    OV_SERVICE_TRACE;
    const auto code = std::make_shared<const OvSecretCode>(pin);
    return sendSimOperation("EnablePin", SIM_OPERATION_ENABLE_PIN,
                            [code, enable](ISimSetting &sim) { return sim.EnablePin(enable, code->get()); });
}

bool OvServiceSimCard::processChangePin(QString oldPin, QString newPin)
{
    OV_SERVICE_TRACE;
    const auto codes = std::make_shared<const OvSecretCodePair>(oldPin, newPin);
    return sendSimOperation("ChangePin", SIM_OPERATION_CHANGE_PIN, [codes](ISimSetting &sim) {
        return sim.ChangePin(codes->first.get(), codes->second.get());
    });
}

// Asks directly under m_Mutex instead of queuing; a failed read keeps the previous flag.
bool OvServiceSimCard::processCheckPinLockStatus()
{
    OV_SERVICE_TRACE;
    return withSim("CheckPinLockStatus", [&](ISimSetting &sim) {
        bool enabled = false;
        if (sim.CheckPinLockEnabled(enabled) != 0)
            return false;
        m_Bean.m_IsPinLockEnabled = enabled;
        return true;
    });
}

bool OvServiceSimCard::processCheckPinPukLeftTimes()
{
    OV_SERVICE_TRACE;
    return withSim("CheckPinPukLeftTimes", [&](ISimSetting &sim) {
        return sim.GetPinPukLeftTimes(m_Bean.m_PinLeftTimes, m_Bean.m_PukLeftTimes) == 0;
    });
}

// The count is stored without a status signal; the caller learns of it through the finished
// signal. requestLockNetLeftTimes is the variant that also announces a changed status.
bool OvServiceSimCard::processCheckLockNetLeftTimes()
{
    OV_SERVICE_TRACE;
    return sendSimRequest(
        "CheckLockNetLeftTimes", SIM_OPERATION_LOCK_NET_LEFT_TIMES,
        [](ISimSetting &sim, SimAnswer &answer) { return sim.GetNetLockLeftTimes(answer.first); },
        [this](bool ok, const SimAnswer &answer) {
            if (ok)
                m_Bean.m_LockNetLeftTimes = answer.first;
        });
}

void OvServiceSimCard::requestLockNetLeftTimes()
{
    sendSimRequest(
        "LockNetLeftTimes", SIM_OPERATION_LOCK_NET_LEFT_TIMES,
        [](ISimSetting &sim, SimAnswer &answer) { return sim.GetNetLockLeftTimes(answer.first); },
        [this](bool ok, const SimAnswer &answer) {
            // An unchanged count needs no second status signal after the one from
            // onWaitingLockNet.
            if (!ok || answer.first == m_Bean.m_LockNetLeftTimes)
                return;
            m_Bean.m_LockNetLeftTimes = answer.first;
            m_Bean.EmitSignalStatusChanged();
        });
}

bool OvServiceSimCard::processSetPinAutoValid(bool enable)
{
    OV_SERVICE_TRACE;
    return sendSimRequest(
        "SetPinAutoValid", SIM_OPERATION_SET_PIN_AUTO_VALID,
        [enable](ISimSetting &sim, SimAnswer &) { return sim.SetZVPINState(enable); },
        [this, enable](bool ok, const SimAnswer &) {
            // The flag follows the modem's consent: a refused change keeps the old value and
            // announces nothing but the failed operation.
            if (!ok)
                return;
            m_Bean.m_IsPinAutoValid = enable;
            m_Bean.EmitSimCardSignal(SIM_PIN_AUTO_VALID_STATE_CHANGED);
        });
}

bool OvServiceSimCard::processGetPinAutoValid()
{
    OV_SERVICE_TRACE;
    return sendSimRequest(
        "GetPinAutoValid", SIM_OPERATION_GET_PIN_AUTO_VALID,
        [](ISimSetting &sim, SimAnswer &answer) { return sim.GetZVPINState(answer.first, answer.second); },
        [this](bool ok, const SimAnswer &answer) {
            // Any value but 0 counts as on; the second number of the answer is not used.
            if (ok)
                m_Bean.m_IsPinAutoValid = answer.first != 0;
        });
}

bool OvServiceSimCard::processSetPinPwdToDev(QString pin)
{
    OV_SERVICE_TRACE;
    // Held by a shared pointer so that the code is wiped when the last copy of the request goes;
    // the log line prints only asterisks in its place.
    const auto code = std::make_shared<const OvSecretCode>(pin);
    return sendSimRequest(
        "SetPinPwdToDev", SIM_OPERATION_STORE_PIN_IN_DEVICE,
        [code](ISimSetting &sim, SimAnswer &) { return sim.SetZPSWDCode(code->get()); },
        [this](bool ok, const SimAnswer &) {
            WriteLog(QStringLiteral("OvServiceSimCard::SetPinPwdToDev   zpswd=*** %1").arg(ok ? 1 : 0), Ov_LOG_DEBUG);
            if (ok)
                m_Bean.m_HasPinCodeInDevice = true;
        });
}

bool OvServiceSimCard::processGetPinPwdFromDev()
{
    OV_SERVICE_TRACE;
    // The code itself is never read back; only whether there is a device.
    return withDevice("GetPinPwdFromDev", [](IAbstractDevice &) { return true; });
}

// ---------------------------------------------------------------- OTA check

bool OvServiceSimCard::processStartCheckOtaThread()
{
    OV_SERVICE_TRACE;
    const DevicePtr device = GetPreferedDevice();
    if (!device)
        return false;
    // A start while checking begins a new chain; the old one's queued pass does nothing.
    const quint64 chain = m_Ota->chain.fetch_add(1) + 1;
    const bool queued = queueOtaPass(m_Ota, device.get(), chain);
    m_Ota->checking.store(queued);
    return queued;
}

bool OvServiceSimCard::processCheckSimOtaStatus()
{
    OV_SERVICE_TRACE;
    // A single look outside the chain: -1 keeps it from raising a finished signal, and a finding
    // goes straight to onDownloadModeOn whether or not the periodic check runs.
    return sendSimRequest(
        "CheckSimOtaStatus", -1, [](ISimSetting &sim, SimAnswer &answer) { return sim.GetSMSPPDownloadMode(&answer.first); },
        [this](bool ok, const SimAnswer &answer) {
            if (ok && answer.first == 1)
                onDownloadModeOn();
        });
}

void OvServiceSimCard::onDownloadModeOnFromCheck()
{
    // A finding that arrives after the check was stopped (the device went) is old.
    if (m_Ota->checking.load())
        onDownloadModeOn();
}

// Announces the mode, switches it off and restarts the device. The restart follows whatever the
// modem answers, and at once if the request could not be sent, so either way it is posted once.
void OvServiceSimCard::onDownloadModeOn()
{
    m_Bean.EmitSimCardSignal(SIM_SPPD_MODE_CHANGED);
    // The mode is switched off on the worker; the device restarts after the answer.
    const bool sent = sendSimRequest(
        "SetSMSPPDownloadMode", -1, [](ISimSetting &sim, SimAnswer &) { return sim.SetSMSPPDownloadMode(0); },
        [this](bool, const SimAnswer &) { postDeviceRestartEvent(); });
    if (!sent)
        postDeviceRestartEvent();
}

void OvServiceSimCard::postDeviceRestartEvent()
{
    const DevicePtr device = GetPreferedDevice();
    if (!device)
        return;
    // Copied because both events below need the name.
    const std::wstring name = device->GetDeviceName();
    OvCallbackEvent removed(QEvent::Type(OvEventType::ServiceCallback), KIV_RAX_CALLBACK_CONTROLLER_REMOVED, name);
    // The removal is sent and may live on the stack; the insertion is posted, so it must be on the
    // heap, where Qt deletes it after delivery. This order lets the removal be handled before the
    // device is announced as new.
    OvServiceManager::GetInstance()->sendEvent(&removed);
    QCoreApplication::postEvent(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain),
                                new OvCallbackEvent(QEvent::Type(OvEventType::ServiceCallback),
                                                    KIV_RAX_CALLBACK_CONTROLLER_INSERTED, name));
}

// ---------------------------------------------------------------- APN match

bool OvServiceSimCard::processAutoMatchApn(bool force)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // Only notes the request, so true says nothing about a match. A second call before the match
    // starts replaces the force flag of the first.
    m_IsMatchApnRequested = true;
    m_IsMatchApnForced = force;
    // The home network may be known already: the network's passes reach this service
    // only when something changed.
    QMetaObject::invokeMethod(this, &OvServiceSimCard::slotNetworkInfoChanged, Qt::QueuedConnection);
    return true;
}

void OvServiceSimCard::slotNetworkInfoChanged()
{
    // The network service signals on its own schedule; without an open request its updates are
    // ignored.
    if (!m_IsMatchApnRequested)
        return;
    const auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    m_HomeCode = network->m_HomePlmnCode;
    if (m_HomeCode.isEmpty())
        return;  // tried again at the next update
    doAutoMatchApn(m_IsMatchApnForced);
    // The request counts as done once it is passed on, whatever the SIM answers; another match
    // needs a new processAutoMatchApn.
    m_IsMatchApnRequested = false;
}

bool OvServiceSimCard::doAutoMatchApn(bool force)
{
    // The SIM's identity is read again on the worker; the match follows its answer.
    const bool sent = SendRequestWithAnswer<SimcardInfo>(
        "RefreshSimCardInfo",
        [](IAbstractDevice &device, SimcardInfo &info) {
            ISimSetting *sim = FunctorOf(&device, &IFunctorManager::GetSimSettingFunctor);
            if (!sim)
                return int(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
            const int result = sim->RefreshSimCardInfo();
            // The identity is handed over only after a successful refresh, so the match never
            // works with a half-read SIM.
            if (result == 0)
                info = sim->GetSimcardInfo();
            return result;
        },
        [this, force](int result, const SimcardInfo &info) {
            if (result != 0) {
                WriteLog(QStringLiteral("OvServiceSimCard::processAutoMatchApn  SIM information not refreshed"),
                         Ov_LOG_WARNING);
                return;
            }
            matchApnFor(info, force);
        });
    if (!sent)
        WriteLog(QStringLiteral("OvServiceSimCard::processAutoMatchApn  no device"), Ov_LOG_WARNING);
    return sent;
}

bool OvServiceSimCard::matchApnFor(const SimcardInfo &info, bool force)
{
    const QString code = m_HomeCode;
    // isNeedMatchApn has to stay the first operand: it also stores the network code and may report
    // roaming, which must happen for a forced match too.
    if (!isNeedMatchApn(info) && !force) {
        WriteLog(QStringLiteral("OvServiceSimCard::processAutoMatchApn  !isNeedMatchApn"), Ov_LOG_WARNING);
        return false;
    }
    m_Bean.m_MatchedApnList = OvFunctionConfig(QStringLiteral("OvGlobalApn.xml")).autoMatchApn(code);
    return noteMatchApnResult(code);
}

// Compares network codes, not SIMs: exchanging a card for another of the same network asks for no
// new match. The old code is read before the new one is written. Example: "99904" stored and
// "99901" now present stores "99901" and goes on to the flag.
bool OvServiceSimCard::isNeedMatchApn(const SimcardInfo &info)
{
    const QString code = m_HomeCode;
    const QString old = OvConfig::text(kOldMccmnc);
    OvConfig::write(kOldMccmnc, code);
    if (code == old)
        return false;  // the same SIM as last time
    return !OvConfig::isOn(kCorvaneMatchApnFlag) || isCorvaneMatchApn(info);
}

bool OvServiceSimCard::isCorvaneMatchApn(const SimcardInfo &info)
{
    // SIMs of other operators are always matched and report no roaming here.
    if (QString::fromStdWString(info.m_Imsi).left(5) != kCorvaneHomeCode)
        return true;
    // Compares the fifth and sixth digits of the card number with the end of the home code, "01"
    // from "99901". A card number with 01 there is at home and gets matched; with 02 there it is
    // reported as roaming and needs force for a match.
    if (QString::fromStdWString(info.m_Iccid).mid(4, 2) == kCorvaneHomeCode.right(2)) {
        setRoamingState(false);
        return true;
    }
    setRoamingState(true);
    return false;
}

// An empty result leads to the fallback: roaming is judged by the network code, then the
// configured default profile may be read. False means that no profile matched, even if that
// fallback supplied one.
bool OvServiceSimCard::noteMatchApnResult(const QString &code)
{
    if (!m_Bean.m_MatchedApnList.isEmpty()) {
        m_Bean.EmitSimCardSignal(SIM_APN_AUTO_MATCHED);
        return true;
    }
    setCorvaneRoamingStatus(OvConfig::isOn(kCorvaneMatchApnFlag), code);
    readApnFromConfigFile();
    return false;
}

void OvServiceSimCard::readApnFromConfigFile()
{
    if (!OvConfig::isOn(kReadApnAfterGlobalMatchFailed))
        return;
    if (auto *connect = dynamic_cast<OvServiceRasInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect)))
        connect->readDefaultApn();
    m_Bean.EmitSimCardSignal(SIM_APN_AUTO_MATCHED);
    // Switched off after the first use, so later failed matches no longer read the default. This
    // also happens when the connection service is not there.
    OvConfig::writeSwitch(kReadApnAfterGlobalMatchFailed, false);
}

// Reports roaming once per SIM start: only the first call after onSimReady set the pending flag
// has an effect.
void OvServiceSimCard::setRoamingState(bool roaming)
{
    if (!m_IsRoamReportPending)
        return;
    m_IsRoamReportPending = false;
    m_Bean.m_IsRoaming = roaming;
    m_Bean.EmitSignalStatusChanged();
}

// Shares the pending flag with setRoamingState, so a report already made by isCorvaneMatchApn is
// not overwritten. Example: code "99902" is in the partner list and gives roaming, "99901" is not
// and gives none.
void OvServiceSimCard::setCorvaneRoamingStatus(bool flag, const QString &code)
{
    if (!flag || !m_IsRoamReportPending)
        return;
    m_IsRoamReportPending = false;
    m_Bean.m_IsRoaming = kCorvanePartnerCodes.contains(code);
    m_Bean.EmitSignalStatusChanged();
}
