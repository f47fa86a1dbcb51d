#pragma once
// Where the members of each group this program deleted went: another group (-1: none)
// or nowhere (deleted with it). A group delete notes it inside its transaction, before
// the commit; an import still writing into that group reads it once it finds the group
// gone, and sends its next contacts the same way. Shared between the store thread and
// the side work.
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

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

private:
    mutable QMutex m_Lock;
    QHash<int, std::optional<int>> m_Fates;
};
