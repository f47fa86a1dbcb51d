// The SMS table's read and delete queries: chat sessions by group send and by
// number, chat lists, SIM list, unread lists and counts, boxes, the latest message
// of a number. Rows on the SIM never belong to a chat session.
#include "OvSmsDbAccessor.h"

#include "OvDbText.h"
#include "OvSmsRecord.h"

namespace {

// Drafts: unsent, alone or flagged important or dustbin.
const QString kDraft = QStringLiteral("ExtendBoxType in ('4','20','36','52')");
// Must list the same kinds as kDraft, or a row would show up both as a message and as a draft, or
// as neither. The kinds are sums: 52 is the draft 4 with both flags, 16 and 32, added.
const QString kNotDraft = QStringLiteral("ExtendBoxType not in ('4','20','36','52')");
// Also leaves out kind 64. The number sessions use this one; group sessions use kNotDraft and so
// keep their rows of kind 64.
const QString kNotDraftNorReport = QStringLiteral("ExtendBoxType not in ('4','20','36','52','64')");
// Unread, alone or flagged.
const QString kUnreadAny = QStringLiteral("ExtendBoxType in ('2','18','34','50')");
// Kept as quoted text like the other conditions here. A row whose Location is NULL fails this test
// as well as the test for '0'.
const QString kNotOnSim = QStringLiteral("Location<>'0'");
// Nearly every row is single-recipient: the unary plus keeps the planner on the
// number's index rather than the group-send index.
const QString kSingleRecipient = QStringLiteral("+SmsGroupSmsIdentification='0'");
// The ID breaks ties between messages of the same time, so repeated loads give the same order.
const QString kOldestFirst = QStringLiteral(" order by SmsTime ASC, ID ASC");
const QString kNewestFirst = QStringLiteral(" order by SmsTime DESC, ID DESC");

// Bound as decimal text, because the group-send column is compared with text such as '0' elsewhere
// in these queries.
QString GroupSend(int groupId)
{
    return QString::number(groupId);
}

} // namespace

// Two kinds 2 and 18 give "(?,?)" with the values "2" and "18". Marks and values grow together, so
// their order agrees. An empty list gives "()"; both callers turn that case away first.
OvDbCondition OvSmsDbAccessor::buildSubSqlForIn(const QVector<SMS_EXTEND_TYPE> &values)
{
    OvDbCondition in;
    QStringList marks;
    for (SMS_EXTEND_TYPE value : values) {
        marks << QStringLiteral("?");
        in.values << QString::number(int(value));
    }
    in.sql = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    return in;
}

// The returned text and its values belong together. In the session queries below it is the only
// piece with placeholders, so its values can be bound as they are.
OvDbCondition OvSmsDbAccessor::makeNumberFilterCondition(const QString &number, NumberMatchType type)
{
    return OvDbNumberMatch::Condition({QStringLiteral("SmsNumber")}, number, type);
}

// Group id 0 is what single-recipient messages carry, so passing 0 selects all of those instead of
// one group send. The same holds for the other three group functions, including the two that
// delete.
QList<OvDbItemBase *> OvSmsDbAccessor::LoadChatSessionByGroupId(int groupId)
{
    return RunDqlForList(QStringLiteral("select * from Sms where %1 and %2 and SmsGroupSmsIdentification=?")
                                 .arg(kNotDraft, kNotOnSim) +
                             kOldestFirst,
                         {GroupSend(groupId)}, parseStatementRow);
}

// The mirror of LoadChatSessionByGroupId: its two kind lists split the session between them, and
// here the latest draft comes first.
QList<OvDbItemBase *> OvSmsDbAccessor::getDraftForChatSessionByGroupId(int groupId)
{
    return RunDqlForList(QStringLiteral("select * from Sms where %1 and %2 and SmsGroupSmsIdentification=?")
                                 .arg(kDraft, kNotOnSim) +
                             kNewestFirst,
                         {GroupSend(groupId)}, parseStatementRow);
}

// No condition on the kind, so the drafts go together with the messages. Copies on the SIM stay.
bool OvSmsDbAccessor::deleteChatSessionByGroupId(int groupId)
{
    return ExecuteDML(QStringLiteral("delete from Sms where %1 and SmsGroupSmsIdentification=?").arg(kNotOnSim),
                      {GroupSend(groupId)});
}

// The draft list keeps the sent and received messages of the session in place; without it this
// would be deleteChatSessionByGroupId.
bool OvSmsDbAccessor::deleteChatSessionDraftByGroupId(int groupId)
{
    return ExecuteDML(
        QStringLiteral("delete from Sms where %1 and %2 and SmsGroupSmsIdentification=?").arg(kDraft, kNotOnSim),
        {GroupSend(groupId)});
}

QList<OvDbItemBase *> OvSmsDbAccessor::LoadChatSessionByNumber(const QString &number, NumberMatchType type)
{
    const OvDbCondition c = makeNumberFilterCondition(number, type);
    // All pieces go into one arg call, which replaces the markers in a single pass. Chained calls
    // would also look for markers inside text already inserted, such as a percent sign in the
    // number condition.
    return RunDqlForList(QStringLiteral("select * from Sms where %1 and %2 and %3 and %4")
                                 .arg(kNotDraftNorReport, kNotOnSim, kSingleRecipient, c.sql) +
                             kOldestFirst,
                         c.values, parseStatementRow);
}

// Several drafts may match, for instance when the match type accepts more than one spelling of the
// number; the newest wins. A failed query and a missing draft both give nullptr.
OvDbItemBase *OvSmsDbAccessor::getDraftForChatSessionByNumber(const QString &number, NumberMatchType type)
{
    const OvDbCondition c = makeNumberFilterCondition(number, type);
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select * from Sms where %1 and %2 and %3 and %4")
                            .arg(kDraft, kNotOnSim, kSingleRecipient, c.sql) +
                        kNewestFirst + QStringLiteral(" limit 1"),
                    rows, c.values))
        return nullptr;
    // Relies on ExecuteDQL giving true only when it fetched at least one row, as count and
    // getLastSmsInfoByNumber do too.
    return ParseQuerySqlRecord(rows.first());
}

// Removes more than LoadChatSessionByNumber shows: drafts and rows of kind 64 go too. The
// single-recipient condition spares group sends that include this number. Use the match type the
// session was loaded with, or other rows are hit.
bool OvSmsDbAccessor::deleteChatSessionByNumber(const QString &number, NumberMatchType type)
{
    const OvDbCondition c = makeNumberFilterCondition(number, type);
    return ExecuteDML(QStringLiteral("delete from Sms where %1 and %2 and %3").arg(kNotOnSim, kSingleRecipient, c.sql),
                      c.values);
}

bool OvSmsDbAccessor::deleteChatSessionDraftByNumber(const QString &number, NumberMatchType type)
{
    const OvDbCondition c = makeNumberFilterCondition(number, type);
    return ExecuteDML(
        QStringLiteral("delete from Sms where %1 and %2 and %3 and %4").arg(kDraft, kNotOnSim, kSingleRecipient, c.sql),
        c.values);
}

// Covers single-recipient and group-send rows, drafts included, and runs newest first, the reverse
// of a single session.
QList<OvDbItemBase *> OvSmsDbAccessor::loadAllChatSms()
{
    return RunDqlForList(QStringLiteral("select * from Sms where %1 and ExtendBoxType<>'64'").arg(kNotOnSim) +
                             kNewestFirst,
                         {}, parseStatementRow);
}

// Adding 0 makes SQLite compare as a number: '12' passes, '0' does not. Location and kind are not
// looked at, so drafts and rows on the SIM are included if they carry a group id.
QList<OvDbItemBase *> OvSmsDbAccessor::loadMultiChaterSms()
{
    return RunDqlForList(QStringLiteral("select * from Sms where SmsGroupSmsIdentification+0>0") + kNewestFirst, {},
                         parseStatementRow);
}

QList<OvDbItemBase *> OvSmsDbAccessor::loadAllSmsSimList()
{
    return RunDqlForList(QStringLiteral("select * from Sms where Location='0'") + kNewestFirst, {}, parseStatementRow);
}

// Takes the plain unread kind only. Rows flagged as well (18, 34, 50) are missing here but are
// counted by getUnreadSmsCount, so the two can differ.
QList<OvDbItemBase *> OvSmsDbAccessor::getUnreadSms()
{
    return RunDqlForList(QStringLiteral("select * from Sms where (Location='1' or Location='0') and ExtendBoxType='2'") +
                             kOldestFirst,
                         {}, parseStatementRow);
}

QList<OvDbItemBase *> OvSmsDbAccessor::getUnreadMeSms()
{
    return RunDqlForList(QStringLiteral("select * from Sms where Location='1' and ExtendBoxType='2'") + kOldestFirst, {},
                         parseStatementRow);
}

// The condition is pasted into the statement as it is, so it must be built from fixed text, with
// data passed through the values. A failed query reads as 0, which makes isExistUnreadSms answer
// false.
int OvSmsDbAccessor::count(const QString &where, const QVariantList &values)
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select count(*) from Sms where ") + where, rows, values))
        return 0;
    return rows.first().value(0).toInt();
}

// A message in 3 parts of which 2 have arrived adds 2; one with a total of 0 or 1 adds 1. "group
// by 1, 2" means the first two result columns, the casted ones. Pairs without rows have no key,
// and a failed query gives an empty hash.
QHash<QPair<int, int>, int> OvSmsDbAccessor::countPartsByLocationAndKind()
{
    QHash<QPair<int, int>, int> parts;
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select cast(Location as integer), cast(ExtendBoxType as integer), "
                                   "sum(case when cast(ConcatTotalMount as integer) < 2 then 1 "
                                   "else cast(ConcatReceivedCount as integer) end) from Sms group by 1, 2"),
                    rows))
        return parts;
    for (const QSqlRecord &row : rows)
        parts[{row.value(0).toInt(), row.value(1).toInt()}] = row.value(2).toInt();
    return parts;
}

int OvSmsDbAccessor::getPcDraftSmsCount()
{
    return count(QStringLiteral("Location='1' and ExtendBoxType='4'"));
}

int OvSmsDbAccessor::getUnreadSmsCountByLocation(LOCATION_TYPE location)
{
    return count(kUnreadAny + QStringLiteral(" and Location=?"), {QString::number(int(location))});
}

int OvSmsDbAccessor::getUnreadSmsCount()
{
    return count(kUnreadAny);
}

bool OvSmsDbAccessor::isExistUnreadSms()
{
    return getUnreadSmsCount() > 0;
}

QMap<int, OvDbItemBase *> OvSmsDbAccessor::loadSmsItemFromBox(const QVector<SMS_EXTEND_TYPE> &types,
                                                              LOCATION_TYPE location)
{
    // Without kinds there is nothing to match, so no statement is run.
    if (types.isEmpty())
        return {};
    const OvDbCondition in = buildSubSqlForIn(types);
    // The location is bound first because its placeholder stands before the list; the values must
    // follow the order of the marks.
    return RunDqlForMap(QStringLiteral("select * from Sms where Location=? and ExtendBoxType in ") + in.sql,
                        QVariantList{QString::number(int(location))} + in.values, parseStatementRow);
}

QMap<int, OvDbItemBase *> OvSmsDbAccessor::loadSmsItemFromBox(const QVector<SMS_EXTEND_TYPE> &types)
{
    if (types.isEmpty())
        return {};
    const OvDbCondition in = buildSubSqlForIn(types);
    return RunDqlForMap(QStringLiteral("select * from Sms where ExtendBoxType in ") + in.sql, in.values, parseStatementRow);
}

// Matches one exact kind in every store, the SIM rows included. Deleting kind 4 leaves the flagged
// drafts 20, 36 and 52.
bool OvSmsDbAccessor::deleteSmsItemFromBox(SMS_EXTEND_TYPE type)
{
    return ExecuteDML(QStringLiteral("delete from Sms where ExtendBoxType=?"), {QString::number(int(type))});
}

bool OvSmsDbAccessor::deleteAllItemInLocation(LOCATION_TYPE location)
{
    return ExecuteDML(QStringLiteral("delete from Sms where Location=?"), {QString::number(int(location))});
}

bool OvSmsDbAccessor::markRead(const QVector<int> &ids)
{
    if (ids.isEmpty())
        return true;
    // One transaction makes the change all or nothing: either every unread row of the list is
    // marked or none is.
    if (!writeTransaction())
        return false;
    bool written = true;
    // After the first failure the && skips the remaining statements. The kind is tested inside the
    // update itself, so a row that is flagged or already read keeps its kind.
    for (int id : ids)
        written = written && ExecuteDML(QStringLiteral("update Sms set ExtendBoxType=? where ID=? and ExtendBoxType=?"),
                                        {QString::number(int(SMS_EXTEND_READ)), id, QString::number(int(SMS_EXTEND_UNREAD))});
    if (!written) {
        rollback();
        return false;
    }
    return commitOrRollback();
}

// Replaces the whole kind whatever it was before, so a flag that should survive must already be
// part of the new value.
bool OvSmsDbAccessor::setExtendType(int id, SMS_EXTEND_TYPE kind)
{
    return ExecuteDML(QStringLiteral("update Sms set ExtendBoxType=? where ID=?"), {QString::number(int(kind)), id});
}

// Compares the number as exact text, without the match types of the session functions, and looks
// at drafts and SIM rows too.
QMap<QString, QString> OvSmsDbAccessor::getLastSmsInfoByNumber(const QString &number)
{
    QMap<QString, QString> latest;
    QVector<QSqlRecord> rows;
    if (ExecuteDQL(QStringLiteral("select SmsTime, Content from Sms where SmsNumber=?") + kNewestFirst +
                       QStringLiteral(" limit 1"),
                   rows, {number}))
        latest.insert(rows.first().value(0).toString(), rows.first().value(1).toString());
    return latest;
}

namespace {

// The newest row of each number in the order getLastSmsInfoByNumber uses (time, then
// ID): the time is fixed-width text, so time and zero-padded ID joined compare in that
// order, and SQLite takes the other columns from the row of the maximum.
const QString kSmsLatestPerNumber = QStringLiteral(
    "select SmsNumber, SmsTime, Content, max(SmsTime || char(31) || printf('%020d', ID)) from Sms");

// Column 3, the joined maximum, only picks the row and is not read. Grouping leaves one row per
// number, so no insert replaces another.
QHash<QString, QPair<QString, QString>> smsLatestOfRows(const QVector<QSqlRecord> &rows)
{
    QHash<QString, QPair<QString, QString>> latest;
    latest.reserve(rows.size());
    for (const QSqlRecord &row : rows)
        latest.insert(row.value(0).toString(), {row.value(1).toString(), row.value(2).toString()});
    return latest;
}

} // namespace

// Zero-padding matters when times are equal: as plain text ID 9 would beat ID 10, padded it does
// not.
QHash<QString, QPair<QString, QString>> OvSmsDbAccessor::getLastSmsInfoOfAllNumbers()
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(kSmsLatestPerNumber + QStringLiteral(" group by SmsNumber"), rows))
        return {};
    return smsLatestOfRows(rows);
}

QHash<QString, QPair<QString, QString>> OvSmsDbAccessor::getLastSmsInfoOfNumbers(const QStringList &numbers)
{
    // Asked in parts, so no statement binds more values than SQLite allows.
    constexpr qsizetype kPart = 500;
    QHash<QString, QPair<QString, QString>> latest;
    for (qsizetype from = 0; from < numbers.size(); from += kPart) {
        // mid stops at the end of the list: 1200 numbers are asked as 500, 500 and 200.
        const QStringList part = numbers.mid(from, kPart);
        QStringList marks;
        QVariantList values;
        for (const QString &number : part) {
            marks << QStringLiteral("?");
            values << number;
        }
        QVector<QSqlRecord> rows;
        // arg works on the "where" text alone, before the joining, so the percent sign of printf
        // stays out of its reach. A part that fails is left out while the others still count;
        // numbers without messages have no entry.
        if (ExecuteDQL(kSmsLatestPerNumber + QStringLiteral(" where SmsNumber in (%1) group by SmsNumber")
                                                 .arg(marks.join(QLatin1Char(','))),
                       rows, values))
            latest.insert(smsLatestOfRows(rows));
    }
    return latest;
}

bool OvSmsDbAccessor::holdsMessage(int location, const QString &number, const QDateTime &time, const QString &content)
{
    QVector<QSqlRecord> rows;
    // Searched by the time's index: one number may hold a hundred thousand messages (a
    // restore asks this for each line), one second a few. "+" keeps the number's index out.
    return ExecuteDQL(
        QStringLiteral("select 1 from Sms where Location=? and +SmsNumber=? and SmsTime=? and Content=? limit 1"), rows,
        {QString::number(location), number, OvDbText::DateTime(time), content});
}
