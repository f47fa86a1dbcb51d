#pragma once
// Another program holding the program's database, as a shell or a backup tool does
// with "begin exclusive": a connection of its own with the transaction open until
// release() (or the end of the object) commits it.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace ovtest {

class HeldDatabase {
public:
    explicit HeldDatabase(const QString &database)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(database);
        m_Held = db.open() && QSqlQuery(db).exec(QStringLiteral("begin exclusive"));
    }
    ~HeldDatabase() { release(); }
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;

    bool held() const { return m_Held; }
    // Runs a statement inside the held transaction.
    bool exec(const QString &sql) { return QSqlQuery(QSqlDatabase::database(kName, false)).exec(sql); }
    // Commits and closes; true when the commit went through.
    bool release()
    {
        if (!QSqlDatabase::contains(kName))
            return false;
        bool committed = false;
        {
            QSqlDatabase db = QSqlDatabase::database(kName, false);
            committed = m_Held && QSqlQuery(db).exec(QStringLiteral("commit"));
            db.close();
        }
        QSqlDatabase::removeDatabase(kName);
        m_Held = false;
        return committed;
    }

private:
    inline static const QString kName = QStringLiteral("another-program");
    bool m_Held = false;
};

} // namespace ovtest
