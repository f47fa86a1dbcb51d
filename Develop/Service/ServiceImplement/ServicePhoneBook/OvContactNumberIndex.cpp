/*
 * Answers look-ups by number from hash tables built lazily over a list of contacts held by the
 * object. The look-up picks a table by store and tail length, builds it if it is not there yet,
 * and gets back positions in m_Contacts. For subscriber matches the table only narrows the
 * candidates, whose numbers are then compared.
 */
#include "OvContactNumberIndex.h"

#include "OvDbNumberMatch.h"
#include "OvPhoneNumberMatch.h"

const OvContactNumberIndex::Table &OvContactNumberIndex::table(int location, int length)
{
    const QPair<int, int> id(location, length);
    const auto found = m_Tables.constFind(id);
    if (found != m_Tables.constEnd())
        return *found;
    Table keys;
    // Walked from the lowest ID up, so each key lists its contacts in ID order.
    for (int i = 0; i < int(m_Contacts.size()); ++i) {
        const OvContactNumbers &c = m_Contacts.at(i);
        if (c.location != location)
            continue;
        for (const QString &number : c.numbers)
            if (!number.isEmpty() && number.size() >= length) {
                QVector<int> &rows = keys[length > 0 ? number.right(length) : number];
                // Positions arrive in rising order, so checking the last entry keeps a contact
                // with two matching numbers from being listed twice.
                if (rows.isEmpty() || rows.last() != i)
                    rows.append(i);
            }
    }
    return *m_Tables.insert(id, keys);
}

const OvContactNumbers *OvContactNumberIndex::first(int location, const QString &key, NumberMatchType type)
{
    if (key.isEmpty())
        return nullptr;
    const bool whole = type == NUMBER_MATCH_WHOLE;
    // A key shorter than kTailIndexLength gets a table of its own length.
    const int tail = whole ? 0 : int(std::min<qsizetype>(key.size(), OvDbNumberMatch::kTailIndexLength));
    const Table &keys = table(location, tail);
    const auto found = keys.constFind(whole ? key : key.right(tail));
    if (found == keys.constEnd())
        return nullptr;
    for (int i : *found) {
        const OvContactNumbers &contact = m_Contacts.at(i);
        if (whole)
            return &contact;
        for (const QString &number : contact.numbers)
            if (!number.isEmpty() && number.right(tail) == key.right(tail) &&
                OvPhoneNumberMatch::sameSubscriber(number, key))
                return &contact;
    }
    return nullptr;
}
