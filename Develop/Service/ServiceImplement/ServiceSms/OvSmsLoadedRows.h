#pragma once
// The messages a list was last filled with and the database's stamp then. While the
// stamp holds, a search filters these rows in memory; rows the service wrote itself
// (new messages, noted with the stamps around their writes) are read again by their
// IDs and merged, instead of reading the whole list again. Any other write, here or
// on another connection, changes the stamp and the list is read whole.
#include "OvDbSqliteBase.h"
#include "OvSmsEntity.h"

#include <QList>
#include <QSet>

class OvSmsLoadedRows {
public:
    using Stamp = OvDbSqliteBase::ChangeStamp;
    // The order of the rows as the list's query returns them: newest first is
    // "SmsTime DESC, ID DESC" over the stored time text; by ID the key order.
    enum class Order { NewestFirst, ById };

    explicit OvSmsLoadedRows(Order order) : m_Order(order) {}

    void fill(QList<OvSmsEntity> rows, const Stamp &stamp);
    void clear();
    // Nothing was written since the rows were filled or merged.
    bool isCurrent(const Stamp &now) const { return m_Filled && m_Pending.isEmpty() && m_Stamp == now; }
    // Only noted rows were written since: merge() brings the rows up to date.
    bool canMerge(const Stamp &now) const { return m_Filled && m_Stamp == now; }
    // Rows written between two stamps. Kept for the next merge while the rows were
    // up to date before those writes; otherwise the stamp no longer matches and the
    // next load reads the list whole.
    void noteWritten(const QVector<int> &ids, const Stamp &before, const Stamp &after);
    QVector<int> pendingIds() const;
    // Replaces the pending rows by `fresh` (the pending rows read again that still
    // belong to the list; the others leave it), each at its place in the order.
    void merge(const QList<OvSmsEntity> &fresh);

    const QList<OvSmsEntity> &rows() const { return m_Rows; }
    // The rows whose name, number or text contain `key` in either case, in order.
    QList<OvSmsEntity> matching(const QString &key) const;

    // True when a comes before b in newest-first order.
    static bool newerFirst(const OvSmsEntity &a, const OvSmsEntity &b);

private:
    Order m_Order;
    bool m_Filled = false;
    Stamp m_Stamp;
    QList<OvSmsEntity> m_Rows;
    QSet<int> m_Pending;
};
