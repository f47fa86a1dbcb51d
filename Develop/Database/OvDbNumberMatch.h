#pragma once
// Conditions that find a phone number, whole or by its last digits, with bound
// values and an index: each number column gets a plain index and one on its last
// eight characters (the default match length), so a look-up is a search of the
// index, not a pattern scan of every row.
#include "OvDataTransformTool.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A piece of a statement and the values bound to its placeholders, in order.
struct OvDbCondition {
    QString sql;
    QVariantList values;
};

namespace OvDbNumberMatch {

// The number of trailing characters the tail index holds.
constexpr int kTailIndexLength = 8;

// "(c1=? or c2=?)" for the whole number; for its tail, each column's value ends with
// the text. An empty tail matches every number.
OvDbCondition Condition(const QStringList &columns, const QString &number, NumberMatchType type);

// "create index if not exists" statements for the columns of a table.
QStringList IndexStatements(const QString &table, const QStringList &columns);

} // namespace OvDbNumberMatch
