#pragma once
// The abstract root of every table accessor: the six row operations and the
// database log.
#include <QMap>
#include <QString>

class OvDbItemBase;

class OvDbAccessBase {
public:
    virtual QMap<int, OvDbItemBase *> LoadAllItem() = 0;
    // Both false when the database did not take the delete.
    virtual bool DelAllItem() = 0;
    virtual bool DeleteItem(int id) = 0;
    virtual bool InsertItem(OvDbItemBase &row) = 0;
    virtual bool UpdateItem(int id, OvDbItemBase &row) = 0;
    virtual OvDbItemBase *GetItem(int id) = 0;

    // Writes the text at WARNING into "Database.log".
    void WriteLog(const QString &text) const;

protected:
    ~OvDbAccessBase() = default;
};
