// The R19K contact list and SMS picker in the real program, in this process: the
// services, the SDK libraries of this build and the simulated modem with a full
// 250-place SIM book, and 750 contacts on the computer (1,000 in all). Beside each
// figure, the base list-mode page on the same data in the same run. Counters in
// milliseconds; the goals: the longest GUI-thread stall at most 50 ms, and at most
// 1.5 times the base page's.
//
//   Reload     after a contact was written to the store: the list page's reload on
//              the phonebook read-bean's record-count signal, beside the base page's
//              on the same signal; the picker's read of every contact, as when it
//              opens, beside the base page's own reload
//   Keystroke  one character typed into the search field
//
// Both sides are measured in turns, fifteen times after one round not counted; times
// are medians, stalls the longest of them (stall counters also for the base page).
// The R19K list page lives in the phonebook module of the R19K registry; the SMS picker
// is the registry's form 27; the base page is built on its own.
#include "FormPhoneBook/OvFormPhoneBookListMode.h"
#include "GuiProgram.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvFunctionConfig.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

using namespace pembench;

constexpr int kPcContacts = 750;
constexpr int kSimPlaces = 250;

OvServicePhoneBookBeanForUiRead *r19kBenchBean()
{
    return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
}

OvServicePhonebookInterface *r19kBenchService()
{
    return dynamic_cast<OvServicePhonebookInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}

// The staged folder: the R19K forms' .ui files, the list page in front, the PC store.
void r19kBenchPrepare(const QString &root)
{
    OvGlobalEnv::SetAppWorkingPath(root);
    OvConfigFile::DropSharedStores();
    OvFunctionConfig config(QStringLiteral("OvConfig.xml"));
    for (const char *form : {"PhonebookListModeForm", "CreateContactForm", "PbPhotoForm", "PbPhotoDefaultForm",
                             "SelectContactForm"})
        config.WriteConfigItem(QStringLiteral("UiFileConfig"), QLatin1String(form),
                               QLatin1String(form) + QStringLiteral("_R19K.ui"));
    config.WriteConfigItem(QStringLiteral("PublicConfig"), QStringLiteral("DisplayClassicPBMode"), QStringLiteral("0"));
    config.WriteConfigItem(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Call"), QStringLiteral("enabled"));
    OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
    for (int i = 0; i < kPcContacts; ++i) {
        OvContactRecord contact;
        contact.setContactName(QStringLiteral("Contact %1").arg(i));
        contact.setPhoneNumber(QStringLiteral("+49152%1").arg(i, 8, 10, QLatin1Char('0')));
        contact.setLocation(LOCATION_PC);
        contact.setGroupId(1 + i % 4);
        contacts.InsertItem(contact);
    }
}

struct R19KBenchProgram {
    bool ok = false;
    R19KBenchProgram()
    {
        programProfile() = "[phonebook]\nsim_size = " + std::to_string(kSimPlaces) + "\nsim_fill = " +
                           std::to_string(kSimPlaces) + "\n";
        beforeProgramStarts() = r19kBenchPrepare;
        ok = program().ok && runUntil([] { return r19kBenchBean()->m_SimReady; }, 120000);
        runUntil([] { return false; }, 300);
    }
};

R19KBenchProgram &r19kProgram()
{
    static R19KBenchProgram p;
    return p;
}

// One measure of a page: a reload and a keystroke, each with its longest stall.
struct PageFigures {
    double reloadMs = 0;
    double reloadStallMs = 0;
    double keystrokeMs = 0;
    double keystrokeStallMs = 0;
};

// Times the step with the events it leaves (the rows sized and painted, which may take
// a second pass of the event loop: passes run until one finds next to nothing), and
// the longest GUI-thread stall meanwhile (the stall the program itself holds up, as
// Heartbeat tells it).
void r19kBenchMeasure(const std::function<void()> &step, double &ms, double &stallMs)
{
    Heartbeat beat;
    beat.start();
    QElapsedTimer clock;
    clock.start();
    step();
    for (int pass = 0; pass < 5; ++pass) {
        const qint64 before = clock.nsecsElapsed();
        QCoreApplication::processEvents();
        if (clock.nsecsElapsed() - before < 300000)
            break;
    }
    ms = clock.nsecsElapsed() / 1e6;
    runUntil([] { return false; }, 20);
    beat.stop();
    // Without the time the thread only waited for a processor (other processes).
    stallMs = beat.ownStallMs();
}

int g_AddedContacts = 0;

// A contact written to the store from outside the page (untimed): the next reload reads
// the store again.
void r19kBenchChangeStore()
{
    OvContactRecord contact;
    contact.setContactName(QStringLiteral("Added %1").arg(++g_AddedContacts));
    contact.setPhoneNumber(QStringLiteral("+4917%1").arg(g_AddedContacts, 8, 10, QLatin1Char('0')));
    contact.setLocation(LOCATION_PC);
    contact.setGroupId(1);
    OvContactsDbAccessor(OvGlobalEnv::GetDBAbsolutePath()).InsertItem(contact);
}

// A page under test: the widget, its search field and its reload.
struct BenchPage {
    QWidget *page = nullptr;
    QLineEdit *search = nullptr;
    std::function<void()> reload;
};

PageFigures r19kBenchPage(const BenchPage &under)
{
    PageFigures f;
    under.page->resize(760, 520);
    under.page->show();
    runUntil([] { return false; }, 50);
    r19kBenchChangeStore();
    r19kBenchMeasure(under.reload, f.reloadMs, f.reloadStallMs);
    QLineEdit *search = under.search;
    r19kBenchMeasure([search] { search->setText(QStringLiteral("7")); }, f.keystrokeMs, f.keystrokeStallMs);
    search->clear();
    QCoreApplication::processEvents();
    under.page->hide();
    runUntil([] { return false; }, 20);
    return f;
}

// The lists' reload: the read-bean's record-count signal, as after any change.
void r19kBenchCountChanged()
{
    emit r19kBenchBean()->signalRecordCountChanged();
}

BenchPage r19kListPage()
{
    OvFormBase *module = OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhonebookModule);
    module->initFormUi();
    return {module, module->findChild<QLineEdit *>(QStringLiteral("lineEditSearchListMode")), r19kBenchCountChanged};
}

BenchPage r19kPickerPage()
{
    OvFormBase *picker = OvTopFormManager::GetInstance()->GetOvForm(OvForms::SelectContact);
    picker->initFormUi();
    // The picker reads every contact when it opens; its reload is that read.
    return {picker, picker->findChild<QLineEdit *>(QStringLiteral("lineEditSearch")),
            [] { r19kBenchService()->loadSelectContactsListModel(); }};
}

double r19kBenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The figures of one side over all its measures: median times, longest stalls.
struct SideFigures {
    std::vector<double> reloadMs, keystrokeMs;
    double reloadStallMs = 0;
    double keystrokeStallMs = 0;

    void add(const PageFigures &one)
    {
        reloadMs.push_back(one.reloadMs);
        keystrokeMs.push_back(one.keystrokeMs);
        reloadStallMs = std::max(reloadStallMs, one.reloadStallMs);
        keystrokeStallMs = std::max(keystrokeStallMs, one.keystrokeStallMs);
    }
};

void r19kBenchReport(benchmark::State &state, const SideFigures &ours, const SideFigures &base)
{
    const double reload = r19kBenchMedian(ours.reloadMs);
    const double baseReload = r19kBenchMedian(base.reloadMs);
    const double key = r19kBenchMedian(ours.keystrokeMs);
    const double baseKey = r19kBenchMedian(base.keystrokeMs);
    state.counters["reload_ms"] = reload;
    state.counters["reload_stall_ms"] = ours.reloadStallMs;
    state.counters["base_reload_ms"] = baseReload;
    state.counters["reload_ratio"] = baseReload > 0 ? reload / baseReload : 0;
    state.counters["key_ms"] = key;
    state.counters["key_stall_ms"] = ours.keystrokeStallMs;
    state.counters["base_key_ms"] = baseKey;
    state.counters["key_ratio"] = baseKey > 0 ? key / baseKey : 0;
    state.counters["base_reload_stall_ms"] = base.reloadStallMs;
    state.counters["base_key_stall_ms"] = base.keystrokeStallMs;
    state.counters["rows"] = r19kBenchBean()->m_ListContactsModel.rowCount();
}

// Each iteration measures both sides, in turns: the base page first in one, ours first
// in the next, so a slow spell of the machine falls on both alike. Times are the
// medians over the iterations, stalls the longest of them.
void r19kBenchRun(benchmark::State &state, BenchPage (*ours)(), const std::function<void()> &baseReload)
{
    if (!r19kProgram().ok) {
        state.SkipWithError("the program did not read the SIM book of the simulated modem");
        return;
    }
    OvFormPhoneBookListMode basePage;
    basePage.initFormUi();
    const BenchPage base{&basePage, basePage.findChild<QLineEdit *>(QStringLiteral("lineEditSearchListMode")),
                         baseReload ? baseReload : [&basePage] { basePage.slotResetRecordListMode(); }};
    const BenchPage mine = ours();
    // One round first, not counted: the first use of each page loads its pictures and
    // fills the font caches, once per run of the program.
    r19kBenchPage(base);
    r19kBenchPage(mine);
    SideFigures mineFigures, baseFigures;
    bool baseFirst = true;
    for (auto _ : state) {
        PageFigures one;
        if (baseFirst)
            baseFigures.add(r19kBenchPage(base));
        mineFigures.add(one = r19kBenchPage(mine));
        if (!baseFirst)
            baseFigures.add(r19kBenchPage(base));
        baseFirst = !baseFirst;
        state.SetIterationTime(std::max(one.reloadMs, one.keystrokeMs) / 1e3);
    }
    r19kBenchReport(state, mineFigures, baseFigures);
}

constexpr int kR19KBenchRounds = 15;

// Both lists on the record-count signal.
void BM_R19KContactList(benchmark::State &state) { r19kBenchRun(state, r19kListPage, r19kBenchCountChanged); }
BENCHMARK(BM_R19KContactList)->Iterations(kR19KBenchRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// The picker's read beside the base page's own reload (the signal would add the work
// of everything else listening to it to the base side).
void BM_R19KSmsPicker(benchmark::State &state) { r19kBenchRun(state, r19kPickerPage, nullptr); }
BENCHMARK(BM_R19KSmsPicker)->Iterations(kR19KBenchRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv);
}
