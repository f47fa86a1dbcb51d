#include "OvContactNumberIndex.h"

const OvContactNumberIndex::Table &OvContactNumberIndex::table(int location, int length)
{
    const QPair<int, int> id(location, length);
    const auto found = m_Tables.constFind(id);
    if (found != m_Tables.constEnd())
        return *found;
    Table keys;
    // Walked from the highest ID down, so the lowest ID of a key is the one kept.
    for (int i = int(m_Contacts.size()) - 1; i >= 0; --i) {
        const OvContactNumbers &c = m_Contacts.at(i);
        if (c.location != location)
            continue;
        for (const QString &number : c.numbers)
            if (!number.isEmpty() && number.size() >= length)
                keys.insert(length > 0 ? number.right(length) : number, i);
    }
    return *m_Tables.insert(id, keys);
}

const OvContactNumbers *OvContactNumberIndex::first(int location, const QString &key, NumberMatchType type)
{
    if (key.isEmpty())
        return nullptr;
    const Table &keys = table(location, type == NUMBER_MATCH_WHOLE ? 0 : int(key.size()));
    const auto found = keys.constFind(key);
    return found == keys.constEnd() ? nullptr : &m_Contacts.at(*found);
}
