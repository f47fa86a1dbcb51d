// The longest stall of the GUI thread of the real program, in this process: the main
// window with its tray icon and connect page built offscreen over the real services,
// the real SDK libraries and the simulated modem. A 1 ms timer on the GUI thread beats
// for (0) the 3 s after the program became usable at its start, and while (a) the
// network is polled, (b) a network scan runs, (c) a burst of 100
// registration and signal notices arrives (also with the diagnostics tables, which
// rebuild on every network change, unwired beside wired), (d) the modem takes 2.5 s over a PIN change,
// (e) a modem that never answers is opened, (f) Exit comes while a 40 s network
// search runs, (g) 100 messages arrive with 5,000 stored and 2,000 contacts and (h) a
// call comes in, is shown, answered and ended (the modem with a voice port, the sound
// through ALSA's file plugin); the figure is the longest gap between two
// beats less the interval, as seen and without the time the thread only waited for a
// processor.
#include "FormMain/OvFormMain.h"
#include "FormMain/OvFormMainUi.h"
#include "OvEvent.h"
#include "OvConfigFile.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvServiceMain.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetwork.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCard.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSetting.h"
#include "OvServiceVoice.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "GuiInProcess.h"
#include "GuiProgram.h"
#include "Core/AdapterTiming.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ISdkController.h"
#include "Interface/ITeleFunctors.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvServiceSms.h"
#include "OvSmsDbAccessor.h"
#include "modemsim/Simulator.h"
#include "modemsim/CallState.h"
#include "modemsim/SmsState.h"
#include "modemsim/State.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

using namespace pembench;

void runFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

OvServiceNetwork *networkService()
{
    return static_cast<OvServiceNetwork *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
}

// The longest stall over the iterations, and the beats of the last one.
void report(benchmark::State &state, const Heartbeat &beat, double seconds)
{
    state.SetIterationTime(seconds);
    const auto keepMax = [&state](const char *name, double value) {
        const auto found = state.counters.find(name);
        const double previous = found == state.counters.end() ? 0.0 : found->second.value;
        state.counters[name] = std::max(previous, value);
    };
    keepMax("stall_ms", beat.stallMs());
    keepMax("own_stall_ms", beat.ownStallMs());
    state.counters["beats"] = static_cast<double>(beat.beats());
}

// (0) The start: from the moment the program is usable (the modem started, the
// network known) for 3 s, while the rest of the start runs (the stores, the SIM book,
// the pages' deferred work). It must run first: the program starts once per process.
void BM_StallAfterStartUp(benchmark::State &state)
{
    static bool ran = false;
    if (ran) {
        state.SkipWithError("the program has started already");
        return;
    }
    ran = true;
    for (auto _ : state) {
        if (!program().ok) {
            state.SkipWithError("the program did not start against the simulated modem");
            return;
        }
        Heartbeat beat;
        beat.start();
        runFor(3000);
        beat.stop();
        report(state, beat, 3.0);
    }
}

// (a) Polling at the program's own interval (2 s) for 12 s: one SDK refresh of 10 s
// included.
void BM_StallWhilePolling(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    for (auto _ : state) {
        Heartbeat beat;
        beat.start();
        runFor(12000);
        beat.stop();
        report(state, beat, 12.0);
    }
}

// (b) A network scan: the modem takes 3 s to answer the operator list.
void BM_StallDuringScan(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    auto *bean = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    program().sim->setDelay("+COPS=?", std::chrono::milliseconds(3000));
    for (auto _ : state) {
        bool finished = false;
        const auto a = QObject::connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkSearchSuccess,
                                        [&] { finished = true; });
        const auto b = QObject::connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkSearchFailed,
                                        [&] { finished = true; });
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        const bool started = networkService()->processSearchNetwork();
        const bool done = started && runUntil([&] { return finished; }, 60000);
        beat.stop();
        QObject::disconnect(a);
        QObject::disconnect(b);
        if (!done) {
            state.SkipWithError("the scan did not finish");
            break;
        }
        report(state, beat, clock.nsecsElapsed() / 1e9);
    }
    program().sim->clearFaults();
}

// (b2) A manual network selection: from the request to the registration's
// announcement, the full refresh after it included.
void BM_StallDuringManualSelection(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    auto *bean = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    bool found = false;
    const auto scanned = QObject::connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkSearchSuccess,
                                          [&] { found = true; });
    const bool searched = networkService()->processSearchNetwork() && runUntil([&] { return found; }, 60000);
    QObject::disconnect(scanned);
    if (!searched || bean->m_SearchResult.size() < 2) {
        state.SkipWithError("no operator list to choose from");
        return;
    }
    const OperatorInfo chosen = bean->m_SearchResult[1];
    for (auto _ : state) {
        bool finished = false;
        const auto a = QObject::connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkRegisterSuccess,
                                        [&] { finished = true; });
        const auto b = QObject::connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkRegisterFailed,
                                        [&] { finished = true; });
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        const bool started = networkService()->processSetNetwork(chosen);
        const bool done = started && runUntil([&] { return finished; }, 60000);
        beat.stop();
        QObject::disconnect(a);
        QObject::disconnect(b);
        if (!done) {
            state.SkipWithError("the selection did not finish");
            break;
        }
        report(state, beat, clock.nsecsElapsed() / 1e9);
    }
    program().sim->clearFaults();
}

OvServiceVoice *voiceService()
{
    return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

OvServiceVoiceBeanForUiRead *voiceBean()
{
    return static_cast<OvServiceVoiceBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceVoice));
}

// The call page shown with the ringing caller's number in its field.
bool callerShown(const char *number)
{
    OvFormBase *page = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Call);
    const auto *field = page ? page->findChild<QLineEdit *>(QStringLiteral("lineEditInput")) : nullptr;
    return field && page->isVisible() && field->isVisible() && field->text() == QLatin1String(number);
}

// (h) An incoming call while the window shows its home page: the modem rings, the voice
// service takes the notice and opens the audio path, the window turns to the call page
// with the caller; the call is answered, carries sound for 1 s and the far end ends
// it. shown_ms: the median time from the ring to the caller shown; first_call_own_ms
// and later_calls_own_ms: the own stall of the first call (the call page is built
// then) and the longest of the calls after it.
void BM_StallDuringIncomingCall(benchmark::State &state)
{
    auto *main = program().ok ? qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main))
                              : nullptr;
    if (!main || !runUntil([] { return voiceBean()->m_VoiceAbility == CallAbilityAny; }, 60000)) {
        state.SkipWithError("the program did not start, or calls never became possible");
        return;
    }
    constexpr char kCaller[] = "+4917012345";
    std::vector<double> shownTimes;
    double laterOwnMs = 0;
    for (auto _ : state) {
        main->slotHomeButtonClicked();
        runFor(200);
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        modemsim::calls::incoming(*program().sim, kCaller);
        bool ok = runUntil([&] { return callerShown(kCaller); }, 20000);
        const double shownMs = clock.nsecsElapsed() / 1e6;
        ok = ok && runUntil([] { return voiceBean()->m_CallState == 2; }, 20000);
        ok = ok && voiceService()->processAcceptVoiceCall();
        ok = ok && runUntil([] { return voiceBean()->m_CallState == 3; }, 20000);
        runFor(1000);
        modemsim::calls::hungUp(*program().sim);
        ok = ok && runUntil([] { return voiceBean()->m_CallState == 0; }, 20000);
        // The end of the call (its call-log row, the count) belongs to it.
        runFor(500);
        beat.stop();
        if (!ok) {
            state.SkipWithError("the call was not shown, answered and ended");
            break;
        }
        report(state, beat, clock.nsecsElapsed() / 1e9);
        if (shownTimes.empty())
            state.counters["first_call_own_ms"] = beat.ownStallMs();
        else
            laterOwnMs = std::max(laterOwnMs, beat.ownStallMs());
        shownTimes.push_back(shownMs);
    }
    if (shownTimes.size() > 1)
        state.counters["later_calls_own_ms"] = laterOwnMs;
    if (!shownTimes.empty()) {
        std::sort(shownTimes.begin(), shownTimes.end());
        state.counters["shown_ms"] = shownTimes[shownTimes.size() / 2];
    }
}

// 100 notices at once: registration changes, network-mode and signal-level notices
// in turn, then 2 s for the program to settle. With announceEach, each notice is
// also announced on the network's read-bean as a changed state, as a poll that found
// a change does (the worst case for everything that follows the network state).
void noticeBurst(benchmark::State &state, bool announceEach = false)
{
    auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    for (auto _ : state) {
        Heartbeat beat;
        beat.start();
        for (int i = 0; i < 100; ++i) {
            switch (i % 3) {
            case 0:
                program().sim->injectUnsolicited(i % 2 ? "+CREG: 1,\"2A3B\",\"01C2D3E4\",2"
                                                       : "+CREG: 5,\"1F1F\",\"00ABCDEF\",2");
                break;
            case 1:
                program().sim->injectUnsolicited(i % 2 ? "+ZPASR: \"UMTS\"" : "+ZPASR: \"HSDPA\"");
                break;
            default:
                program().sim->injectUnsolicited("^HRSSILVL: " + std::to_string(i % 5 + 1));
                break;
            }
            if (announceEach) {
                QCoreApplication::processEvents();
                network->EmitSignalStatusChanged();
            }
        }
        runFor(2000);
        beat.stop();
        report(state, beat, 2.0);
    }
}

// (c) The burst with everything the program wires to the network state.
void BM_StallDuringNoticeBurst(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    noticeBurst(state);
}

OvServiceSystemSetting *settingService()
{
    return static_cast<OvServiceSystemSetting *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

// (c') The same burst with each notice announced as a network change, the diagnostics
// tables rebuilding on every one (argument 1, as the program runs) beside the tables
// unwired from the beans (0), same run.
void BM_StallDuringNoticeBurstDiagnostics(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    OvServiceSystemSetting *settings = settingService();
    const bool wired = state.range(0) != 0;
    if (!wired) {
        for (ServiceModuleId id : {ServiceMain, ServiceNetwork, ServiceSimCard, ServiceNetCard, ServiceConnect, ServiceSms,
                                   ServicePhoneBook, ServiceSystemSetting})
            QObject::disconnect(OvServiceManager::GetReadBean(id), nullptr, settings, nullptr);
    }
    int rebuilt = 0;
    auto *settingsBean = static_cast<OvServiceSystemSettingBeanForUiRead *>(settings->GetBeanForUiRead());
    const auto count = QObject::connect(settingsBean, &OvServiceSystemSettingBeanForUiRead::signalRefreshDiagnosticsTable,
                                        [&rebuilt](DIAGNOSTICS_TABLE_TYPE) { ++rebuilt; });
    noticeBurst(state, true);
    QObject::disconnect(count);
    state.counters["tables_announced"] = rebuilt;
    settings->initDiagnostics();  // wired again, as the program runs
}

OvServiceSimCard *simService()
{
    return static_cast<OvServiceSimCard *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSimCard));
}

// A PIN request through the SIM service, the event loop running until its answer.
bool pinRequest(const std::function<bool()> &send)
{
    auto *bean = static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    bool answered = false, succeeded = false;
    const auto c = QObject::connect(bean, &OvServiceSimCardBeanForUiRead::signalSimOperationFinished,
                                    [&](int, bool ok) { answered = true; succeeded = ok; });
    const bool done = send() && runUntil([&] { return answered; }, 60000);
    QObject::disconnect(c);
    return done && succeeded;
}

// (d) A PIN change the modem answers after 2.5 s (the PIN lock on for it, off after).
void BM_StallDuringSlowPinChange(benchmark::State &state)
{
    if (!program().ok || !pinRequest([] { return simService()->processEnablePin(true, QStringLiteral("1234")); })) {
        state.SkipWithError("the program did not start, or the PIN lock did not come on");
        return;
    }
    // Within the SDK's time-out for +CPWD (a 5 s or 10 s answer is given up as failed).
    program().sim->setDelay("+CPWD", std::chrono::milliseconds(2500));
    QString pin = QStringLiteral("1234");
    for (auto _ : state) {
        const QString next = pin == QLatin1String("1234") ? QStringLiteral("2468") : QStringLiteral("1234");
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        const bool done = pinRequest([&] { return simService()->processChangePin(pin, next); });
        beat.stop();
        if (!done) {
            state.SkipWithError("the PIN change did not succeed");
            break;
        }
        pin = next;
        report(state, beat, clock.nsecsElapsed() / 1e9);
    }
    program().sim->clearFaults();
    pinRequest([&] { return simService()->processEnablePin(false, pin); });
}

OvServiceMain *mainService()
{
    return static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain));
}

// (e) A modem whose port comes back but which never answers: the program opens it
// (probing it with AT) for 8 s on the device's worker while the GUI thread beats;
// then the modem answers again and the program starts it as before.
void BM_StallWhileASilentModemOpens(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    auto *mainBean = static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain));
    auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    for (auto _ : state) {
        program().sim->unplug();
        if (!runUntil([&] { return mainBean->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceStarted; }, 10000)) {
            state.SkipWithError("the removal was not seen");
            break;
        }
        program().sim->setNoAnswer("AT");
        Heartbeat beat;
        beat.start();
        program().sim->replug();
        const bool opening = runUntil([] { return mainService()->isOpeningDevice(); }, 10000);
        runFor(8000);
        beat.stop();
        program().sim->clearFaults();
        if (!opening) {
            state.SkipWithError("the silent modem was not opened");
            break;
        }
        report(state, beat, 8.0);
        if (!runUntil([&] {
                return mainBean->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted && network->m_IsInfoValid;
            }, 120000)) {
            state.SkipWithError("the modem did not start once it answered again");
            program().ok = false;
            break;
        }
    }
}

// (f) Exit while a manual search waits for a modem that takes 40 s over it: the GUI
// thread runs the quit, so the stall is the quit itself (last: it ends the program).
void BM_StallSearchThenExit(benchmark::State &state)
{
    if (!program().ok) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    for (auto _ : state) {
        program().sim->setDelay("+COPS=?", std::chrono::milliseconds(40000));
        if (!networkService()->processSearchNetwork()) {
            state.SkipWithError("the search did not start");
            break;
        }
        runFor(500);
        QElapsedTimer clock;
        clock.start();
        mainService()->processDoQuitProcess();
        const double quitMs = clock.nsecsElapsed() / 1e6;
        program().ok = false;  // quit already
        state.SetIterationTime(quitMs / 1e3);
        state.counters["stall_ms"] = quitMs;  // the GUI thread runs the quit: all of it is stall
    }
}

// (f) 100 messages arriving at once while the store holds 5,000 messages and the
// phonebook 2,000 contacts. Each iteration first lets the adapter alone hand a burst to
// a bare listener (the SMS service unhooked from new messages), then sends a second
// burst to the SMS service, which stores, announces and counts it; the bursts alternate
// so both meet the same load, and each begins with the modem quiet for a while, so both
// find the SDK's port reader in the same state (after AT exchanges it stays off the
// port for up to two parks of 20 ms, and a notice that comes meanwhile waits for it).
// service_over_adapter: the median of the service's times over the median of the
// adapter's; first_ms: the median time from the modem's write to the first hand-over;
// the stall is the longest of the service's bursts.
class BareSmsListener : public IRaxCallBack {
public:
    explicit BareSmsListener(ISmsFunctor &sms) : m_Sms(sms) {}
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring) override
    {
        if (id != KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS)
            return;
        const auto arrived = m_Sms.GetNewSmsMesaage();
        std::lock_guard<std::mutex> hold(m_Lock);
        for (const auto &entry : arrived)
            m_Seen.insert(entry.first);
    }
    std::size_t seen()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Seen.size();
    }

private:
    ISmsFunctor &m_Sms;
    std::mutex m_Lock;
    std::set<unsigned long> m_Seen;
};

// When the adapter first and last announced a new message, on the given clock (beside
// whoever takes the messages).
class HandOverTimes : public IRaxCallBack {
public:
    explicit HandOverTimes(const QElapsedTimer &clock) : m_Clock(clock) {}
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring) override
    {
        if (id != KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS)
            return;
        const qint64 now = m_Clock.nsecsElapsed();
        qint64 none = 0;
        m_FirstNs.compare_exchange_strong(none, now);
        m_LastNs = now;
    }
    double firstSeconds() const { return m_FirstNs / 1e9; }
    double lastSeconds() const { return m_LastNs / 1e9; }

private:
    const QElapsedTimer &m_Clock;
    std::atomic<qint64> m_FirstNs{0};
    std::atomic<qint64> m_LastNs{0};
};

// Long enough for the port reader to listen again after the exchanges of the burst
// before (two parks of 20 ms).
constexpr int kModemQuietMs = 100;

OvServiceSms *smsService()
{
    return static_cast<OvServiceSms *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
}

void fillStore()
{
    OvSmsDbAccessor messages(OvGlobalEnv::GetDBAbsolutePath());
    OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
    messages.transaction();
    for (int i = 0; i < 2000; ++i) {
        OvContactRecord contact;
        contact.setContactName(QStringLiteral("Contact %1").arg(i));
        contact.setPhoneNumber(QStringLiteral("+49152%1").arg(i, 8, 10, QLatin1Char('0')));
        contact.setLocation(1);
        contacts.InsertItem(contact);
    }
    for (int i = 0; i < 5000; ++i) {
        OvSmsRecord row;
        row.setSmsNumber(QStringLiteral("+49152%1").arg(i % 2500, 8, 10, QLatin1Char('0')));
        row.setContent(QStringLiteral("Stored message %1").arg(i));
        row.setSmsTime(QDateTime::currentDateTime().addSecs(-i));
        row.setLocation(LOCATION_PC);
        row.setExtendBoxType(i % 3 ? SMS_EXTEND_READ : SMS_EXTEND_SENT);
        messages.InsertItem(row);
    }
    messages.commit();
}

// The modem receives 100 messages (numbers from `first` on, every other one a contact)
// and announces them in one write.
void smsBurst(int first)
{
    std::string lines;
    program().sim->withState([&](modemsim::ModemState &s) {
        s.sms.store("SM")->capacity = 255;
        for (int i = first; i < first + 100; ++i) {
            char number[24];
            std::snprintf(number, sizeof number, "+49152%08d", i * 2 % 4000);
            for (const std::string &line : s.sms.receive(modemsim::pdu::deliver(number, "Burst " + std::to_string(i))))
                lines += (lines.empty() ? "" : "\r\n") + line;
        }
    });
    program().sim->injectUnsolicited(lines);
}

void BM_StallDuringSmsBurst(benchmark::State &state)
{
    auto *bean = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    const DevicePtr device = program().ok ? smsService()->GetPreferedDevice() : nullptr;
    if (!device || !runUntil([&] { return bean->m_SimSmsLoaded; }, 60000)) {
        state.SkipWithError("the program did not start, or the SMS service is not ready");
        return;
    }
    fillStore();
    ISdkController *controller = ISdkController::GetController();
    int first = 0;
    std::vector<double> adapterTimes, serviceTimes, tails, adapterFirsts, serviceFirsts;
    for (auto _ : state) {
        BareSmsListener bare(*device->GetFunctorMgr()->GetSmsFunctor());
        controller->RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, smsService());
        controller->AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &bare);
        QElapsedTimer clock;
        HandOverTimes adapterHandOver(clock);
        runFor(kModemQuietMs);
        controller->AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &adapterHandOver);
        // The GUI thread beats here too: both bursts meet the same load.
        Heartbeat adapterBeat;
        adapterBeat.start();
        clock.start();
        smsBurst(first);
        const bool handed = runUntil([&] { return bare.seen() == 100; }, 120000);
        const double adapterSeconds = clock.nsecsElapsed() / 1e9;
        adapterBeat.stop();
        controller->RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &adapterHandOver);
        controller->RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &bare);
        controller->AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, smsService());
        program().sim->withState([](modemsim::ModemState &s) { s.sms.store("SM")->messages.clear(); });

        const int before = bean->m_SimInboxCount;
        HandOverTimes handOver(clock);
        runFor(kModemQuietMs);
        controller->AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &handOver);
        Heartbeat beat;
        beat.start();
        clock.restart();
        smsBurst(first + 100);
        const bool counted = runUntil([&] { return bean->m_SimInboxCount >= before + 100; }, 120000);
        const double serviceSeconds = clock.nsecsElapsed() / 1e9;
        controller->RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &handOver);
        beat.stop();
        const bool stored = counted && bean->m_SimInboxCount == before + 100;
        if (!handed || !stored) {
            state.SkipWithError("the burst did not arrive whole");
            break;
        }
        report(state, beat, serviceSeconds);
        adapterTimes.push_back(adapterSeconds);
        serviceTimes.push_back(serviceSeconds);
        // How long the service took after the adapter's last hand-over of this burst.
        tails.push_back((serviceSeconds - handOver.lastSeconds()) * 1e3);
        adapterFirsts.push_back(adapterHandOver.firstSeconds() * 1e3);
        serviceFirsts.push_back(handOver.firstSeconds() * 1e3);
        program().sim->withState([](modemsim::ModemState &s) { s.sms.store("SM")->messages.clear(); });
        first += 200;
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    if (adapterTimes.empty())
        return;
    state.counters["adapter_s"] = median(adapterTimes);
    state.counters["service_s"] = median(serviceTimes);
    state.counters["service_over_adapter"] = median(serviceTimes) / median(adapterTimes);
    state.counters["tail_ms"] = median(tails);
    state.counters["adapter_first_ms"] = median(adapterFirsts);
    state.counters["service_first_ms"] = median(serviceFirsts);
}

BENCHMARK(BM_StallAfterStartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallWhilePolling)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringScan)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringManualSelection)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringIncomingCall)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringNoticeBurst)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringNoticeBurstDiagnostics)->Arg(1)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringSlowPinChange)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallWhileASilentModemOpens)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringSmsBurst)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallSearchThenExit)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The standard modem with a voice port; the sound device plays to and records from
    // files (the microphone's there before the audio path opens).
    pembench::programProfile() = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[voice]\nframe_ms = 20\n[calls]\nanswer = off\n";
    pembench::beforeProgramStarts() = [](const QString &root) {
        QFile microphone(root + QStringLiteral("/vousb-capture.raw"));
        if (microphone.open(QIODevice::WriteOnly))
            microphone.write(QByteArray(16 * 1024 * 1024, '\x11'));
    };
    qputenv("ALSA_CONFIG_PATH", PEM_SOURCE_DIR "/tests/sdk/VousbManager/alsa/file-default.conf");
    return pembench::runGuiBenchmarks(argc, argv);
}
