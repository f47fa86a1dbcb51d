#pragma once
// Free-text search of contacts held in memory, finding what the database search of
// the same fields finds: the typed text anywhere in one of the fields, letters in
// either case. The text is taken as typed: "%" and "_" match only themselves.
#include "OvContactRecord.h"

#include <QMap>
#include <QString>

namespace OvContactTextSearch {

enum class Fields {
    Store, // name, the three numbers, e-mail and notes (a store or all contacts)
    Group, // name and the three numbers (a group)
};

bool matches(const OvContactRecord &record, const QString &text, Fields fields);

// The records that match; an empty text matches none.
QMap<int, OvContactRecord> matching(const QMap<int, OvContactRecord> &records, const QString &text, Fields fields);

} // namespace OvContactTextSearch
