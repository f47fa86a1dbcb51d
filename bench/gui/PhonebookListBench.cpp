// The list-mode phonebook page in the real program, in this process: the services, the
// SDK libraries of this build and the simulated modem with a 250-place SIM book (240
// used), 2,000 contacts on the computer and 5,000 stored messages (each row shows its
// contact's newest one). Beside each figure, Qt's own: a QListView over a
// QStandardItemModel behind a QSortFilterProxyModel holding the same rows (text and
// portrait). Counters give both in milliseconds and their ratio (goal: at most 3).
//
//   SimSyncStall   the longest stall of the GUI thread while the SIM book is synced,
//                  with the list page shown (goal: 50 ms). The simulated SIM answers
//                  each read of its places slowly, as real SIMs do, so the book is read
//                  for seconds: the measure begins once the page is painted, the modem
//                  opened and its start has reached the read of the book, and the
//                  thread has run idle for a second; it covers phonebook-ready, the
//                  mirror's writes and the list taking the SIM rows, until 500 ms after
//                  the SIM rows are shown (the reloads that follow included).
//   Open           a new list page built, filled with all 2,250 contacts and shown
//   Keystroke      each keystroke of the search "Contact 12" typed into the page; also
//                  the phonebook service's search alone (service_ms)
#include "FormPhoneBook/OvFormPhoneBookListMode.h"
#include "FormMain/OvFormMainUi.h"
#include "GuiProgram.h"
#include "OvConfigFile.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvEvent.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvServiceMain.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBook.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"
#include "OvTopFormManager.h"
#include "modemsim/Profile.h"
#include "modemsim/Simulator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using namespace pembench;

constexpr int kPcContacts = 2000;
constexpr int kMessages = 5000;
// A slow SIM: each read of a few of its places waits this long (the book of 250 is
// read in about 40 such reads at the modem's start).
constexpr std::chrono::milliseconds kSimChunkDelay{100};
// How long the GUI thread runs on once the SIM read has begun, before the measure.
constexpr int kSettleMs = 1000;
const QString kSearch = QStringLiteral("Contact 12");

QString number(int i)
{
    return QStringLiteral("+49152%1").arg(i, 8, 10, QLatin1Char('0'));
}

void fillStore()
{
    OvSmsDbAccessor messages(OvGlobalEnv::GetDBAbsolutePath());
    OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
    messages.transaction();
    for (int i = 0; i < kPcContacts; ++i) {
        OvContactRecord contact;
        contact.setContactName(QStringLiteral("Contact %1").arg(i));
        contact.setPhoneNumber(number(i));
        contact.setLocation(LOCATION_PC);
        contact.setGroupId(1 + i % 4);
        contacts.InsertItem(contact);
    }
    for (int i = 0; i < kMessages; ++i) {
        OvSmsRecord row;
        row.setSmsNumber(number(i % 2500));
        row.setContent(QStringLiteral("Stored message %1").arg(i));
        row.setSmsTime(QDateTime::currentDateTime().addSecs(-i));
        row.setLocation(LOCATION_PC);
        row.setExtendBoxType(i % 3 ? SMS_EXTEND_READ : SMS_EXTEND_SENT);
        messages.InsertItem(row);
    }
    messages.commit();
}

OvServicePhoneBookBeanForUiRead *phonebook()
{
    return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
}

// The program with the list page shown while the modem's SIM book is read; the
// stall of that time is kept for the first benchmark.
struct ListProgram {
    QTemporaryDir dir;
    std::unique_ptr<modemsim::Simulator> sim;
    bool ok = false;
    bool syncStartedEarly = false;
    double syncStallMs = 0;
    double syncOwnStallMs = 0;
    int syncListReads = 0;

    ListProgram()
    {
        const QString root = dir.path();
        stageProgram(root);
        sim = std::make_unique<modemsim::Simulator>(
            root.toStdString(), modemsim::Profile::parse("[phonebook]\nsim_size = 250\nsim_fill = 240\n"));
        for (const char *read : {"+CPBR=", "+ZCPBR="})
            sim->setDelay(read, kSimChunkDelay);
        sim->start();
        OvGlobalEnv::SetAppWorkingPath(root);
        OvConfigFile::DropSharedStores();
        OvFunctionConfig(QStringLiteral("OvConfig.xml"))
            .WriteConfigItem(QStringLiteral("PublicConfig"), QStringLiteral("DisplayClassicPBMode"), QStringLiteral("0"));
        OvFormMainUi::Install();
        QDir::setCurrent(root);
        OvLog::Init();
        OvLanguageTool::InitLanguage();
        QApplication::setQuitOnLastWindowClosed(false);
        OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
        fillStore();

        OvServiceBase *main = OvServiceManager::GetInstance()->GetServiceModule(ServiceMain);
        if (!main->Init())
            return;
        OvFormBase *module = OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhonebookModule);
        module->initFormUi();
        module->resize(760, 520);
        module->show();
        QCoreApplication::postEvent(main, new QEvent(QEvent::Type(OvEventType::StartupFinished)));
        // The page painted, the modem opened and its start under way up to the read of
        // the SIM book, then a quiet moment while the SIM is still being read: the
        // page's first paint and the start event are over before the measure begins.
        const auto bookRead = [this] {
            for (const std::string &line : sim->commands())
                if (line.rfind("AT+ZCPBR=1,", 0) == 0 || line.rfind("AT+CPBR=1,", 0) == 0)
                    return true;
            return false;
        };
        if (!runUntil(bookRead, 60000))
            return;
        runUntil([] { return false; }, kSettleMs);
        if (phonebook()->m_SimCapacity > 0 || phonebook()->m_SimReady) {
            syncStartedEarly = true; // the measure would miss the sync
            return;
        }
        Heartbeat beat;
        beat.start();
        ok = runUntil([] { return phonebook()->m_SimReady; }, 120000);
        runUntil([] { return false; }, 500); // the reloads that follow the ready signal
        beat.stop();
        syncStallMs = beat.stallMs();
        syncOwnStallMs = beat.ownStallMs();
        syncListReads = static_cast<OvServicePhoneBook *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook))
                            ->listReads();
    }
    void stop()
    {
        if (ok)
            static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain))
                ->processDoQuitProcess();
        ok = false;
        sim.reset();
    }
};

ListProgram &listProgram()
{
    static ListProgram p;
    return p;
}

// Qt's own list with the rows the page shows: the same text and portrait.
struct Reference {
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    QListView view;

    Reference()
    {
        QAbstractItemModel *list = &phonebook()->m_ListContactsModel;
        for (int row = 0; row < list->rowCount(); ++row) {
            const QVariantMap info = list->index(row, 0).data().toMap();
            auto *item = new QStandardItem(QIcon(info.value(QStringLiteral("2")).toString()),
                                           info.value(QStringLiteral("1")).toString() + QLatin1Char('\n') +
                                               info.value(QStringLiteral("3")).toString());
            item->setData(info, Qt::UserRole);
            model.appendRow(item);
        }
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        view.setIconSize(QSize(48, 48));
        view.setUniformItemSizes(false);
        view.resize(760, 520);
    }
};

void ratio(benchmark::State &state, double oursMs, double theirsMs)
{
    state.counters["page_ms"] = oursMs;
    state.counters["qt_ms"] = theirsMs;
    state.counters["ratio"] = theirsMs > 0 ? oursMs / theirsMs : 0;
}

void BM_ListPage_SimSyncStall(benchmark::State &state)
{
    if (listProgram().syncStartedEarly) {
        state.SkipWithError("the SIM book was read before the program's start had settled");
        return;
    }
    if (!listProgram().ok) {
        state.SkipWithError("the program did not read the SIM book of the simulated modem");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(0.001);
    state.counters["stall_ms"] = listProgram().syncStallMs;
    state.counters["own_stall_ms"] = listProgram().syncOwnStallMs;
    state.counters["rows"] = phonebook()->m_ListContactsModel.rowCount();
    // Reads of every contact for the list from the start (the SIM rows are merged in).
    state.counters["list_reads"] = listProgram().syncListReads;
}
BENCHMARK(BM_ListPage_SimSyncStall)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListPage_Open(benchmark::State &state)
{
    if (!listProgram().ok) {
        state.SkipWithError("the program did not read the SIM book of the simulated modem");
        return;
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            OvFormPhoneBookListMode page;
            page.initFormUi();
            page.resize(760, 520);
            page.show();
            QCoreApplication::processEvents();
        }
        ours = clock.nsecsElapsed() / 1e6;
        clock.restart();
        {
            Reference reference;
            reference.view.show();
            QCoreApplication::processEvents();
        }
        theirs = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ours / 1e3);
    }
    ratio(state, ours, theirs);
}
BENCHMARK(BM_ListPage_Open)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListPage_Keystroke(benchmark::State &state)
{
    if (!listProgram().ok) {
        state.SkipWithError("the program did not read the SIM book of the simulated modem");
        return;
    }
    OvFormPhoneBookListMode page;
    page.initFormUi();
    page.resize(760, 520);
    page.show();
    auto *search = page.findChild<QLineEdit *>(QStringLiteral("lineEditSearchListMode"));
    Reference reference;
    reference.view.show();
    QCoreApplication::processEvents();
    auto *service = dynamic_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    double ours = 0, theirs = 0, serviceMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double oursTotal = 0, theirsTotal = 0, serviceTotal = 0;
        for (int n = 1; n <= kSearch.size(); ++n) {
            clock.start();
            search->setText(kSearch.left(n));
            QCoreApplication::processEvents();
            oursTotal += clock.nsecsElapsed() / 1e6;
            clock.restart();
            reference.proxy.setFilterFixedString(kSearch.left(n));
            QCoreApplication::processEvents();
            theirsTotal += clock.nsecsElapsed() / 1e6;
            clock.restart();
            service->searchListModeContacts(3, kSearch.left(n), false); // the service's share alone
            serviceTotal += clock.nsecsElapsed() / 1e6;
        }
        search->clear();
        reference.proxy.setFilterFixedString(QString());
        ours = oursTotal / kSearch.size();
        theirs = theirsTotal / kSearch.size();
        serviceMs = serviceTotal / kSearch.size();
        state.SetIterationTime(ours / 1e3);
    }
    ratio(state, ours, theirs);
    state.counters["service_ms"] = serviceMs;
}
BENCHMARK(BM_ListPage_Keystroke)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv, [] { listProgram().stop(); });
}
