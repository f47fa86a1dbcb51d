#pragma once
// Saves that could not be made, told to the user once: the settings files and the
// program's database report each failed and each good save here (from any thread).
// The first failure after a good save calls the listener (on the failing thread; the
// window posts itself a notice), and whoever tells the user claims the telling, so a
// form that reports its own failed save and the window's notice never both speak. A
// later good save re-arms the notice. Data are told only when the disk refused them
// (no room, or a disk error); other refusals are told by the form that asked.
#include <functional>

namespace OvSaveFailure {

enum class Kind { Settings, Data };
// Why a save failed: no room (a full disk, a read-only file system), the disk failing
// to read or write (an I/O error), a database another program holds past the wait,
// anything else.
enum class Reason { NoRoom, DiskError, Busy, Other };

// Why a file write the system refused with this errno failed: no room (a full disk or
// quota, a read-only file system, a file too large), a disk error (EIO), or anything else.
Reason ReasonOfErrno(int errorNumber);
// The wording of the notice that tells the last failure of this kind: settings or data
// not saved for want of room, or the disk failing to write them.
const char *NoticeId(Kind kind);

void NoteFailed(Kind kind, Reason reason);
void NoteSaved(Kind kind);
// The last save of this kind failed for that reason, and none has worked since.
bool FailedFor(Kind kind, Reason reason);
bool NoRoom(Kind kind);
// The last save of this kind failed because the disk refused it (no room or a disk
// error): the window tells that, for data as for settings.
bool DiskRefused(Kind kind);
// True once per failure run: the caller tells the user.
bool ClaimTelling(Kind kind);
void SetListener(std::function<void(Kind)> listener);

} // namespace OvSaveFailure
