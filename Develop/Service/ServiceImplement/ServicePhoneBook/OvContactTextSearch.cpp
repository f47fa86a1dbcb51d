#include "OvContactTextSearch.h"

namespace OvContactTextSearch {

bool matches(const OvContactRecord &record, const QString &text, Fields fields)
{
    if (text.isEmpty())
        return false;
    auto has = [&text](const QString &field) { return field.contains(text, Qt::CaseInsensitive); };
    if (has(record.getContactName()) || has(record.getPhoneNumber()) || has(record.getHomeNumber()) ||
        has(record.getOfficeNumber()))
        return true;
    return fields == Fields::Store && (has(record.getEmail()) || has(record.getNotes()));
}

QSet<int> matchingIds(const QMap<int, OvContactRecord> &records, const QString &text, Fields fields)
{
    QSet<int> ids;
    if (text.isEmpty())
        return ids;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (matches(it.value(), text, fields))
            ids.insert(it.key());
    return ids;
}

} // namespace OvContactTextSearch
