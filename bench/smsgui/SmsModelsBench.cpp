// Filling and sorting the SMS view models against Qt's standard model and sort
// proxy holding the same rows. Each pair runs in the same process on the same rows:
//   BM_BoxTable_FillByTime   vs BM_Standard_FillByTime   (load, newest first)
//   BM_BoxTable_SortByName   vs BM_Standard_SortByName
//   BM_BoxTable_SortByNumber vs BM_Standard_SortByNumber
//   BM_Chat_Group            vs BM_Standard_FillByTime   (grouping into conversations)
#include "OvSmsChatModel.h"
#include "OvSmsRecordModel.h"

#include <QGuiApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

namespace {

// Both sides depend on this count: messages() makes this many rows, and fillStandard() sizes the
// standard model with it before setting cells by row index.
constexpr int kRows = 5000;

// 5,000 messages: 400 correspondents (half with a contact name), some group sends,
// times spread over a year, one in ten without a time.
const QMap<int, OvSmsEntity> &messages()
{
    // Built on the first call and handed out by reference afterwards, so the benchmarks that
    // follow read the very same rows.
    static const QMap<int, OvSmsEntity> rows = [] {
        QMap<int, OvSmsEntity> out;
        const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
        for (int i = 1; i <= kRows; ++i) {
            OvSmsEntity e;
            e.setID(i);
            // 7919 shares no factor with 400, so consecutive messages jump between correspondents
            // and 400 messages in a row reach every one: message 1 goes to 319, message 2 to 238.
            const int who = (i * 7919) % 400;
            // Padding to seven digits keeps the numbers equally long. Correspondent 319 gives 319
            // * 1237 = 394603, hence +491510394603. The largest product, 399 * 1237 = 493563,
            // stays under the modulus, so no two correspondents share a number.
            e.setSmsNumber(QStringLiteral("+49151%1").arg(who * 1237 % 10000000, 7, 10, QLatin1Char('0')));
            if (who % 2 == 0)
                e.setName(QStringLiteral("Contact %1").arg(who));
            // The remainder keeps offsets within 365 days of seconds. Times climb with the ID up
            // to message 301 and wrap at 302, so ID order is not time order and the time sort has
            // work to do. The largest product, 5000 * 104729, still fits an int.
            e.setSmsTime(i % 10 == 0 ? QDateTime() : start.addSecs(qint64((i * 104729) % 31536000)));
            e.setContent(QStringLiteral("Message number %1 with a little text in it").arg(i));
            e.setExtendBoxType(SMS_EXTEND_TYPE(1 + i % 4));
            e.setLocation(LOCATION_PC);
            // Every thirteenth message gets a group number from 1 to 50, message 13 for instance
            // 14; the others carry 0.
            e.setSmsGroupSmsIdentification(i % 13 == 0 ? unsigned(i % 50 + 1) : 0u);
            out.insert(i, e);
        }
        return out;
    }();
    return rows;
}

const QList<OvSmsEntity> &chatInput()
{
    static const QList<OvSmsEntity> list = [] {
        QList<OvSmsEntity> l = messages().values();
        // Swapping the arguments turns the ascending LessThan into a descending order. Entries
        // that compare equal keep the ID order in which the map's values() lists them.
        std::stable_sort(l.begin(), l.end(), [](const OvSmsEntity &a, const OvSmsEntity &b) {
            return OvSmsEntity::LessThan(b, a);
        });
        return l;
    }();
    return list;
}

// The same nine cells the box table shows.
void fillStandard(QStandardItemModel &model)
{
    // clear() deletes the old items and also drops the dimensions, so both counts are set again.
    // Sizing up front lets setItem() fill existing cells instead of growing the model.
    model.clear();
    model.setColumnCount(9);
    model.setRowCount(kRows);
    int r = 0;
    for (const OvSmsEntity &e : messages()) {
        // The position in this array is the column number the sorts use: 1 is the number, 2 the
        // name, 3 the time. The time stays a QDateTime in the variant, so the proxy compares it as
        // a time and not as text.
        const QVariant cells[9] = {e.getPortraitPath(), e.getSmsNumber(), e.getName(), e.getSmsTime(), e.getContent(),
                                   QString(), int(e.getLocation()), e.getID(),
                                   QStringLiteral("%1/%2").arg(e.getConcatReceivedCount()).arg(e.getConcatTotalCount())};
        for (int c = 0; c < 9; ++c) {
            auto *item = new QStandardItem;
            item->setData(cells[c], Qt::DisplayRole);
            // The model takes ownership of the item here, so nothing else deletes it.
            model.setItem(r, c, item);
        }
        ++r;
    }
}

void BM_BoxTable_FillByTime(benchmark::State &state)
{
    OvSmsRecordModel model;
    for (auto _ : state)
        model.SetSmsEntityData(messages(), SMS_BOX_PC_INBOX);
    benchmark::DoNotOptimize(model.rowCount());
}

void BM_Standard_FillByTime(benchmark::State &state)
{
    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    for (auto _ : state) {
        // Filled detached, as a loader would: a sorted proxy re-sorts on every item.
        proxy.setSourceModel(nullptr);
        fillStandard(model);
        proxy.setSourceModel(&model);
        // Column 3 is the time cell from fillStandard().
        proxy.sort(3, Qt::DescendingOrder);
    }
    benchmark::DoNotOptimize(proxy.rowCount());
}

void sortBoxTable(benchmark::State &state, int column)
{
    OvSmsRecordModel model;
    // Loaded before the loop, so the timing covers sorting alone.
    model.SetSmsEntityData(messages(), SMS_BOX_PC_INBOX);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        model.sort(column, order);
        // Flipping the direction makes each pass reorder the rows instead of sorting a table
        // already in the requested order.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}

void sortStandard(benchmark::State &state, int column)
{
    QStandardItemModel model;
    fillStandard(model);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        proxy.sort(column, order);
        // The flip matters more here: with its default dynamic sorting, the proxy returns at once
        // when asked for the column and order it already has.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}

void BM_BoxTable_SortByName(benchmark::State &state) { sortBoxTable(state, 2); }
void BM_Standard_SortByName(benchmark::State &state) { sortStandard(state, 2); }
void BM_BoxTable_SortByNumber(benchmark::State &state) { sortBoxTable(state, 1); }
void BM_Standard_SortByNumber(benchmark::State &state) { sortStandard(state, 1); }

void BM_Chat_Group(benchmark::State &state)
{
    OvSmsChatModel model;
    for (auto _ : state)
        model.setSmsEntityData(chatInput(), SmsInfo_Time, true);
    state.counters["conversations"] = model.rowCount();
}

BENCHMARK(BM_BoxTable_FillByTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Standard_FillByTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxTable_SortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Standard_SortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxTable_SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Standard_SortByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chat_Group)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, whose constructor picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt removes the options it recognises from argc and argv, and the benchmark library then
    // parses what is left.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
