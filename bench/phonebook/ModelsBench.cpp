// The phonebook's view models against Qt's QStandardItemModel holding the same rows,
// in the same run: 2,250 contacts (2,000 on the computer, 250 on the SIM card) and
// 5,000 messages in the SMS table. Each iteration fills and sorts both; the counters
// give both times in milliseconds and their ratio (goal: at most 3).
//
//   Table            OvContactsModel: fill (sorted by name), sort by name descending,
//                    by mobile number ascending; the standard model: eleven columns
//                    filled, the same two sorts
//   List             OvContactRecordListModel: fill with the newest message of every
//                    contact, pinyin sort; the standard model: one column holding the
//                    same text and map, sorted by name
//   ListFirstLetter  the same with the first-letter index (GB 2312 keys, header rows)
//   GroupList        OvContactGroupListModel: ten groups with their 2,000 PC contacts;
//                    the standard model: the same tree, sorted
//   NewestMessages   the list's one query for the newest message of every number
#include "OvContactGroupListModel.h"
#include "OvContactRecordListModel.h"
#include "OvContactsModel.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>

namespace {

constexpr int kPcContacts = 2000;
constexpr int kSimContacts = 250;
constexpr int kMessages = 5000;
constexpr int kGroups = 10;

struct Data {
    QTemporaryDir dir;
    QString db;
    QMap<int, OvContactRecord> contacts;
    QMap<int, OvContactRecord> pcContacts;
    QMap<int, OvGroupRecord> groups;
};

Data *g_Data = nullptr;

QString Number(int i)
{
    return QStringLiteral("139%1").arg(10000000 + i * 37, 8, 10, QLatin1Char('0'));
}

// Half the names Chinese (surname and given name), half Latin, in no order.
QString Name(std::mt19937 &random)
{
    static const QString surnames = QStringLiteral("张王李赵刘陈杨黄周吴徐孙马朱胡郭何高林罗");
    static const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰涛明超秀霞平刚");
    static const char *const latin[] = {"Anna", "bruno", "Chloe", "david", "Emil", "Farah", "gustav", "Hana",
                                        "Ivan", "julia", "Kenji", "lena", "Marco", "nora", "Oskar", "Pia"};
    if (random() % 2)
        return QString(surnames.at(int(random() % surnames.size()))) + given.at(int(random() % given.size())) +
               given.at(int(random() % given.size()));
    return QString::fromLatin1(latin[random() % 16]) + QLatin1Char(' ') + QChar(QLatin1Char('A' + random() % 26)) +
           QString::number(random() % 1000);
}

void Fill(Data &data)
{
    data.db = data.dir.filePath(QStringLiteral("OvDb"));
    std::mt19937 random(42);
    for (int g = 1; g <= kGroups; ++g)
        data.groups.insert(g, OvGroupRecord(g, QStringLiteral("Group %1").arg(g), QString()));
    for (int i = 1; i <= kPcContacts + kSimContacts; ++i) {
        OvContactRecord c;
        c.setID(i);
        c.setContactName(Name(random));
        c.setPhoneNumber(Number(i));
        c.setEmail(QStringLiteral("c%1@example.org").arg(i));
        const bool sim = i > kPcContacts;
        c.setLocation(sim ? 0 : 1);
        c.setGroupId(sim ? -1 : 1 + int(random() % kGroups));
        data.contacts.insert(i, c);
        if (!sim)
            data.pcContacts.insert(i, c);
    }
    OvSmsDbAccessor sms(data.db);
    sms.transaction();
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < kMessages; ++i) {
        OvSmsRecord r;
        r.setSmsNumber(Number(1 + int(random() % 1500)));
        r.setSmsTime(start.addSecs(qint64(i) * 97));
        r.setContent(QStringLiteral("Message %1: a few words of text as people write them").arg(i));
        r.setExtendBoxType(SMS_EXTEND_TYPE(1));
        r.setLocation(LOCATION_PC);
        sms.InsertItem(r);
    }
    sms.commit();
}

QList<QStandardItem *> TableRow(const OvContactRecord &c)
{
    QList<QStandardItem *> row;
    const QString cells[] = {QString(), c.getHeadPortraitPath(), c.getContactName(), c.getPhoneNumber(),
                             c.getHomeNumber(), c.getOfficeNumber(), c.getEmail(), QString(), c.getSoundFilePath(),
                             c.getSecondName(), QString::number(c.getID())};
    for (const QString &cell : cells)
        row << new QStandardItem(cell);
    return row;
}

QStandardItem *ListItem(const OvContactRecord &c)
{
    auto *item = new QStandardItem(c.getContactName());
    item->setData(QVariantMap{{QStringLiteral("0"), c.getID()}, {QStringLiteral("1"), c.getContactName()},
                              {QStringLiteral("3"), c.getPhoneNumber()}, {QStringLiteral("6"), c.getEmail()},
                              {QStringLiteral("10"), c.getLocation()}},
                  Qt::UserRole + 1);
    return item;
}

// Times both sides of one iteration; the counters carry the means and the ratio.
void SideBySide(benchmark::State &state, const std::function<void()> &ours, const std::function<void()> &standard)
{
    qint64 oursNs = 0, standardNs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ours();
        oursNs += timer.nsecsElapsed();
        timer.restart();
        standard();
        standardNs += timer.nsecsElapsed();
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = double(oursNs) / n / 1e6;
    state.counters["standard_ms"] = double(standardNs) / n / 1e6;
    state.counters["ratio"] = standardNs ? double(oursNs) / double(standardNs) : 0.0;
}

void Table(benchmark::State &state)
{
    OvContactsModel model;
    QStandardItemModel standard;
    SideBySide(
        state,
        [&] {
            model.SetContactRecordData(g_Data->contacts);
            model.sort(2, Qt::DescendingOrder);
            model.sort(3, Qt::AscendingOrder);
            benchmark::DoNotOptimize(model.rowCount());
        },
        [&] {
            standard.clear();
            for (const OvContactRecord &c : std::as_const(g_Data->contacts))
                standard.appendRow(TableRow(c));
            standard.sort(2, Qt::AscendingOrder);
            standard.sort(2, Qt::DescendingOrder);
            standard.sort(3, Qt::AscendingOrder);
            benchmark::DoNotOptimize(standard.rowCount());
        });
}

void List(benchmark::State &state, bool firstLetter)
{
    OvContactRecordListModel model(nullptr, g_Data->db);
    QStandardItemModel standard;
    SideBySide(
        state,
        [&] {
            if (firstLetter)
                model.SetRecordListDataWithFirstLetter(g_Data->contacts);
            else
                model.SetRecordListData(g_Data->contacts);
            benchmark::DoNotOptimize(model.rowCount());
        },
        [&] {
            standard.clear();
            for (const OvContactRecord &c : std::as_const(g_Data->contacts))
                standard.appendRow(ListItem(c));
            standard.sort(0, Qt::AscendingOrder);
            benchmark::DoNotOptimize(standard.rowCount());
        });
}

void GroupList(benchmark::State &state)
{
    OvContactGroupListModel model;
    QStandardItemModel standard;
    SideBySide(
        state,
        [&] {
            model.setupModelData(g_Data->groups, g_Data->pcContacts);
            benchmark::DoNotOptimize(model.rowCount());
        },
        [&] {
            standard.clear();
            QMap<int, QStandardItem *> groups;
            for (const OvGroupRecord &g : std::as_const(g_Data->groups)) {
                auto *item = new QStandardItem(g.getGroupName());
                groups.insert(g.getID(), item);
                standard.appendRow(item);
            }
            for (const OvContactRecord &c : std::as_const(g_Data->pcContacts))
                groups.value(c.getGroupId())->appendRow(ListItem(c));
            standard.sort(0, Qt::AscendingOrder);
            benchmark::DoNotOptimize(standard.rowCount());
        });
}

// The one query behind keys "7" and "8" of the list.
void NewestMessages(benchmark::State &state)
{
    OvSmsDbAccessor sms(g_Data->db);
    for (auto _ : state)
        benchmark::DoNotOptimize(sms.getLastSmsInfoOfAllNumbers().size());
}

BENCHMARK(NewestMessages)->Unit(benchmark::kMillisecond);
BENCHMARK(Table)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(List, SortedByName, false)->Name("List")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(List, FirstLetter, true)->Name("ListFirstLetter")->Unit(benchmark::kMillisecond);
BENCHMARK(GroupList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Data data;
    // A program folder of its own: no configuration, no language file, no message box.
    OvGlobalEnv::SetAppWorkingPath(data.dir.path());
    OvLanguageTool::SetErrorSink([](const QString &) {});
    Fill(data);
    g_Data = &data;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_Data = nullptr;
    return 0;
}
