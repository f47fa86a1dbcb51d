#pragma once
// A program folder with its own database file and log, plus a side connection
// that reads the stored text exactly as the tables hold it.
#include "OvCoreTestSupport.h"
#include "OvDbItemBase.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <sys/stat.h>

namespace ovtest {

// A local time written "yyyy-MM-dd HH:mm:ss".
inline QDateTime At(const char *text)
{
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
}

class DbTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        startLog();
    }
    void TearDown() override
    {
        {
            QSqlDatabase side = QSqlDatabase::database(sideName(), false);
            side.close();
        }
        QSqlDatabase::removeDatabase(sideName());
        ProgramFolderTest::TearDown();
    }

    // An absolute name: the connection of a thread lives as long as the program.
    QString dbName() const { return path(QStringLiteral("OvDb")); }

    QStringList dbLog() const { return logLines(QStringLiteral("Database.log")); }

    // Every row of a statement run beside the accessors, each row's values as text.
    QList<QStringList> raw(const QString &sql) const
    {
        QSqlDatabase db = QSqlDatabase::contains(sideName()) ? QSqlDatabase::database(sideName())
                                                             : QSqlDatabase::addDatabase("QSQLITE", sideName());
        db.setDatabaseName(dbName());
        db.open();
        QSqlQuery query(db);
        QList<QStringList> rows;
        if (!query.exec(sql))
            return rows;
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            rows << row;
        }
        return rows;
    }

    static int fileMode(const QString &file)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    template <class T> static std::unique_ptr<T> own(OvDbItemBase *item)
    {
        return std::unique_ptr<T>(static_cast<T *>(item));
    }

    // Row IDs of a result, freeing the rows.
    template <class C> static QList<int> idsOf(C rows)
    {
        QList<int> ids;
        for (OvDbItemBase *row : rows)
            ids << row->getID();
        qDeleteAll(rows);
        return ids;
    }

private:
    QString sideName() const { return QStringLiteral("side:") + dbName(); }
};

} // namespace ovtest
