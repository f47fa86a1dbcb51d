#pragma once
// The message rows the SMS service owes the database while another program holds it:
// kept in a small file beside the database as soon as they are owed (see OvOwedRows),
// read and stored by the next start when the program ended before they were stored.
// Each row says what is owed: a new row to insert, or a stored row (by its ID) to
// update or delete. A row is applied only where the store still matches it: a row that
// was stored after all is not stored twice, and an ID used again by another message is
// left alone.
#include "OvSmsRecord.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

class OvSmsDbAccessor;

namespace OvSmsUnstoredRows {

enum class Op { Insert, Update, Delete };
struct Row {
    Op op = Op::Insert;
    OvSmsRecord row; // for an update or a delete, with the stored row's ID
};

// The file's name beside the database, and what its content says it is.
extern const QString kFileName;
extern const QString kFormat;
constexpr int kVersion = 1;
QJsonArray ToJson(const QList<Row> &rows);
// False, and nothing read, unless every entry is such a row.
bool FromJson(const QJsonArray &entries, QList<Row> &rows);
// The whole file's text, and its rows back (false, and nothing read, for text that is
// not such a file).
QByteArray Format(const QList<Row> &rows);
bool Parse(const QByteArray &text, QList<Row> &rows);

enum class Applied { Written, AlreadyThere, Failed };
// Writes one row through db (inside the caller's transaction). An insert whose message
// the store already holds (same place, number, time to the second and text), or an
// update or delete whose ID names no row of the same place, number and text, changes
// nothing and gives AlreadyThere.
Applied Apply(OvSmsDbAccessor &db, Op op, OvSmsRecord &row);

} // namespace OvSmsUnstoredRows
