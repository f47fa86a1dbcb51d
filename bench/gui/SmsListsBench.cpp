// Opening the SMS lists of the real program (real SMS and phonebook services against
// pem-modemsim) with 5,000 stored messages from 500 correspondents and 2,000 contacts:
// BM_OpenPcInbox and BM_OpenChatList load the PC inbox into the box list, or the
// conversations into the conversation list, and paint the visible rows;
// BM_SqlQueryModel shows the same inbox rows, fully fetched, in a QTableView; each
// opening of a list is paired with one of that table just before it, and x_baseline is
// the list's median over the table's median of those pairs.
// BM_StallArrivalsInChatList and BM_StallSearchTyping keep the longest stall of the GUI
// thread (a 1 ms heartbeat) while 100 messages arrive one after another, each waited
// for in the conversation list, and while a 10-character search is typed into the box
// list's search field over the PC inbox.
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsBox.h"
#include "FormSms/OvFormSmsChat.h"
#include "GuiProgram.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"
#include "modemsim/Simulator.h"
#include "modemsim/SmsState.h"
#include "modemsim/State.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace pembench;

constexpr int kMessages = 5000, kCorrespondents = 500, kContacts = 2000;

OvServiceSmsInterface *smsService()
{
    return qobject_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
}

QString numberOf(int i) { return QStringLiteral("+49151%1").arg(i, 7, 10, QLatin1Char('0')); }

// The program with its store filled once.
bool ready()
{
    static const bool filled = [] {
        if (!program().ok)
            return false;
        OvContactsDbAccessor contacts(OvGlobalEnv::DefaultDBPath);
        contacts.transaction();
        for (int i = 0; i < kContacts; ++i) {
            OvContactRecord contact;
            contact.setContactName(QStringLiteral("Contact %1").arg(i));
            contact.setPhoneNumber(numberOf(i));
            contact.setLocation(1);
            contacts.InsertItem(contact);
        }
        contacts.commit();
        OvSmsDbAccessor store(OvGlobalEnv::DefaultDBPath);
        store.transaction();
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kMessages; ++i) {
            OvSmsRecord row;
            row.setSmsNumber(numberOf(i % kCorrespondents));
            row.setSmsTime(start.addSecs(60 * i));
            row.setContent(QStringLiteral("Message %1: see you at the station at eight, bring the tickets.").arg(i));
            row.setExtendBoxType(SMS_EXTEND_READ);
            row.setLocation(LOCATION_PC);
            row.setConcatTotalCount(1);
            row.setConcatReceivedCount(1);
            store.InsertItem(row);
        }
        store.commit();
        return true;
    }();
    return filled;
}

template <class Form>
Form *shownForm(FormId id)
{
    auto *form = qobject_cast<Form *>(OvTopFormManager::GetInstance()->GetOvForm(id));
    form->initFormUi();
    form->resize(800, 600);
    form->show();
    return form;
}

void paint(QTableView *table)
{
    table->viewport()->repaint();
    QCoreApplication::processEvents();
}

// A write the lists did not make: the next load reads every row again instead of
// reusing the rows of the last one, as a first opening does.
void touchStore()
{
    static int touches = 0;
    OvSmsDbAccessor store(OvGlobalEnv::DefaultDBPath);
    store.ExecuteDML(QStringLiteral("create table if not exists BenchTouched(x)"));
    store.ExecuteDML(QStringLiteral("insert into BenchTouched values(?)"), {++touches});
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The baseline: the PC inbox's rows in a QSqlQueryModel, fully fetched, in a QTableView
// of the same size, after the same write as the lists' openings.
class PlainInboxTable {
public:
    PlainInboxTable()
    {
        m_Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-baseline"));
        m_Db.setDatabaseName(QDir::current().absoluteFilePath(OvGlobalEnv::DefaultDBPath));
        m_Db.open();
        m_Table.resize(800, 600);
        m_Table.show();
    }
    // One opening in milliseconds.
    double openMs()
    {
        touchStore();
        QElapsedTimer clock;
        clock.start();
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("select SmsNumber, SmsTime, Content, ExtendBoxType, ID from Sms "
                                      "where Location = '1' and ExtendBoxType in ('0', '1') order by SmsTime desc"),
                       m_Db);
        while (model.canFetchMore())
            model.fetchMore();
        m_Table.setModel(&model);
        paint(&m_Table);
        const double ms = clock.nsecsElapsed() / 1e6;
        m_Rows = model.rowCount();
        m_Table.setModel(nullptr);
        return ms;
    }
    int rows() const { return m_Rows; }

private:
    QSqlDatabase m_Db;
    QTableView m_Table;
    int m_Rows = 0;
};

// A widget: it goes before the application object does, not among the statics at exit.
std::unique_ptr<PlainInboxTable> &baselineTable()
{
    static std::unique_ptr<PlainInboxTable> table;
    return table;
}

PlainInboxTable &baseline()
{
    std::unique_ptr<PlainInboxTable> &table = baselineTable();
    if (!table)
        table = std::make_unique<PlainInboxTable>();
    return *table;
}

// Each iteration opens the plain table, then the list (both after a write of their
// own), so both meet the same load; the ratio is of the medians.
void reportOpenings(benchmark::State &state, const std::vector<double> &lists, const std::vector<double> &plains)
{
    const double list = median(lists), plain = median(plains);
    state.counters["median_ms"] = list;
    state.counters["baseline_median_ms"] = plain;
    if (plain > 0)
        state.counters["x_baseline"] = list / plain;
}

void BM_SqlQueryModel(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(baseline().openMs() / 1000);
    state.counters["rows"] = baseline().rows();
}

void BM_OpenPcInbox(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto *list = shownForm<OvFormSmsBox>(OvForms::SmsBox);
    auto *table = list->findChild<QTableView *>(QStringLiteral("tableViewSms"));
    auto *page = qobject_cast<OvFormSms *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Sms));
    std::vector<double> lists, plains, loads;
    for (auto _ : state) {
        plains.push_back(baseline().openMs());
        touchStore();
        QElapsedTimer clock;
        clock.start();
        smsService()->loadSmsForOneBox(SMS_BOX_PC_INBOX);
        loads.push_back(clock.nsecsElapsed() / 1e6);
        touchStore();
        clock.restart();
        page->ShowInfoSMSBoxClicked(SMS_BOX_PC_INBOX);
        paint(table);
        lists.push_back(clock.nsecsElapsed() / 1e6);
        state.SetIterationTime(lists.back() / 1000);
    }
    state.counters["rows"] = table->model()->rowCount();
    state.counters["service_load_ms"] = median(loads);
    reportOpenings(state, lists, plains);
}

void BM_OpenChatList(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto *chat = shownForm<OvFormSmsChat>(OvForms::SmsChat);
    auto *table = chat->findChild<QTableView *>(QStringLiteral("tableViewChatList"));
    std::vector<double> lists, plains;
    for (auto _ : state) {
        plains.push_back(baseline().openMs());
        touchStore();
        QElapsedTimer clock;
        clock.start();
        smsService()->loadAllChatSms(3, true);
        paint(table);
        lists.push_back(clock.nsecsElapsed() / 1e6);
        state.SetIterationTime(lists.back() / 1000);
    }
    state.counters["rows"] = table->model()->rowCount();
    reportOpenings(state, lists, plains);
}


// The stall figures: as seen on the clock, and without the time the thread only waited
// for a processor.
void reportStall(benchmark::State &state, const Heartbeat &beat, double seconds)
{
    state.SetIterationTime(seconds);
    state.counters["stall_ms"] = std::max<double>(state.counters["stall_ms"], beat.stallMs());
    state.counters["own_stall_ms"] = std::max<double>(state.counters["own_stall_ms"], beat.ownStallMs());
}

void BM_StallArrivalsInChatList(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto *bean = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    auto *chat = shownForm<OvFormSmsChat>(OvForms::SmsChat);
    auto *table = chat->findChild<QTableView *>(QStringLiteral("tableViewChatList"));
    smsService()->switchDisplayMode(1);
    if (!runUntil([&] { return bean->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }, 20000)) {
        state.SkipWithError("new messages are not stored on the PC");
        return;
    }
    int sender = 0;
    for (auto _ : state) {
        Heartbeat beat;
        beat.start();
        QElapsedTimer clock;
        clock.start();
        bool shown = true;
        for (int i = 0; i < 100 && shown; ++i, ++sender) {
            // A new correspondent each time (no stored number ends the same way): the
            // list gains a row.
            const int rows = table->model()->rowCount();
            std::string lines;
            program().sim->withState([&](modemsim::ModemState &s) {
                if (modemsim::SmsStore *store = s.sms.store(s.sms.mem3))
                    store->capacity = 255;
                const QString number = QStringLiteral("+49172%1").arg(sender, 7, 10, QLatin1Char('0'));
                for (const std::string &line :
                     s.sms.receive(modemsim::pdu::deliver(number.toStdString(), "Arrival " + std::to_string(sender))))
                    lines += (lines.empty() ? "" : "\r\n") + line;
            });
            if (lines.empty()) {
                shown = false;
                break;
            }
            program().sim->injectUnsolicited(lines);
            shown = runUntil([&] { return table->model()->rowCount() == rows + 1; }, 20000);
        }
        beat.stop();
        if (!shown) {
            state.SkipWithError("a message did not show in the conversation list");
            break;
        }
        reportStall(state, beat, clock.nsecsElapsed() / 1e9);
    }
    state.counters["rows"] = table->model()->rowCount();
    smsService()->switchDisplayMode(0);
}

void BM_StallSearchTyping(benchmark::State &state)
{
    if (!ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    auto *list = shownForm<OvFormSmsBox>(OvForms::SmsBox);
    auto *page = qobject_cast<OvFormSms *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Sms));
    auto *table = list->findChild<QTableView *>(QStringLiteral("tableViewSms"));
    auto *search = list->findChild<QLineEdit *>(QStringLiteral("lineEditSearch"));
    if (!search) {
        state.SkipWithError("the box list has no search field");
        return;
    }
    page->ShowInfoSMSBoxClicked(SMS_BOX_PC_INBOX);
    const QString typed = QStringLiteral("Contact 12");
    for (auto _ : state) {
        search->clear();
        QCoreApplication::processEvents();
        Heartbeat beat;
        beat.start();
        QElapsedTimer clock;
        clock.start();
        for (QChar c : typed) {
            search->insert(QString(c)); // as a key press types it
            // what a typist leaves between two keys
            runUntil([] { return false; }, 80);
        }
        beat.stop();
        reportStall(state, beat, clock.nsecsElapsed() / 1e9);
        state.counters["rows"] = table->model()->rowCount();
    }
    search->clear();
}

BENCHMARK(BM_SqlQueryModel)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPcInbox)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChatList)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallArrivalsInChatList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StallSearchTyping)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return pembench::runGuiBenchmarks(argc, argv, [] {
        baselineTable().reset();
        pembench::program().stop();
    });
}
