// The rows a list keeps between loads: which writes it may merge, and where merged
// rows go (the store's order: stored time text, newest first, then the higher ID).
#include "OvSmsLoadedRows.h"

#include <gtest/gtest.h>

namespace {

// Checks rows kept in memory against a stamp of the store. fill() takes the rows with the stamp
// they were read at, noteWritten() adds the IDs a write touched with the stamps before and after
// it, and merge() puts the rows read again in place. canMerge() tells whether the noted writes
// explain a stamp, isCurrent() whether nothing is left to read. Writes have to be noted in
// sequence, each on top of the last known stamp. loadedRow() builds the input and loadedIds()
// reduces the result to IDs.
OvSmsEntity loadedRow(int id, const QDateTime &time, const QString &text = QStringLiteral("text"))
{
    OvSmsEntity row;
    row.setID(id);
    row.setSmsTime(time);
    row.setContent(text);
    return row;
}

QList<int> loadedIds(const OvSmsLoadedRows &rows)
{
    QList<int> ids;
    for (const OvSmsEntity &row : rows.rows())
        ids << row.getID();
    return ids;
}

const QDateTime kNoon(QDate(2026, 3, 10), QTime(12, 0));

TEST(SmsLoadedRowsTest, OnlyWritesNotedOnTopOfTheLoadedStampCanBeMerged)
{
    using Stamp = OvSmsLoadedRows::Stamp;
    // The noted write moves the first number from 10 to 11. In elsewhere the second number has
    // moved too, from 3 to 4, which no noted write explains.
    const Stamp loaded{10, 3, 0}, afterArrival{11, 3, 0}, elsewhere{11, 4, 0}, unreadable{};
    OvSmsLoadedRows rows(OvSmsLoadedRows::Order::NewestFirst);
    EXPECT_FALSE(rows.canMerge(loaded)) << "nothing loaded yet";
    rows.fill({loadedRow(1, kNoon)}, loaded);
    EXPECT_TRUE(rows.isCurrent(loaded));
    rows.noteWritten({2}, loaded, afterArrival);
    EXPECT_TRUE(rows.canMerge(afterArrival));
    EXPECT_FALSE(rows.isCurrent(afterArrival)) << "row 2 is still to be read";
    EXPECT_EQ(rows.pendingIds(), QVector<int>{2});
    EXPECT_FALSE(rows.canMerge(elsewhere)) << "another connection wrote";
    // The rows are known up to {11, 3, 0}, so a note that starts at {11, 4, 0} leaves a gap and
    // must not make its end stamp mergeable.
    rows.noteWritten({3}, elsewhere, Stamp{12, 4, 0});
    EXPECT_FALSE(rows.canMerge(Stamp{12, 4, 0})) << "noted on top of an unknown write";
    rows.fill({}, unreadable);
    EXPECT_FALSE(rows.isCurrent(unreadable)) << "an unreadable stamp never counts as unchanged";
}

TEST(SmsLoadedRowsTest, MergedRowsTakeTheirPlaceInTheStoreOrder)
{
    // Rows 3 and 2 share noon and row 1 is a minute older, so ID 0 at noon must land between 2 and
    // 1: time decides first, the ID only among equals.
    const QDateTime earlier = kNoon.addSecs(-60), later = kNoon.addSecs(60);
    const struct {
        const char *what;
        QVector<int> written;
        QList<OvSmsEntity> fresh; // the written rows read again, those still in the list
        QList<int> order;
    } cases[] = {
        {"newest", {9}, {loadedRow(9, later)}, {9, 3, 2, 1}},
        {"same time, lower ID: after the higher IDs", {0}, {loadedRow(0, kNoon)}, {3, 2, 0, 1}},
        {"oldest", {9}, {loadedRow(9, earlier.addSecs(-1))}, {3, 2, 1, 9}},
        {"no time: as the empty text, last", {9}, {loadedRow(9, QDateTime())}, {3, 2, 1, 9}},
        {"a written row moved", {1}, {loadedRow(1, later)}, {1, 3, 2}},
        {"a written row no longer in the list", {1}, {}, {3, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OvSmsLoadedRows rows(OvSmsLoadedRows::Order::NewestFirst);
        const OvSmsLoadedRows::Stamp stamp{1, 1, 0}, after{2, 1, 0};
        rows.fill({loadedRow(3, kNoon), loadedRow(2, kNoon), loadedRow(1, earlier)}, stamp);
        rows.noteWritten(c.written, stamp, after);
        rows.merge(c.fresh);
        EXPECT_EQ(loadedIds(rows), c.order);
        // Merging settles the pending IDs, even one that came back without a row, so the rows now
        // count as read at the later stamp.
        EXPECT_TRUE(rows.isCurrent(after));
    }
}

TEST(SmsLoadedRowsTest, MatchingFindsNameNumberOrTextInEitherCase)
{
    OvSmsLoadedRows rows(OvSmsLoadedRows::Order::ById);
    OvSmsEntity named = loadedRow(1, kNoon, QStringLiteral("see you"));
    named.setName(QStringLiteral("Ann"));
    OvSmsEntity numbered = loadedRow(2, kNoon, QStringLiteral("50% off_now"));
    numbered.setSmsNumber(QStringLiteral("+4915100000001"));
    rows.fill({named, numbered}, {1, 1, 0});
    // "%" and "_" are wildcards in an SQL LIKE; here they must match as plain characters, so they
    // find only row 2, whose text contains both.
    const struct {
        QString key;
        QList<int> ids;
    } cases[] = {{QStringLiteral("ann"), {1}}, {QStringLiteral("SEE"), {1}}, {QStringLiteral("0001"), {2}},
                 {QStringLiteral("%"), {2}},   {QStringLiteral("_"), {2}},   {QStringLiteral("zzz"), {}}};
    for (const auto &c : cases) {
        QList<int> found;
        for (const OvSmsEntity &row : rows.matching(c.key))
            found << row.getID();
        EXPECT_EQ(found, c.ids) << c.key.toStdString();
    }
}

} // namespace
