/*
 * Keeps a filled list of messages usable across the service's own writes. fill() sets rows and
 * stamp, noteWritten() collects IDs and moves the stamp on, and the rows read again for
 * pendingIds() go through merge() into their places. matching() searches what is held without a
 * check, so pending rows have to be merged first.
 */
#include "OvSmsLoadedRows.h"

#include "OvDbText.h"

#include <algorithm>

namespace {

// The time as the store keeps it: the list's query orders by this text.
QString storedTimeText(const OvSmsEntity &row)
{
    return OvDbText::DateTime(row.getSmsTime());
}

} // namespace

void OvSmsLoadedRows::fill(QList<OvSmsEntity> rows, const Stamp &stamp)
{
    m_Rows = std::move(rows);
    m_Stamp = stamp;
    m_Pending.clear();
    m_Filled = true;
}

void OvSmsLoadedRows::clear()
{
    m_Rows.clear();
    m_Pending.clear();
    m_Stamp = Stamp();
    m_Filled = false;
}

void OvSmsLoadedRows::noteWritten(const QVector<int> &ids, const Stamp &before, const Stamp &after)
{
    if (!canMerge(before))
        return;
    for (int id : ids)
        m_Pending.insert(id);
    m_Stamp = after;
}

QVector<int> OvSmsLoadedRows::pendingIds() const
{
    QVector<int> ids(m_Pending.cbegin(), m_Pending.cend());
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool OvSmsLoadedRows::newerFirst(const OvSmsEntity &a, const OvSmsEntity &b)
{
    // Equal time texts are decided by the higher ID: of IDs 5 and 7 written in the same second, 7
    // comes first.
    const int c = QString::compare(storedTimeText(a), storedTimeText(b), Qt::CaseSensitive);
    return c != 0 ? c > 0 : a.getID() > b.getID();
}

void OvSmsLoadedRows::merge(const QList<OvSmsEntity> &fresh)
{
    // Old copies go first, so a row read again is not held twice and one missing from `fresh` is
    // gone.
    m_Rows.removeIf([this](const OvSmsEntity &row) { return m_Pending.contains(row.getID()); });
    for (const OvSmsEntity &row : fresh) {
        if (!m_Pending.contains(row.getID()))
            continue;
        // The binary search relies on m_Rows already being in m_Order.
        const auto at = m_Order == Order::NewestFirst
                            ? std::upper_bound(m_Rows.begin(), m_Rows.end(), row, newerFirst)
                            : std::upper_bound(m_Rows.begin(), m_Rows.end(), row,
                                               [](const OvSmsEntity &a, const OvSmsEntity &b) {
                                                   return a.getID() < b.getID();
                                               });
        m_Rows.insert(at, row);
    }
    m_Pending.clear();
}

QList<OvSmsEntity> OvSmsLoadedRows::matching(const QString &key) const
{
    QList<OvSmsEntity> found;
    for (const OvSmsEntity &row : m_Rows)
        if (row.like(key))
            found << row;
    return found;
}
