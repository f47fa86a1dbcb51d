#pragma once
// Conditions that find a phone number, whole or as the same subscriber, with bound
// values and an index: each number column gets a plain index and one on its last
// eight characters, so a look-up is a search of the index, not a scan of every row.
// A subscriber match narrows the rows by that tail, then compares each candidate as
// a phone number in the SIM's country (the SQL function "pem_same_number").
#include "OvDataTransformTool.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

// A piece of a statement and the values bound to its placeholders, in order.
struct OvDbCondition {
    QString sql;
    QVariantList values;
};

namespace OvDbNumberMatch {

// The number of trailing characters the tail index holds.
constexpr int kTailIndexLength = 8;

// "(c1=? or c2=?)" for the whole number; for a subscriber match (NUMBER_MATCH_TAIL,
// `number` whole), each column's value shares the number's tail and is the same
// subscriber. An empty number matches every row.
OvDbCondition Condition(const QStringList &columns, const QString &number, NumberMatchType type);

// "create index if not exists" statements for the columns of a table.
QStringList IndexStatements(const QString &table, const QStringList &columns);

// Makes "pem_same_number(stored, number)" known to a connection.
void RegisterFunction(sqlite3 *connection);

} // namespace OvDbNumberMatch
