/*
 * Saves message writes that are still owed to the database as JSON, and carries them out later.
 * Format() and Parse() wrap the list in the shared owed-rows envelope, while ToJson() and
 * FromJson() handle the entries. Apply() looks at the database before it writes, so a row applied
 * a second time is reported as already there instead of being stored twice.
 */
#include "OvSmsUnstoredRows.h"

#include "OvOwedRows.h"
#include "OvSmsDbAccessor.h"

#include <QJsonObject>

#include <memory>

namespace {

QString opName(OvSmsUnstoredRows::Op op)
{
    switch (op) {
    case OvSmsUnstoredRows::Op::Insert: return QStringLiteral("insert");
    case OvSmsUnstoredRows::Op::Update: return QStringLiteral("update");
    case OvSmsUnstoredRows::Op::Delete: return QStringLiteral("delete");
    }
    return QString();
}

bool opOf(const QString &name, OvSmsUnstoredRows::Op &op)
{
    // Compares with the names opName() writes, so the two directions cannot drift apart. An
    // operation added later has to join this list too, or its entries are refused.
    for (OvSmsUnstoredRows::Op candidate :
         {OvSmsUnstoredRows::Op::Insert, OvSmsUnstoredRows::Op::Update, OvSmsUnstoredRows::Op::Delete})
        if (name == opName(candidate)) {
            op = candidate;
            return true;
        }
    return false;
}

// The stored row of that ID is the same message: same place, number and text (a
// resend changes its time, a send's outcome its kind and status).
bool sameMessageAt(OvSmsDbAccessor &db, const OvSmsRecord &row)
{
    std::unique_ptr<OvDbItemBase> item(db.GetItem(row.getID()));
    // The cast gives null both for a missing item and for one of another type, and either counts
    // as a different message.
    const auto *stored = dynamic_cast<const OvSmsRecord *>(item.get());
    return stored && stored->getLocation() == row.getLocation() && stored->getSmsNumber() == row.getSmsNumber() &&
           stored->getContent() == row.getContent();
}

} // namespace

const QString OvSmsUnstoredRows::kFileName = QStringLiteral("SmsUnstored.json");
const QString OvSmsUnstoredRows::kFormat = QStringLiteral("pemdash-sms-unstored");

QJsonArray OvSmsUnstoredRows::ToJson(const QList<Row> &rows)
{
    QJsonArray list;
    for (const Row &row : rows) {
        QJsonObject entry;
        entry.insert(QStringLiteral("op"), opName(row.op));
        // An insert has no ID to keep, as the row is not in the database yet.
        if (row.op != Op::Insert)
            entry.insert(QStringLiteral("id"), row.row.getID());
        entry.insert(QStringLiteral("fields"), QJsonArray::fromStringList(row.row.toStringList()));
        // The export's time keeps whole seconds only: the order of a conversation needs more.
        entry.insert(QStringLiteral("time"), row.row.getSmsTime().toString(Qt::ISODateWithMs));
        list.append(entry);
    }
    return list;
}

bool OvSmsUnstoredRows::FromJson(const QJsonArray &entries, QList<Row> &rows)
{
    // Entries are collected apart and handed over only at the end: one unreadable entry fails the
    // whole list and leaves the caller's `rows` as it was.
    QList<Row> read;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        Row row;
        QStringList fields;
        for (const QJsonValue &field : entry.value(QStringLiteral("fields")).toArray())
            fields << field.toString();
        const QDateTime time = QDateTime::fromString(entry.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        if (!opOf(entry.value(QStringLiteral("op")).toString(), row.op) || !row.row.fromStringList(fields) ||
            !time.isValid())
            return false;
        // Set after fromStringList(), so that the time with milliseconds replaces the one from the
        // fields.
        row.row.setSmsTime(time);
        // A missing or non-numeric ID becomes -1 and is refused by the next test, since an update
        // or delete without an ID has no target.
        row.row.setID(row.op == Op::Insert ? -1 : entry.value(QStringLiteral("id")).toInt(-1));
        if (row.op != Op::Insert && row.row.getID() <= 0)
            return false;
        read << row;
    }
    rows = read;
    return true;
}

QByteArray OvSmsUnstoredRows::Format(const QList<Row> &rows)
{
    return OvOwedRows::Format(kFormat, kVersion, ToJson(rows));
}

bool OvSmsUnstoredRows::Parse(const QByteArray &text, QList<Row> &rows)
{
    QJsonArray entries;
    // The entries are looked at only if the envelope was accepted.
    return OvOwedRows::Parse(text, kFormat, kVersion, entries) && FromJson(entries, rows);
}

OvSmsUnstoredRows::Applied OvSmsUnstoredRows::Apply(OvSmsDbAccessor &db, Op op, OvSmsRecord &row)
{
    switch (op) {
    case Op::Insert:
        // Time is part of this comparison, unlike in sameMessageAt(): the same text sent twice to
        // one number is two messages.
        if (db.holdsMessage(row.getLocation(), row.getSmsNumber(), row.getSmsTime(), row.getContent()))
            return Applied::AlreadyThere;
        return db.InsertItem(row) ? Applied::Written : Applied::Failed;
    case Op::Update:
    case Op::Delete:
        // If the row is gone, or its ID now belongs to another message, nothing is written, so a
        // late update or delete cannot hit a different message.
        if (!sameMessageAt(db, row))
            return Applied::AlreadyThere;
        if (op == Op::Update)
            return db.UpdateItem(row.getID(), row) ? Applied::Written : Applied::Failed;
        return db.DeleteItem(row.getID()) ? Applied::Written : Applied::Failed;
    }
    return Applied::Failed;
}
