#pragma once
// Column readers for one stored row, by column number, with the stored-text rules of
// OvDbText (numbers read from trimmed decimal text, 0 when unreadable). Two sources
// share them: a result row of a statement stepped through SQLite's own interface
// (long lists: each value goes straight from SQLite's buffer into the row, with no
// driver cache and no QVariant), and a QSqlRecord (every other read). A row parser
// written once against text(), toInt() and toU64() serves both.
#include <QSqlRecord>
#include <QVariant>
#include <QString>

struct sqlite3_stmt;

class OvDbStatementRow {
public:
    explicit OvDbStatementRow(sqlite3_stmt *statement) : m_Statement(statement) {}

    QString text(int column) const;
    int toInt(int column) const;
    quint64 toU64(int column) const;

private:
    sqlite3_stmt *m_Statement;
};

class OvDbRecordRow {
public:
    explicit OvDbRecordRow(const QSqlRecord &record) : m_Record(record) {}

    QString text(int column) const { return m_Record.value(column).toString(); }
    int toInt(int column) const;
    quint64 toU64(int column) const;

private:
    const QSqlRecord &m_Record;
};
