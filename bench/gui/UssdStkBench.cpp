// USSD and SIM toolkit pages of the real program in this process (real services, SDK
// libraries of this build, simulated network and card), offscreen:
//   BM_StallDuringUssdDialogue: the longest GUI-thread stall (1 ms heartbeat) while the
//     send page sends a request the network never answers (until the page's time-out)
//     and then runs a dialogue of three steps;
//   BM_StallDuringToolkitNotices: the same during a toolkit dialogue of 50 menu notices
//     of the card (sub menu and main menu in turn), each shown by the toolkit page;
//   BM_CusdToSendPage: from the network's "+CUSD:" on the modem port to the answer on
//     the send page;
//   BM_CusdToMinimalProgram: the same to a label of a minimal Qt program that shows it
//     from PemSdk.so's own USSD callback (bench_gui_minimal_ussd, its own simulated
//     modem), in the same run.
#include "FormCall/OvFormStk.h"
#include "FormCall/OvFormUssdModule.h"
#include "FormCall/OvFormUssdSend.h"
#include "GuiProgram.h"
#include "OvFormMessageBox.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceStkBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <chrono>

namespace {

using namespace pembench;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program up with its SIM ready and the toolkit usable.
bool ready()
{
    if (!program().ok)
        return false;
    auto *sim = static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    auto *stk = static_cast<OvServiceStkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceStk));
    return runUntil([&] { return sim->m_SimStartStep == 5 && stk->m_IsStkReady; }, 60000);
}

OvFormUssdSend *sendPage()
{
    OvFormUssdModule::loadGroupOfRegistry(0);
    return qobject_cast<OvFormUssdSend *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::UssdSend));
}

template <class W>
W *child(QWidget *form, const char *name)
{
    return form->findChild<W *>(QString::fromLatin1(name));
}

// Keeps the largest value of a counter over the iterations.
void keepMax(benchmark::State &state, const char *name, double value)
{
    const auto found = state.counters.find(name);
    state.counters[name] = std::max(found == state.counters.end() ? 0.0 : found->second.value, value);
}

// Types the text, sends it and waits until the page is idle again.
bool sendAndWait(OvFormUssdSend *page, const QString &text, int timeoutMs)
{
    auto *input = child<QLineEdit>(page, "lineEditSendCommand");
    auto *send = child<QPushButton>(page, "pushButtonSend");
    input->setText(text);
    send->click();
    return runUntil([&] { return !send->isHidden() && !page->isWaitingForAnswer(); }, timeoutMs);
}

void BM_StallDuringUssdDialogue(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    OvFormUssdSend *page = sendPage();
    page->setAnswerTimeoutMs(2000);
    auto *answer = child<QTextEdit>(page, "textEditUssdResult");
    for (auto _ : state) {
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        bool done = sendAndWait(page, QStringLiteral("*999#"), 10000);
        state.counters["unanswered_ms"] = clock.nsecsElapsed() / 1e6;
        for (const char *step : {"*123#", "2", "2"})
            done = done && sendAndWait(page, QString::fromLatin1(step), 10000);
        beat.stop();
        OvFormMessageBox::EndModel();
        if (!done || answer->toPlainText() != QStringLiteral("Week bundle booked")) {
            state.SkipWithError("the dialogue did not end as the network answered");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        keepMax(state, "stall_ms", beat.stallMs());
        keepMax(state, "own_stall_ms", beat.ownStallMs());
    }
}

// An alpha identifier of the card for a text of letters, digits and blanks (the GSM
// default alphabet keeps their codes), quoted.
std::string coded(const std::string &text)
{
    static const char *digits = "0123456789ABCDEF";
    std::string hex = "\"";
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex + "\"";
}

void BM_StallDuringToolkitNotices(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    auto *page = qobject_cast<OvFormStk *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Stk));
    page->initFormUi();
    auto *list = child<QListWidget>(page, "listWidgetStkMenu");
    auto *bean = static_cast<OvServiceStkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceStk));
    int menus = 0;
    QObject::connect(bean, &OvServiceStkBeanForUiRead::signalMenuUpdated, [&menus] { ++menus; });
    runUntil([&] { return list->count() == 3; }, 20000);
    const std::string sub = "+ZSTI: 2," + coded("Settings") + ";31," + coded("Language") + ";32," + coded("Ring tone");
    const std::string main = "+ZPSTM: 3," + coded("PEM Services") + ";1," + coded("News") + ";2," + coded("Balance") +
                             ";3," + coded("Settings");
    constexpr int kNotices = 50;
    for (auto _ : state) {
        menus = 0;
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        beat.start();
        // A dialogue: each notice comes once the page shows the one before.
        bool done = true;
        for (int i = 0; i < kNotices && done; ++i) {
            program().sim->injectUnsolicited(i % 2 == 0 ? sub : main);
            done = runUntil([&] { return menus > i && list->count() == (i % 2 == 0 ? 2 : 3); }, 10000);
        }
        beat.stop();
        if (!done) {
            std::fprintf(stderr, "menus %d, rows %d\n", menus, list->count());
            state.SkipWithError("the page did not show every menu");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        keepMax(state, "stall_ms", beat.stallMs());
        keepMax(state, "own_stall_ms", beat.ownStallMs());
        state.counters["menus"] = menus;
    }
}

std::string cusd(int n) { return "+CUSD: 0,\"Balance " + std::to_string(n) + " EUR\",15"; }

void BM_CusdToSendPage(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start against the simulated modem");
        return;
    }
    OvFormUssdSend *page = sendPage();
    auto *answer = child<QTextEdit>(page, "textEditUssdResult");
    QString expected;
    qint64 shownNs = 0;
    const auto watch = QObject::connect(answer, &QTextEdit::textChanged, [&] {
        if (answer->toPlainText() == expected)
            shownNs = steadyNs();
    });
    int n = 0;
    for (auto _ : state) {
        expected = QStringLiteral("Balance %1 EUR").arg(++n);
        shownNs = 0;
        const qint64 sentNs = steadyNs();
        program().sim->injectUnsolicited(cusd(n));
        if (!runUntil([&] { return shownNs != 0; }, 10000)) {
            state.SkipWithError("the answer never showed");
            break;
        }
        state.SetIterationTime((shownNs - sentNs) / 1e9);
    }
    QObject::disconnect(watch);
}

// The minimal program against a simulated modem of its own.
struct MinimalProgram {
    QTemporaryDir dir;
    std::unique_ptr<modemsim::Simulator> sim;
    QProcess process;
    bool ok = false;

    MinimalProgram()
    {
        const QString root = dir.path();
        QDir().mkpath(root + QStringLiteral("/var/run"));
        sim = std::make_unique<modemsim::Simulator>(root.toStdString(), modemsim::Profile::parse(""));
        sim->start();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PEM_SYSROOT"), root);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root);
        process.start(QStringLiteral(PEM_MINIMAL_USSD),
                      {QStringLiteral(PEM_SDK_LIB_DIR), QString::fromStdString(sim->linkPath(sim->primaryPort()))});
        ok = process.waitForStarted(10000) && readLine(30000) == "ready";
    }
    ~MinimalProgram()
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    std::string readLine(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!process.canReadLine()) {
            if (deadline.hasExpired() || !process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                return {};
        }
        return process.readLine().trimmed().toStdString();
    }
};

void BM_CusdToMinimalProgram(benchmark::State &state)
{
    MinimalProgram minimal;
    if (!minimal.ok) {
        state.SkipWithError("the minimal program did not start against its simulated modem");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const qint64 sentNs = steadyNs();
        minimal.sim->injectUnsolicited(cusd(++n));
        const std::string line = minimal.readLine(10000);
        if (line.rfind("shown ", 0) != 0) {
            state.SkipWithError("the answer never showed");
            break;
        }
        state.SetIterationTime((std::stoll(line.substr(6)) - sentNs) / 1e9);
    }
}

BENCHMARK(BM_StallDuringUssdDialogue)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallDuringToolkitNotices)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CusdToSendPage)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CusdToMinimalProgram)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv);
}
