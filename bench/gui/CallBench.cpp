// Calls in the real program, in this process: the main window, its call page and the
// voice service over the real SDK libraries and the simulated modem with a voice port
// (sound through ALSA's file plugin), offscreen, 1,000 PC contacts.
//  - BM_RingToCallerShown: from the modem's RING to the caller's name on the dial pad,
//    beside a bare Qt label that shows the caller's number straight from the SDK's own
//    call callback (the SDK's call state and incoming number read on the SDK's thread,
//    handed to the GUI thread), both timed from the same ring.
//  - BM_StallDuringACall: the longest GUI-thread stall while a call rings, is answered,
//    carries sound both ways for 5 s and is ended by the far end.
//  - BM_StallDuringCallNotices: the same during a burst of call notices: 50 calls
//    ringing and given up at once (RING, +CLIP and STOPRING each).
#include "FormMain/OvFormMain.h"
#include "GuiProgram.h"
#include "Interface/ISdkController.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvServiceVoice.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "SdkApi/SdkApiTables.h"
#include "modemsim/CallState.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>
#include <functional>

namespace {

using namespace pembench;

constexpr char kCaller[] = "+4917012345";

OvServiceVoice *voiceService()
{
    return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}
OvServiceVoiceBeanForUiRead *voiceBean()
{
    return static_cast<OvServiceVoiceBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceVoice));
}

// A minimal Qt reader of the SDK's call callback: on each call event it asks the SDK
// for the call state and, for a ringing call, the caller's number, and shows it on a
// label through the GUI thread's event queue.
class BareCallerLabel : public IRaxCallBack {
public:
    BareCallerLabel() { m_Label.setObjectName(QStringLiteral("bareCaller")); }
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring) override
    {
        if (id != KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK || !qSdkApi.KV_GetCallState ||
            !qSdkApi.KV_GetIncomingNumber)
            return;
        s32 state = 0;
        char number[37] = {};
        if (qSdkApi.KV_GetCallState(&state) != 0 || state != 2 || qSdkApi.KV_GetIncomingNumber(36, number) != 0 ||
            !number[0])
            return;
        const QString text = QString::fromLatin1(number);
        QMetaObject::invokeMethod(
            &m_Label,
            [this, text] {
                m_Label.setText(text);
                if (m_Shown)
                    m_Shown(text);
            },
            Qt::QueuedConnection);
    }
    QLabel m_Label;
    std::function<void(const QString &)> m_Shown;  // on the GUI thread, after the text is set
};

// The program set up for calls: contacts, the microphone file, the call page built.
bool callsReady()
{
    static const bool ready = [] {
        if (!program().ok) {
            std::fprintf(stderr, "the program did not start against the simulated modem\n");
            return false;
        }
        OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
        for (int i = 0; i < 1000; ++i) {
            OvContactRecord contact;
            contact.setContactName(i == 500 ? QStringLiteral("Ann Caller") : QStringLiteral("Contact %1").arg(i));
            contact.setPhoneNumber(i == 500 ? QString::fromLatin1(kCaller)
                                            : QStringLiteral("+49152%1").arg(i, 8, 10, QLatin1Char('0')));
            contact.setLocation(1);
            contacts.InsertItem(contact);
        }
        if (!runUntil([] { return voiceBean()->m_VoiceAbility == CallAbilityAny; }, 60000)) {
            std::fprintf(stderr, "calls never became possible (ability %d)\n", int(voiceBean()->m_VoiceAbility));
            return false;
        }
        if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main)))
            main->slotVoiceButtonClicked();
        return OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Call) != nullptr;
    }();
    return ready;
}

QLineEdit *padField()
{
    OvFormBase *pad = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Call);
    return pad ? pad->findChild<QLineEdit *>(QStringLiteral("lineEditInput")) : nullptr;
}

bool idle() { return runUntil([] { return voiceBean()->m_CallState == 0; }, 20000); }

void BM_RingToCallerShown(benchmark::State &state)
{
    QLineEdit *field = callsReady() ? padField() : nullptr;
    if (!field) {
        state.SkipWithError("the program did not start or calls never became possible");
        return;
    }
    BareCallerLabel bare;
    ISdkController::GetController()->AddCallBack(KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK, &bare);
    double padTotal = 0, bareTotal = 0, worstRatio = 0;
    int rings = 0;
    for (auto _ : state) {
        bare.m_Label.clear();
        qint64 padNs = -1, bareNs = -1;
        QElapsedTimer clock;
        const auto a = QObject::connect(field, &QLineEdit::textChanged, [&](const QString &text) {
            if (padNs < 0 && text == QLatin1String("Ann Caller"))
                padNs = clock.nsecsElapsed();
        });
        bare.m_Shown = [&](const QString &text) {
            if (bareNs < 0 && text == QLatin1String(kCaller))
                bareNs = clock.nsecsElapsed();
        };
        clock.start();
        modemsim::calls::incoming(*program().sim, kCaller);
        const bool shown = runUntil([&] { return padNs >= 0 && bareNs >= 0; }, 20000);
        QObject::disconnect(a);
        bare.m_Shown = nullptr;
        // The caller gives up once the call rings.
        runUntil([] { return voiceBean()->m_CallState == 2; }, 20000);
        modemsim::calls::hungUp(*program().sim);
        if (!shown || !idle()) {
            std::fprintf(stderr, "pad %lld us (field \"%s\"), bare %lld us, call state %d\n", padNs / 1000,
                         qPrintable(field->text()), bareNs / 1000, voiceBean()->m_CallState);
            state.SkipWithError("the caller was not shown, or the call did not end");
            break;
        }
        state.SetIterationTime(padNs / 1e9);
        padTotal += padNs / 1e6;
        bareTotal += bareNs / 1e6;
        worstRatio = std::max(worstRatio, double(padNs) / double(bareNs));
        ++rings;
        runUntil([] { return false; }, 300);
    }
    ISdkController::GetController()->RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK, &bare);
    if (rings > 0) {
        state.counters["pad_ms"] = padTotal / rings;
        state.counters["bare_ms"] = bareTotal / rings;
        state.counters["pad_over_bare"] = padTotal / bareTotal;
        state.counters["worst_ratio"] = worstRatio;
    }
}

void report(benchmark::State &state, const Heartbeat &beat, double seconds)
{
    state.SetIterationTime(seconds);
    state.counters["stall_ms"] = std::max<double>(state.counters["stall_ms"], beat.stallMs());
    state.counters["own_stall_ms"] = std::max<double>(state.counters["own_stall_ms"], beat.ownStallMs());
}

void BM_StallDuringACall(benchmark::State &state)
{
    if (!callsReady()) {
        state.SkipWithError("the program did not start or calls never became possible");
        return;
    }
    for (auto _ : state) {
        const std::string playback = QStringLiteral("vousb-playback.raw").toStdString();
        const qint64 playedBefore = QFileInfo(QString::fromStdString(playback)).size();
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        modemsim::calls::incoming(*program().sim, kCaller);
        bool ok = runUntil([] { return voiceBean()->m_CallState == 2; }, 20000);
        ok = ok && voiceService()->processAcceptVoiceCall();
        ok = ok && runUntil([] { return voiceBean()->m_CallState == 3; }, 20000);
        runUntil([] { return false; }, 5000);
        modemsim::calls::hungUp(*program().sim);
        ok = ok && idle();
        // The end of the call (its call-log row, the count) is part of the call: the
        // heartbeat goes on past it, or a stall there would never be seen.
        runUntil([] { return false; }, 500);
        beat.stop();
        const bool played = QFileInfo(QString::fromStdString(playback)).size() > playedBefore;
        if (!ok || !played) {
            state.SkipWithError("the call did not ring, connect, carry sound and end");
            break;
        }
        report(state, beat, clock.nsecsElapsed() / 1e9);
    }
}

void BM_StallDuringCallNotices(benchmark::State &state)
{
    if (!callsReady()) {
        state.SkipWithError("the program did not start or calls never became possible");
        return;
    }
    for (auto _ : state) {
        const int missedBefore = voiceBean()->m_UnreadMissedCallCount;
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        for (int i = 0; i < 50; ++i) {
            modemsim::calls::incoming(*program().sim, "+4930" + std::to_string(1000 + i));
            modemsim::calls::hungUp(*program().sim);
        }
        runUntil([] { return false; }, 3000);
        idle();
        runUntil([] { return false; }, 500);
        beat.stop();
        report(state, beat, clock.nsecsElapsed() / 1e9);
        state.counters["missed_logged"] = voiceBean()->m_UnreadMissedCallCount - missedBefore;
        voiceService()->processResetUnreadMissedCallCount();
    }
}

BENCHMARK(BM_RingToCallerShown)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringACall)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringCallNotices)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    programProfile() = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[voice]\nframe_ms = 20\n[calls]\nanswer = off\n";
    // The microphone: the file the sound device reads, there before the voice path opens.
    beforeProgramStarts() = [](const QString &root) {
        QFile microphone(root + QStringLiteral("/vousb-capture.raw"));
        if (microphone.open(QIODevice::WriteOnly))
            microphone.write(QByteArray(16 * 1024 * 1024, '\x11'));
    };
    qputenv("ALSA_CONFIG_PATH", PEM_SOURCE_DIR "/tests/sdk/VousbManager/alsa/file-default.conf");
    return runGuiBenchmarks(argc, argv);
}
