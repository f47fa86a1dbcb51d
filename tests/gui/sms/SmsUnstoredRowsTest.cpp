// The file of message rows a run could not store: read back as written (a
// conversation's order needs the milliseconds), refused whole when it is not such a
// file, and applied only where the store still matches, so a row stored after all is
// not stored twice and an ID used again by another message is left alone.
#include "OvSmsDbAccessor.h"
#include "OvSmsUnstoredRows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using OvSmsUnstoredRows::Applied;
using OvSmsUnstoredRows::Op;
using OvSmsUnstoredRows::Row;

// Takes message rows through the three steps of an unstored-rows file: Format writes them, Parse
// reads them back or refuses the text, and Apply carries one operation out on a database. The
// first two tests work on text in memory, the last on a real store in a temporary folder. All rows
// come from this helper, which sets no ID; a test that updates or deletes gives the row its ID
// first.
OvSmsRecord message(const QString &number, const QString &text, const QDateTime &time)
{
    OvSmsRecord row;
    row.setSmsNumber(number);
    row.setContent(text);
    row.setSmsTime(time);
    row.setLocation(LOCATION_PC);
    row.setExtendBoxType(SMS_EXTEND_SENT);
    row.setSmsSendStatus(SMS_SEND_SENT);
    return row;
}

// The 456 ms are there so that a loss of milliseconds shows, and adding 100 ms still stays within
// the second. The date is also searched for as text in the damaged files below, so the two have to
// change together.
const QDateTime kSent(QDate(2026, 12, 18), QTime(1, 2, 3, 456));

TEST(SmsUnstoredRowsTest, RowsAreReadBackAsWritten)
{
    // The line break, tab, quotes and non-ASCII letters would expose an error in escaping or
    // encoding.
    QList<Row> rows{{Op::Insert, message("+491", "two\nlines\tand \"quotes\" \u00e4\u20ac", kSent)},
                    {Op::Update, message("+492", "updated", kSent.addSecs(-60))},
                    {Op::Delete, message("+493", "deleted", kSent.addSecs(-120))}};
    rows[0].row.setSmsGroupSmsIdentification(7);
    rows[0].row.setConcatTotalCount(3);
    rows[0].row.setConcatReceivedCount(3);
    rows[1].row.setID(41);
    rows[2].row.setID(42);
    QList<Row> read;
    // Fatal, like the size check after it, because the loop indexes both lists.
    ASSERT_TRUE(OvSmsUnstoredRows::Parse(OvSmsUnstoredRows::Format(rows), read));
    ASSERT_EQ(read.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].op, rows[i].op);
        EXPECT_EQ(read[i].row.toStringList(), rows[i].row.toStringList());
        // Compared by itself since QDateTime equality includes the milliseconds.
        EXPECT_EQ(read[i].row.getSmsTime(), rows[i].row.getSmsTime()) << "to the millisecond";
        // The inserted row was never given an ID, so it reads back as -1; the others must keep 41
        // and 42.
        EXPECT_EQ(read[i].row.getID(), i == 0 ? -1 : rows[i].row.getID());
    }
}

TEST(SmsUnstoredRowsTest, AnythingButSuchAFileIsRefusedWhole)
{
    // The lambda builds the row in place because its ID has to be set before the row goes into the
    // list.
    const QByteArray good = OvSmsUnstoredRows::Format({{Op::Update, [] {
                                                            OvSmsRecord row = message("+491", "text", kSent);
                                                            row.setID(5);
                                                            return row;
                                                        }()}});
    // Most cases copy the good text and change one spot, since replace works on the array itself.
    // The search texts depend on how Format spaces its JSON. If one stops matching, the text stays
    // good, Parse accepts it and the case fails rather than passing unnoticed.
    const struct {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"not JSON", "rows: 1"},
        {"empty", ""},
        {"another program's JSON", R"({"rows":[]})"},
        {"a later version", QByteArray(good).replace("\"version\": 1", "\"version\": 2")},
        {"an unknown operation", QByteArray(good).replace("\"update\"", "\"merge\"")},
        {"an update without its row", QByteArray(good).replace("\"id\": 5", "\"id\": 0")},
        {"a time that is none", QByteArray(good).replace("2026-12-18T", "2026-13-18T")},
        {"a row short of a field", QByteArray(good).replace("\"+491\",", "")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so that a Parse which cleared or extended the list before refusing
        // would be noticed.
        QList<Row> read{{Op::Insert, message("+499", "before", kSent)}};
        EXPECT_FALSE(OvSmsUnstoredRows::Parse(c.text, read));
        // Fatal because first() below needs a row.
        ASSERT_EQ(read.size(), 1) << "nothing read";
        EXPECT_EQ(read.first().row.getContent(), "before");
    }
    QList<Row> read;
    // Shows that the refusals above come from the single change made and not from the base text.
    EXPECT_TRUE(OvSmsUnstoredRows::Parse(good, read)) << "the control case";
}

TEST(SmsUnstoredRowsTest, RowsAreAppliedOnlyWhereTheStoreStillMatches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OvSmsDbAccessor db(dir.filePath("OvDb"));
    // LoadAllItem hands over its items, so they are deleted after counting.
    const auto count = [&] {
        QMap<int, OvDbItemBase *> all = db.LoadAllItem();
        const int n = int(all.size());
        qDeleteAll(all);
        return n;
    };
    const auto contentOf = [&](int id) {
        std::unique_ptr<OvDbItemBase> item(db.GetItem(id));
        const auto *row = dynamic_cast<const OvSmsRecord *>(item.get());
        return row ? row->getContent() : QStringLiteral("<none>");
    };

    OvSmsRecord sent = message("+491", "sent", kSent);
    // Apply also has to put the new ID into the row passed in, because the steps below address the
    // stored message by it.
    EXPECT_EQ(OvSmsUnstoredRows::Apply(db, Op::Insert, sent), Applied::Written);
    // 456 + 100 = 556 ms, so number, text and second agree with the stored row, and the insert
    // must not add a second one.
    OvSmsRecord again = message("+491", "sent", kSent.addMSecs(100)); // the same second
    EXPECT_EQ(OvSmsUnstoredRows::Apply(db, Op::Insert, again), Applied::AlreadyThere) << "stored after all";
    EXPECT_EQ(count(), 1);

    // The row's ID now names another message (the owed row went, its ID was used again).
    OvSmsRecord other = message("+492", "another message", kSent);
    // Same ID, but another number and text: the ID alone must not be enough for a match.
    other.setID(sent.getID());
    for (Op op : {Op::Update, Op::Delete}) {
        SCOPED_TRACE(int(op));
        EXPECT_EQ(OvSmsUnstoredRows::Apply(db, op, other), Applied::AlreadyThere);
        EXPECT_EQ(contentOf(sent.getID()), "sent") << "left alone";
    }
    OvSmsRecord failed = sent;
    // The send status is not part of the match. The row still counts as the stored message, so the
    // update is written, and so is the delete after it.
    failed.setSmsSendStatus(SMS_SEND_FAILED);
    EXPECT_EQ(OvSmsUnstoredRows::Apply(db, Op::Update, failed), Applied::Written);
    EXPECT_EQ(OvSmsUnstoredRows::Apply(db, Op::Delete, failed), Applied::Written);
    EXPECT_EQ(count(), 0);
}

} // namespace
