/*
 * Builds SQL conditions with their bound values, the indexes that serve them, and the SQL function
 * a subscriber condition calls. Condition and IndexStatements share TailExpression, since SQLite
 * uses an expression index only for a query with the same expression. A connection needs
 * RegisterFunction before it prepares a subscriber condition.
 */
#include "OvDbNumberMatch.h"

#include "OvPhoneNumberMatch.h"

#include <sqlite3.h>

namespace OvDbNumberMatch {

namespace {

QString TailExpression(const QString &column, int length)
{
    // The length is written into the text, not bound, so the expression can match the indexed one.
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
            // The tail narrows the rows (through the index when it is eight long); the
            // candidates are then compared as phone numbers.
            const int tail = length >= kTailIndexLength ? kTailIndexLength : length;
            terms << QStringLiteral("(%1=? and pem_same_number(%2,?))").arg(TailExpression(column, tail), column);
            // Tail first, then the whole number, as the placeholders stand. Eleven characters bind
            // their last eight and themselves; five compare substr(column,-5), which the tail
            // index cannot serve.
            condition.values << number.right(tail) << number;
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

namespace {

void SameNumberFunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const auto text = [](sqlite3_value *value) {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
        // The size is asked for after the text, whose conversion to UTF-8 can change it.
        return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(value)) : QString();
    };
    const QString stored = text(values[0]);
    const QString number = text(values[1]);
    // A null or empty stored value gives 0.
    sqlite3_result_int(context, !stored.isEmpty() && OvPhoneNumberMatch::sameSubscriber(stored, number) ? 1 : 0);
}

} // namespace

void RegisterFunction(sqlite3 *connection)
{
    // OpenDatabase passes null when the driver is not SQLite's.
    if (connection)
        sqlite3_create_function_v2(connection, "pem_same_number", 2, SQLITE_UTF8, nullptr, SameNumberFunction,
                                   nullptr, nullptr, nullptr);
}

} // namespace OvDbNumberMatch
