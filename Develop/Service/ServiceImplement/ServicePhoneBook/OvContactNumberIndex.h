#pragma once
// Finds the first contact (lowest ID) of a store whose mobile, office or home number
// matches a key, as the database's look-up by number does: a whole-number key equals
// a number, a subscriber key shares its tail with one and is the same subscriber.
// Tables are built on first use, one per store and tail length, so many look-ups cost
// one read of the contacts.
#include "OvContactsDbAccessor.h"

#include <QHash>
#include <QVector>

class OvContactNumberIndex {
public:
    explicit OvContactNumberIndex(QVector<OvContactNumbers> contacts) : m_Contacts(std::move(contacts)) {}

    // Null when no contact of the store matches (always for an empty key).
    const OvContactNumbers *first(int location, const QString &key, NumberMatchType type);

private:
    // Store, then the key length (0 for whole numbers).
    using Table = QHash<QString, QVector<int>>;
    const Table &table(int location, int length);

    QVector<OvContactNumbers> m_Contacts;
    QHash<QPair<int, int>, Table> m_Tables;
};
