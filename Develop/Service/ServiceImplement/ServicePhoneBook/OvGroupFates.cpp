#include "OvGroupFates.h"

#include "OvDbSqliteBase.h"

#include <QSqlRecord>

std::optional<int> OvGroupFates::groupNow(OvDbSqliteBase &db, int group, std::optional<int> fallback) const
{
    const auto present = [&db](int id) {
        QVector<QSqlRecord> rows;
        if (!db.ExecuteDQL(QStringLiteral("select count(*) from PhoneBook_Group where ID=?"), rows, {id}))
            return true; // a failed look keeps the group
        return rows.first().value(0).toInt() > 0;
    };
    // A group the members went to may have been deleted in turn.
    for (int hops = 0; hops < 64; ++hops) {
        if (group == -1 || present(group))
            return group;
        std::optional<int> membersTo;
        if (!find(group, membersTo)) {
            if (!fallback)
                return std::nullopt;
            return *fallback != group && (*fallback == -1 || present(*fallback)) ? *fallback : -1;
        }
        if (!membersTo)
            return std::nullopt;
        group = *membersTo;
    }
    return -1;
}
