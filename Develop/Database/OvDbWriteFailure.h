#pragma once
// Why the database refused a write, as the user is told it: from SQLite's extended
// result code of the failed statement and the system's error number behind it. No
// I/O: a table of codes in, a reason out.
#include "OvSaveFailure.h"

#include <optional>

namespace OvDbWriteFailure {

// NoRoom for a full disk or a read-only file (also when SQLite saw the full disk only
// as an I/O error of its sync), DiskError for the disk failing to read or write, Busy
// for a database another connection holds; nothing for refusals the form that asked
// tells itself (a constraint, a missing table, memory).
std::optional<OvSaveFailure::Reason> ReasonOf(int extendedCode, int systemErrno);

} // namespace OvDbWriteFailure
