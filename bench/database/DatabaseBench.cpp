// Every list query of the SMS, contact and call-log tables against one database of
// 5,000 messages, 2,000 contacts and 2,000 calls, as the services run them
// (statement, rows parsed into records, records freed).
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGroupDbAccessor.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceRecord.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// One temporary database serves the whole run. main fills it once, publishes it through g_Store,
// then lets the benchmark library call the registered functions, which open their own accessor on
// the same path and only run queries. Because nothing is written after Fill, row counts stay the
// same from one iteration to the next, and the benchmarks can run in any order or be filtered.
constexpr int kMessages = 5000;
constexpr int kContacts = 2000;
constexpr int kCalls = 2000;

// Owns the directory: destroying the Store deletes the database with it, so accessors must be
// finished by then.
struct Store {
    QTemporaryDir dir;
    QString db;
    QStringList numbers; // one mobile number per contact
};

// Null while the benchmarks are being registered, before main; the benchmark bodies may read it
// only between its assignment and its reset in main.
Store *g_Store = nullptr;

QString Number(int i)
{
    // The step of 37 keeps the numbers distinct and the sum at eight digits: i = 7 gives 10000259,
    // hence "13910000259". The last eight digits alone therefore identify a mobile number, which
    // the tail look-ups use.
    return QStringLiteral("139%1").arg(10000000 + i * 37, 8, 10, QLatin1Char('0'));
}

void Fill(Store &store)
{
    store.db = store.dir.filePath(QStringLiteral("OvDb"));
    // A fixed seed gives the same messages and calls on every run, so figures can be compared.
    // Adding or reordering draws changes all the data after that point.
    std::mt19937 random(42);
    OvContactsDbAccessor contacts(store.db);
    OvGroupDbAccessor groups(store.db);
    contacts.transaction();
    for (int g = 0; g < 10; ++g) {
        OvGroupRecord group(-1, QStringLiteral("Group %1").arg(g), g < 4 ? QStringLiteral("1") : QString());
        groups.InsertItem(group);
    }
    for (int i = 0; i < kContacts; ++i) {
        store.numbers << Number(i);
        OvContactRecord c;
        c.setContactName(QStringLiteral("Contact %1 %2").arg(i).arg(QChar(QLatin1Char('A' + i % 26))));
        c.setPhoneNumber(Number(i));
        // Every fifth contact has the next contact's mobile as office number, with a prefix:
        // contact 5 gets "+8613910000222", and contact 6 has "13910000222".
        c.setOfficeNumber(i % 5 == 0 ? QStringLiteral("+86") + Number(i + 1) : QString());
        c.setEmail(QStringLiteral("c%1@example.org").arg(i));
        c.setLocation(i % 10 == 0 ? 0 : 1);
        // Every tenth contact is at location 0 without a group; the other 1,800 are spread over
        // 2001 to 2006. These ids are fixed here, not read back from the group inserts above.
        c.setGroupId(i % 10 == 0 ? -1 : 2001 + i % 6);
        contacts.InsertItem(c);
    }
    contacts.commit();

    OvSmsDbAccessor sms(store.db);
    sms.transaction();
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    // Repeated entries act as weights: type 1 gets about 30% of the messages, type 3 about 20%,
    // the others about 10% each.
    const int boxes[] = {1, 1, 1, 2, 3, 3, 4, 18, 64, 20};
    for (int i = 0; i < kMessages; ++i) {
        OvSmsRecord r;
        // Only the first 500 contacts get messages, about ten each.
        r.setSmsNumber(store.numbers.at(int(random() % 500)));
        r.setSmsTime(start.addSecs(qint64(i) * 97));
        r.setContent(QStringLiteral("Message %1: a few words of text as people write them").arg(i));
        r.setExtendBoxType(SMS_EXTEND_TYPE(boxes[random() % 10]));
        r.setLocation(i % 20 == 0 ? LOCATION_SIM : LOCATION_PC);
        // Ten messages share each group id from 1 to 10; id 3 has i = 1000, 1050 and so on to
        // 1450. The rest carry 0.
        r.setSmsGroupSmsIdentification(i % 50 == 0 ? unsigned(1 + i / 500) : 0);
        r.setComplexIndex(QString::number(i));
        sms.InsertItem(r);
    }
    sms.commit();

    OvVoiceDbAccessor calls(store.db);
    calls.transaction();
    for (int i = 0; i < kCalls; ++i) {
        OvVoiceRecord call(-1, store.numbers.at(int(random() % 500)), start.addSecs(qint64(i) * 311),
                           start.addSecs(qint64(i) * 311 + 5), 60, CALL_RECORD_TYPE(i % 3));
        calls.InsertItem(call);
    }
    calls.commit();
}

// Rows must hold pointers the caller owns, since they are deleted here. The counter is overwritten
// on each iteration, not summed.
template <class Rows> void Report(benchmark::State &state, Rows rows)
{
    state.counters["rows"] = double(rows.size());
    qDeleteAll(rows);
}

// The call text is pasted after "table.", so its arguments are evaluated again inside the timed
// part of each iteration. Opening the accessor is outside the loop, and counting and freeing the
// rows happen with the clock stopped. Without the freeing, every iteration would leak its whole
// result.
#define DB_LIST_BENCH(name, Accessor, call)                                                                          \
    void name(benchmark::State &state)                                                                               \
    {                                                                                                                \
        Accessor table(g_Store->db);                                                                                 \
        for (auto _ : state) {                                                                                       \
            auto rows = table.call;                                                                                  \
            benchmark::DoNotOptimize(rows);                                                                          \
            state.PauseTiming();                                                                                     \
            Report(state, rows);                                                                                     \
            state.ResumeTiming();                                                                                    \
        }                                                                                                            \
    }                                                                                                                \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)

// SMS table.
DB_LIST_BENCH(Sms_LoadChatSessionByNumber_Whole, OvSmsDbAccessor,
              LoadChatSessionByNumber(g_Store->numbers.at(7), NUMBER_MATCH_WHOLE));
// The tail of contact 7 is "10000259", its number without the leading 139.
DB_LIST_BENCH(Sms_LoadChatSessionByNumber_Tail, OvSmsDbAccessor,
              LoadChatSessionByNumber(g_Store->numbers.at(7).right(8), NUMBER_MATCH_TAIL));
DB_LIST_BENCH(Sms_LoadChatSessionByGroupId, OvSmsDbAccessor, LoadChatSessionByGroupId(3));
DB_LIST_BENCH(Sms_getDraftForChatSessionByGroupId, OvSmsDbAccessor, getDraftForChatSessionByGroupId(3));
DB_LIST_BENCH(Sms_loadAllChatSms, OvSmsDbAccessor, loadAllChatSms());
DB_LIST_BENCH(Sms_loadMultiChaterSms, OvSmsDbAccessor, loadMultiChaterSms());
DB_LIST_BENCH(Sms_loadAllSmsSimList, OvSmsDbAccessor, loadAllSmsSimList());
DB_LIST_BENCH(Sms_getUnreadSms, OvSmsDbAccessor, getUnreadSms());
DB_LIST_BENCH(Sms_getUnreadMeSms, OvSmsDbAccessor, getUnreadMeSms());
DB_LIST_BENCH(Sms_loadSmsItemFromBox_Inbox, OvSmsDbAccessor,
              loadSmsItemFromBox({SMS_EXTEND_READ, SMS_EXTEND_UNREAD, SMS_EXTEND_TYPE(18)}, LOCATION_PC));
// Among the stored texts only message 4321 contains these digits, and no number messages are sent
// under does.
DB_LIST_BENCH(Sms_searchSmsInDb, OvSmsDbAccessor, searchSmsInDb(QStringLiteral("4321")));

// Contact table.
DB_LIST_BENCH(Contact_LoadPCOrSIMItem, OvContactsDbAccessor, LoadPCOrSIMItem(1));
// 267 contacts were given this group: 333 have i % 6 == 2, less the 66 that are also multiples of
// ten.
DB_LIST_BENCH(Contact_LoadGroupItem, OvContactsDbAccessor, LoadGroupItem(2003));
DB_LIST_BENCH(Contact_SearchAllItem_Fuzzy, OvContactsDbAccessor, SearchAllItem(QStringLiteral("12"), true));
DB_LIST_BENCH(Contact_SearchPCOrSIMItem_Fuzzy, OvContactsDbAccessor,
              SearchPCOrSIMItem(QStringLiteral("contact 1"), 1, true));
DB_LIST_BENCH(Contact_SearchGroupItem_Fuzzy, OvContactsDbAccessor,
              SearchGroupItem(QStringLiteral("7"), 2002, true));
DB_LIST_BENCH(Contact_searchNumberMatchItem_Tail, OvContactsDbAccessor,
              searchNumberMatchItem(g_Store->numbers.at(1234).right(8), 1, NUMBER_MATCH_TAIL));
DB_LIST_BENCH(Contact_searchNumberMatchItem_Whole, OvContactsDbAccessor,
              searchNumberMatchItem(g_Store->numbers.at(1234), 1, NUMBER_MATCH_WHOLE));

// Call log.
DB_LIST_BENCH(Voice_loadAllRecordItems, OvVoiceDbAccessor, loadAllRecordItems());
DB_LIST_BENCH(Voice_loadRecordItemsByNumber_Tail, OvVoiceDbAccessor,
              loadRecordItemsByNumber(g_Store->numbers.at(7).right(8), NUMBER_MATCH_TAIL));

// Scalar look-ups the views run in bulk.
void Sms_getUnreadSmsCount(benchmark::State &state)
{
    OvSmsDbAccessor table(g_Store->db);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.getUnreadSmsCount());
}
BENCHMARK(Sms_getUnreadSmsCount)->Unit(benchmark::kMicrosecond);

// The contact list model asks for the latest message of every listed contact.
void Sms_getLastSmsInfoByNumber_AllContacts(benchmark::State &state)
{
    // One iteration is 2,000 look-ups, so the time is for the full list. At least 1,500 of them
    // ask for a number that has no message, which makes the miss path weigh heavily.
    OvSmsDbAccessor table(g_Store->db);
    for (auto _ : state) {
        int found = 0;
        for (const QString &number : std::as_const(g_Store->numbers))
            found += int(table.getLastSmsInfoByNumber(number).size());
        state.counters["found"] = found;
    }
}
BENCHMARK(Sms_getLastSmsInfoByNumber_AllContacts)->Unit(benchmark::kMillisecond);

void Contact_FindContactByNumber(benchmark::State &state)
{
    OvContactsDbAccessor table(g_Store->db);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.FindContactByNumber(g_Store->numbers.at(999)));
}
BENCHMARK(Contact_FindContactByNumber)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Store store;
    // Filling comes before the library starts, so its cost is in no figure, but it is paid even
    // when a filter selects a single benchmark.
    Fill(store);
    g_Store = &store;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_Store = nullptr;
    return 0;
}
