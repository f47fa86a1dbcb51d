#include "OvDbWriteFailure.h"

#include "OvWholeFile.h"

#include <sqlite3.h>

namespace OvDbWriteFailure {

std::optional<OvSaveFailure::Reason> ReasonOf(int extendedCode, int systemErrno)
{
    switch (extendedCode & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
        return OvSaveFailure::Reason::NoRoom;
    case SQLITE_IOERR:
        // Out of memory inside the file layer is no fault of the disk.
        if (extendedCode == SQLITE_IOERR_NOMEM)
            return std::nullopt;
        // A full disk or a read-only file system met in a sync, a truncation or a
        // lock comes back as an I/O error: the errno says which it was.
        if (OvWholeFile::IsNoRoom(systemErrno))
            return OvSaveFailure::Reason::NoRoom;
        return OvSaveFailure::Reason::DiskError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OvSaveFailure::Reason::Busy;
    default:
        return std::nullopt;
    }
}

} // namespace OvDbWriteFailure
