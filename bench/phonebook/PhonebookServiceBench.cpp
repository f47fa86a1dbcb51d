// The phonebook service in this process over the real main service, adapter, SDK
// libraries and the simulated modem (250-entry SIM book, 240 used), with 2,000 PC
// contacts, each beside its baseline in the same run:
//
//   SimMirrorStall    the longest GUI-thread stall while the whole SIM book is read
//                     and mirrored again (goal: at most 50 ms); baseline: the stall
//                     of the same wait with nothing read
//   LookUps/<n>       1,000 look-ups of a name by number among n contacts (25 or
//                     2,250); the counter is the time per look-up (goal: 2,250 at most
//                     2x 25)
//   Import            importing a file of 2,000 contact lines into the PC store;
//                     baseline: the same rows inserted through the table accessor in
//                     one transaction (goal: at most 3x)
//   PasteSim          pasting the SIM's contacts into the PC store; baseline as above
#include "../gui/GuiInProcess.h"
#include "OvBackupRestoreTool.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvPbContactRules.h"
#include "OvServiceMain.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBook.h"
#include "modemsim/Simulator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace pembench;

constexpr int kPcContacts = 2000;
constexpr int kBookSize = 250;

OvServicePhoneBook *book()
{
    return static_cast<OvServicePhoneBook *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}
OvServicePhoneBookBeanForUiRead *bean()
{
    return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
}

OvContactRecord pcContact(int i)
{
    OvContactRecord c;
    c.setContactName(QStringLiteral("Contact %1").arg(i));
    c.setPhoneNumber(QStringLiteral("+49170%1").arg(1000000 + i));
    c.setNotes(QStringLiteral("note %1").arg(i));
    c.setLocation(LOCATION_PC);
    return c;
}

QList<QStringList> contactLines(int count)
{
    QList<QStringList> lines;
    for (int i = 0; i < count; ++i)
        lines << OvPbContactRules::lineOf(pcContact(i), QString());
    return lines;
}

// The program with its modem, started once for all benchmarks of the process.
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<modemsim::Simulator> sim;
    bool ok = false;

    Program()
    {
        const QString root = dir.path();
        stageProgram(root);
        sim = std::make_unique<modemsim::Simulator>(
            root.toStdString(), modemsim::Profile::parse("[phonebook]\nsim_size = " + std::to_string(kBookSize) + "\n"));
        sim->withState([](modemsim::ModemState &s) {
            for (int place = 1; place <= kBookSize; ++place) {
                if (place % 25 == 0)
                    continue;
                modemsim::SimBookEntry entry;
                entry.number = "+4916" + std::to_string(1000000 + place);
                entry.alpha = modemsim::alpha::encode(modemsim::alpha::fromUtf8("Sim " + std::to_string(place)));
                s.phonebook.sim.entries[place] = entry;
            }
        });
        sim->start();
        OvGlobalEnv::SetAppWorkingPath(root);
        QDir::setCurrent(root);
        OvLog::Init();
        OvLanguageTool::InitLanguage();
        if (!OvServiceManager::GetInstance()->GetServiceModule(ServiceMain)->Init())
            return;
        ok = runUntil([] { return bean()->m_SimReady; }, 60000);
    }
    // Quits the program as its Exit does; main calls it while the application object
    // lives (never a static destructor: the program's quit path needs Qt and the
    // services, which are gone after main returns).
    void stop()
    {
        if (ok)
            static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain))
                ->processDoQuitProcess();
        ok = false;
        sim.reset();
    }
    // The PC store holds exactly `count` contacts.
    static void pcContacts(int count)
    {
        OvContactsDbAccessor accessor(QStringLiteral("OvDb"));
        accessor.DeleteAllItem(LOCATION_PC);
        const bool inTransaction = accessor.transaction();
        for (int i = 0; i < count; ++i) {
            OvContactRecord c = pcContact(i);
            accessor.InsertItem(c);
        }
        if (inTransaction)
            accessor.commit();
    }
};

std::unique_ptr<Program> &programSlot()
{
    static std::unique_ptr<Program> p;
    return p;
}

Program &program()
{
    if (!programSlot())
        programSlot() = std::make_unique<Program>();
    return *programSlot();
}

void BM_SimMirrorStall(benchmark::State &state)
{
    if (!program().ok)
        return state.SkipWithError("the program did not start");
    Program::pcContacts(kPcContacts);
    const bool read = state.range(0) != 0;
    for (auto _ : state) {
        Heartbeat beat;
        QElapsedTimer clock;
        int readyBefore = 0;
        QObject::connect(bean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady, [&] { ++readyBefore; });
        beat.start();
        clock.start();
        if (read) {
            book()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, L"");
            if (!runUntil([&] { return readyBefore > 0; }, 30000))
                return state.SkipWithError("the SIM book was not read");
        } else {
            runUntil([] { return false; }, 300);
        }
        beat.stop();
        QObject::disconnect(bean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady, nullptr, nullptr);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["stall_ms"] = std::max(state.counters["stall_ms"].value, beat.stallMs());
        state.counters["own_stall_ms"] = std::max(state.counters["own_stall_ms"].value, beat.ownStallMs());
    }
}

void BM_LookUps(benchmark::State &state)
{
    if (!program().ok)
        return state.SkipWithError("the program did not start");
    const int total = int(state.range(0));
    Program::pcContacts(std::max(0, total - bean()->m_SimContactsCount));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const QString number = QStringLiteral("0170%1").arg(1000000 + (i * 7) % 2000);
            benchmark::DoNotOptimize(book()->searchNameByNumber(number));
        }
    }
    state.counters["us_per_lookup"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["contacts"] = total;
}

void BM_Import(benchmark::State &state)
{
    if (!program().ok)
        return state.SkipWithError("the program did not start");
    const QString file = program().dir.path() + QStringLiteral("/import.txt");
    QList<QStringList> lines = contactLines(kPcContacts);
    OvBackupRestoreTool(file).ExportRecordToFile(lines);
    const bool baseline = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        Program::pcContacts(0);
        state.ResumeTiming();
        if (baseline)
            Program::pcContacts(kPcContacts);
        // The file is read beside the GUI thread: the import has ended when its run is
        // over and its rows are counted.
        else if (!book()->importPbRecordsFromFile(1, -1, file) ||
                 !runUntil([] { return !bean()->m_SimBusy && bean()->m_PcContactsCount == kPcContacts; }, 60000))
            return state.SkipWithError("the import failed");
    }
    state.SetLabel(baseline ? "accessor, one transaction" : "service import");
}

void BM_PasteSim(benchmark::State &state)
{
    if (!program().ok)
        return state.SkipWithError("the program did not start");
    QVector<int> simIds;
    OvContactsDbAccessor accessor(QStringLiteral("OvDb"));
    QMap<int, OvDbItemBase *> rows = accessor.LoadPCOrSIMItem(LOCATION_SIM);
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        simIds << it.key();
        delete it.value();
    }
    const bool baseline = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        Program::pcContacts(0);
        state.ResumeTiming();
        if (baseline) {
            Program::pcContacts(int(simIds.size()));
        } else {
            book()->copyPbRecords(simIds);
            book()->pastePbRecords(1, -1, QString());
        }
    }
    state.counters["contacts"] = double(simIds.size());
    state.SetLabel(baseline ? "accessor, one transaction" : "service paste");
}

BENCHMARK(BM_SimMirrorStall)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUps)->Arg(25)->Arg(2250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteSim)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (programSlot()) {
        programSlot()->stop();
        programSlot().reset();
    }
    return 0;
}
