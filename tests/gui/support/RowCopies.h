#pragma once
// Large stores for tests, made fast: copies of one stored row written by a single
// statement of a connection of their own, as another program would write them.
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace ovtest {

// Writes `count` copies of row `id` of `table`, each with the next free ID; the columns
// of `overrides` take SQL expressions of the copy's number `i` (1 to count), such as
// "'Name ' || i". False when the statement failed.
inline bool CopyRow(const QString &database, const QString &table, int id, int count,
                    const QHash<QString, QString> &overrides)
{
    const QString name = QStringLiteral("row-copies");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        if (db.open()) {
            QStringList columns, values;
            QSqlQuery info(db);
            info.exec(QStringLiteral("pragma table_info(%1)").arg(table));
            while (info.next()) {
                const QString column = info.value(1).toString();
                columns << column;
                values << (column == QLatin1String("ID") ? QStringLiteral("(select max(ID) from %1) + i").arg(table)
                                                         : overrides.value(column, column));
            }
            done = !columns.isEmpty() &&
                   QSqlQuery(db).exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                                     "where i < %1) insert into %2 (%3) select %4 from n, (select * "
                                                     "from %2 where ID = %5)")
                                          .arg(count)
                                          .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
                                          .arg(id));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

} // namespace ovtest
