#pragma once
// The fixed tables of the form registry: every object name, and for every form id the
// class that is built for it and the object name it takes.
#include "OvFormId.h"

#include <QHash>
#include <QString>
#include <optional>

namespace OvFormTable {

struct Entry {
    const char *className;  // the form's class, also the prefix of its log lines
    FormNameId nameId;
};

// The object-name table, 80 entries (id 17 has none).
QHash<FormNameId, QString> objectNames();
// The base table's entry of a form id; none for the gaps (1, 28, 37, 38, 47, 55, 68)
// and every id outside 0..78.
std::optional<Entry> entry(FormId id);

} // namespace OvFormTable
