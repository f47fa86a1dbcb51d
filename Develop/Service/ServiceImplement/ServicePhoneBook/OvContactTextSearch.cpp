/*
 * Tests a record's fields in memory and filters a map of records with that test.
 */
#include "OvContactTextSearch.h"

namespace OvContactTextSearch {

bool matches(const OvContactRecord &record, const QString &text, Fields fields)
{
    // Every string contains the empty text, so without this return it would match every record.
    if (text.isEmpty())
        return false;
    auto has = [&text](const QString &field) { return field.contains(text, Qt::CaseInsensitive); };
    if (has(record.getContactName()) || has(record.getPhoneNumber()) || has(record.getHomeNumber()) ||
        has(record.getOfficeNumber()))
        return true;
    return fields == Fields::Store && (has(record.getEmail()) || has(record.getNotes()));
}

QMap<int, OvContactRecord> matching(const QMap<int, OvContactRecord> &records, const QString &text, Fields fields)
{
    QMap<int, OvContactRecord> found;
    if (text.isEmpty())
        return found;
    // Keys arrive in ascending order, so the end is the right insertion hint each time.
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (matches(it.value(), text, fields))
            found.insert(found.cend(), it.key(), it.value());
    return found;
}

} // namespace OvContactTextSearch
