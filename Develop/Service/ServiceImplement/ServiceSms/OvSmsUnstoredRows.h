#pragma once
// The message rows the SMS service still owed the database when the program ended
// (another program held it past the quit's bound): kept in a small file beside the
// database, written whole at the quit, read and stored by the next start, then removed.
// Each row says what is owed: a new row to insert, or a stored row (by its ID) to
// update or delete. A row is applied only where the store still matches it: a row that
// was stored after all is not stored twice, and an ID used again by another message is
// left alone.
#include "OvSmsRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class OvSmsDbAccessor;

namespace OvSmsUnstoredRows {

enum class Op { Insert, Update, Delete };
struct Row {
    Op op = Op::Insert;
    OvSmsRecord row; // for an update or a delete, with the stored row's ID
};

// The file of the rows owed to that database: "SmsUnstored.json" in its folder.
QString PathFor(const QString &database);
QByteArray Format(const QList<Row> &rows);
// False, and nothing read, for text that is not such a file.
bool Parse(const QByteArray &text, QList<Row> &rows);

enum class Applied { Written, AlreadyThere, Failed };
// Writes one row through db (inside the caller's transaction). An insert whose message
// the store already holds (same place, number, time to the second and text), or an
// update or delete whose ID names no row of the same place, number and text, changes
// nothing and gives AlreadyThere.
Applied Apply(OvSmsDbAccessor &db, Op op, OvSmsRecord &row);

} // namespace OvSmsUnstoredRows
