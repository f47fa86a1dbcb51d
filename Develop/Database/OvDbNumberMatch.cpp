#include "OvDbNumberMatch.h"

namespace OvDbNumberMatch {

namespace {

QString TailExpression(const QString &column, int length)
{
    return QStringLiteral("substr(%1,-%2)").arg(column).arg(length);
}

} // namespace

OvDbCondition Condition(const QStringList &columns, const QString &number, NumberMatchType type)
{
    OvDbCondition condition;
    QStringList terms;
    if (type == NUMBER_MATCH_WHOLE) {
        for (const QString &column : columns) {
            terms << column + QStringLiteral("=?");
            condition.values << number;
        }
    } else if (number.isEmpty()) {
        terms << QStringLiteral("1");
    } else {
        const int length = int(number.size());
        for (const QString &column : columns) {
            // Texts at least as long as the index's share its eight characters: the
            // index narrows the rows, the full comparison then checks the rest.
            if (length >= kTailIndexLength) {
                terms << QStringLiteral("(%1=? and %2=?)")
                             .arg(TailExpression(column, kTailIndexLength), TailExpression(column, length));
                condition.values << number.right(kTailIndexLength) << number;
            } else {
                terms << TailExpression(column, length) + QStringLiteral("=?");
                condition.values << number;
            }
        }
    }
    condition.sql = QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return condition;
}

QStringList IndexStatements(const QString &table, const QStringList &columns)
{
    QStringList statements;
    for (const QString &column : columns) {
        statements << QStringLiteral("create index if not exists Index%1%2 on %1(%2)").arg(table, column);
        statements << QStringLiteral("create index if not exists Index%1%2Tail on %1(%3)")
                          .arg(table, column, TailExpression(column, kTailIndexLength));
    }
    return statements;
}

} // namespace OvDbNumberMatch
