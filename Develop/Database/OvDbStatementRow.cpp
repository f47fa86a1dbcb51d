#include "OvDbStatementRow.h"

#include "OvDbText.h"

#include <limits>
#include <sqlite3.h>

namespace {

// The column's stored text as SQLite holds it (UTF-8), valid until the next step.
QByteArrayView StatementBytes(sqlite3_stmt *statement, int column)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(statement, column) : 0);
}

} // namespace

QString OvDbStatementRow::text(int column) const
{
    return QString::fromUtf8(StatementBytes(m_Statement, column));
}

// The ID is an integer column: its value needs no text; every other value is text.
int OvDbStatementRow::toInt(int column) const
{
    if (sqlite3_column_type(m_Statement, column) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(m_Statement, column);
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() ? int(value) : 0;
    }
    return OvDbText::ToInt(StatementBytes(m_Statement, column));
}

quint64 OvDbStatementRow::toU64(int column) const
{
    if (sqlite3_column_type(m_Statement, column) == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(m_Statement, column);
        return value >= 0 ? quint64(value) : 0;
    }
    return OvDbText::ToU64(StatementBytes(m_Statement, column));
}

int OvDbRecordRow::toInt(int column) const
{
    return OvDbText::ToInt(m_Record.value(column));
}

quint64 OvDbRecordRow::toU64(int column) const
{
    return OvDbText::ToU64(m_Record.value(column));
}
