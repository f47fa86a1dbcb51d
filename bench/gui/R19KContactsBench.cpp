// The R19K contact list and SMS picker in the real program, in this process: the
// services, the SDK libraries of this build and the simulated modem with a full
// 250-place SIM book, and 750 contacts on the computer (1,000 in all). Beside each
// figure, the base list-mode page on the same data in the same run. Counters in
// milliseconds; the goals: the longest GUI-thread stall at most 50 ms, and at most
// 1.5 times the base page's.
//
//   Reload     after a contact was written to the store: the page's reload on the
//              phonebook read-bean's record-count signal (the picker: its read of
//              every contact, as when it opens)
//   Keystroke  one character typed into the search field
//
// Times are means over five runs, stalls the longest of them (stall counters also
// for the base page).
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

// One page under test: shown, and measured for a reload and a keystroke.
struct PageFigures {
    double reloadMs = 0;
    double reloadStallMs = 0;
    double keystrokeMs = 0;
    double keystrokeStallMs = 0;
};

// Times the step and the longest GUI-thread stall while it and the events it leaves
// run (the stall the program itself holds up, as Heartbeat tells it).
void r19kBenchMeasure(const std::function<void()> &step, double &ms, double &stallMs)
{
    Heartbeat beat;
    beat.start();
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::processEvents();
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

// The lists' reload: the read-bean's record-count signal, as after any change.
void r19kBenchCountChanged()
{
    emit r19kBenchBean()->signalRecordCountChanged();
}

PageFigures r19kBenchPage(QWidget *page, QLineEdit *search, const std::function<void()> &reload)
{
    PageFigures f;
    page->resize(760, 520);
    page->show();
    runUntil([] { return false; }, 50);
    r19kBenchChangeStore();
    r19kBenchMeasure(reload, f.reloadMs, f.reloadStallMs);
    r19kBenchMeasure([search] { search->setText(QStringLiteral("7")); }, f.keystrokeMs, f.keystrokeStallMs);
    search->clear();
    QCoreApplication::processEvents();
    page->hide();
    return f;
}

PageFigures baseListFigures()
{
    OvFormPhoneBookListMode page;
    page.initFormUi();
    return r19kBenchPage(&page, page.findChild<QLineEdit *>(QStringLiteral("lineEditSearchListMode")),
                         r19kBenchCountChanged);
}

PageFigures r19kListFigures()
{
    OvFormBase *module = OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhonebookModule);
    module->initFormUi();
    auto *search = module->findChild<QLineEdit *>(QStringLiteral("lineEditSearchListMode"));
    return r19kBenchPage(module, search, r19kBenchCountChanged);
}

PageFigures r19kPickerFigures()
{
    OvFormBase *picker = OvTopFormManager::GetInstance()->GetOvForm(OvForms::SelectContact);
    picker->initFormUi();
    auto *search = picker->findChild<QLineEdit *>(QStringLiteral("lineEditSearch"));
    // The picker reads every contact when it opens; its reload is that read.
    return r19kBenchPage(picker, search, [] { r19kBenchService()->loadSelectContactsListModel(); });
}

void r19kBenchReport(benchmark::State &state, const PageFigures &ours, const PageFigures &base)
{
    state.counters["reload_ms"] = ours.reloadMs;
    state.counters["reload_stall_ms"] = ours.reloadStallMs;
    state.counters["base_reload_ms"] = base.reloadMs;
    state.counters["reload_ratio"] = base.reloadMs > 0 ? ours.reloadMs / base.reloadMs : 0;
    state.counters["key_ms"] = ours.keystrokeMs;
    state.counters["key_stall_ms"] = ours.keystrokeStallMs;
    state.counters["base_key_ms"] = base.keystrokeMs;
    state.counters["key_ratio"] = base.keystrokeMs > 0 ? ours.keystrokeMs / base.keystrokeMs : 0;
    state.counters["base_reload_stall_ms"] = base.reloadStallMs;
    state.counters["base_key_stall_ms"] = base.keystrokeStallMs;
    state.counters["rows"] = r19kBenchBean()->m_ListContactsModel.rowCount();
}

// Each iteration measures the base page and then ours; the times are the means over
// the iterations, the stalls the longest.
void r19kBenchAccumulate(PageFigures &sum, const PageFigures &one)
{
    sum.reloadMs += one.reloadMs;
    sum.keystrokeMs += one.keystrokeMs;
    sum.reloadStallMs = std::max(sum.reloadStallMs, one.reloadStallMs);
    sum.keystrokeStallMs = std::max(sum.keystrokeStallMs, one.keystrokeStallMs);
}

void r19kBenchRun(benchmark::State &state, PageFigures (*ours)())
{
    if (!r19kProgram().ok) {
        state.SkipWithError("the program did not read the SIM book of the simulated modem");
        return;
    }
    PageFigures mine, base;
    int runs = 0;
    for (auto _ : state) {
        r19kBenchAccumulate(base, baseListFigures());
        const PageFigures one = ours();
        r19kBenchAccumulate(mine, one);
        ++runs;
        state.SetIterationTime(std::max(one.reloadMs, one.keystrokeMs) / 1e3);
    }
    for (PageFigures *f : {&mine, &base}) {
        f->reloadMs /= std::max(runs, 1);
        f->keystrokeMs /= std::max(runs, 1);
    }
    r19kBenchReport(state, mine, base);
}

void BM_R19KContactList(benchmark::State &state) { r19kBenchRun(state, r19kListFigures); }
BENCHMARK(BM_R19KContactList)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_R19KSmsPicker(benchmark::State &state) { r19kBenchRun(state, r19kPickerFigures); }
BENCHMARK(BM_R19KSmsPicker)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv);
}
