#pragma once
// Where the members of each group this program deleted went: another group (-1: none)
// or nowhere (deleted with it). A group delete notes it inside its transaction, before
// the commit; a write meant for that group (an import still running, a move asked for
// before the delete landed) finds the group gone inside its own transaction and sends
// its contacts the same way. Shared between the store thread and the side work.
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

class OvDbSqliteBase;

class OvGroupFates {
public:
    void note(int group, std::optional<int> membersTo)
    {
        QMutexLocker hold(&m_Lock);
        m_Fates.insert(group, membersTo);
    }
    // False when this program did not delete the group; else membersTo is where its
    // members went (nothing: deleted with it).
    bool find(int group, std::optional<int> &membersTo) const
    {
        QMutexLocker hold(&m_Lock);
        const auto known = m_Fates.constFind(group);
        if (known == m_Fates.cend())
            return false;
        membersTo = *known;
        return true;
    }
    // Where contacts meant for the group go now, on the connection of the write that
    // stores them (inside its transaction, so no delete comes in between): the group
    // while it is there; once this program deleted it, where the delete sent its members
    // (nothing: deleted with it); gone otherwise (another program), the fallback group,
    // -1 when that is gone too (nothing without a fallback). A failed look keeps the group.
    std::optional<int> groupNow(OvDbSqliteBase &db, int group, std::optional<int> fallback) const;

private:
    mutable QMutex m_Lock;
    QHash<int, std::optional<int>> m_Fates;
};
