// Pasting a text that is too long into the compose form of the real program (real SMS
// service, codec of the SDK libraries of this build, simulated modem): 3,600
// characters that need 24 parts where 15 are allowed. BM_PasteIntoCompose pastes into
// the form and reports the longest stall of the GUI thread (a 1 ms heartbeat);
// BM_OneCharacterAtATime measures the same text by dropping one character per
// measurement, the rule the form's cut must match, in the same run. Both fail the run
// when the form keeps anything else than that rule gives.
#include "FormSms/OvFormNewSmsBox.h"
#include "FormSms/OvSmsTextLimit.h"
#include "GuiProgram.h"
#include "OvFormMessageBox.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvTopFormManager.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>

namespace {

using namespace pembench;

OvServiceSmsInterface *smsService()
{
    return qobject_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
}

// 3,600 characters of the 7-bit alphabet: 24 parts of 153.
const QString &pastedText()
{
    static const QString text = [] {
        const QString sentence = QStringLiteral("Meet me at the station at eight, bring the tickets and a map. ");
        QString t;
        while (t.size() < 3600)
            t += sentence;
        return t.left(3600);
    }();
    return text;
}

bool ready()
{
    if (!program().ok)
        return false;
    auto *bean = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    return runUntil([bean] { return bean->m_SmsReady; }, 60000);
}

// The rule: at most 3,522 characters, then drop the last one while it does not fit.
QString oneAtATime(OvServiceSmsInterface &sms, int *measurements)
{
    QString text = OvSmsTextLimit::firstCodePoints(pastedText(), OvSmsTextLimit::kMaxCodePoints);
    ++*measurements;
    while (!text.isEmpty() && !sms.getSmsEncodeInfo(text)) {
        text = OvSmsTextLimit::withoutLastCodePoint(text);
        ++*measurements;
    }
    return text;
}

const QString &expected()
{
    static const QString text = [] {
        int n = 0;
        return oneAtATime(*smsService(), &n);
    }();
    return text;
}

void BM_OneCharacterAtATime(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    int measurements = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QString kept = oneAtATime(*smsService(), &measurements);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (kept != expected())
            state.SkipWithError("the rule kept another text");
    }
    state.counters["measurements"] = double(measurements) / double(state.iterations());
    state.counters["kept_chars"] = double(expected().size());
}

void BM_PasteIntoCompose(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto *compose = qobject_cast<OvFormNewSmsBox *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::NewSmsBox));
    compose->initFormUi();
    auto *edit = compose->findChild<QTextEdit *>(QStringLiteral("textEditSmsContent"));
    double longestStall = 0;
    for (auto _ : state) {
        edit->clear();
        OvFormMessageBox::EndModel();
        Heartbeat beat;
        beat.start();
        runUntil([&] { return beat.beats() > 20; }, 2000);
        QElapsedTimer clock;
        qint64 pasteNs = 0;
        QTimer::singleShot(0, [&] {
            clock.start();
            edit->insertPlainText(pastedText());
            pasteNs = clock.nsecsElapsed();
        });
        const qint64 before = beat.beats();
        runUntil([&] { return pasteNs > 0 && beat.beats() > before + 20; }, 10000);
        beat.stop();
        state.SetIterationTime(pasteNs / 1e9);
        longestStall = std::max(longestStall, beat.ownStallMs());
        if (edit->toPlainText() != expected())
            state.SkipWithError("the form kept another text than the rule gives");
    }
    OvFormMessageBox::EndModel();
    state.counters["stall_ms"] = longestStall;
    state.counters["kept_chars"] = double(edit->toPlainText().size());
}

BENCHMARK(BM_OneCharacterAtATime)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoCompose)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv);
}
