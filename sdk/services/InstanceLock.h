#pragma once
// The SDK's single-instance lock: an exclusive flock() on the pid file
// "/var/run/fennoDaemon.pid" (under PEM_SYSROOT; the MMS build has its own file). The process that takes it
// writes its id into the file and keeps the descriptor open for the rest of
// its life; the kernel releases the lock when the holder ends, however it
// ends, so the lock is never left stale.
//
// A lock file that cannot be created or locked (no right to the run folder, a
// link or a folder in its place) is told apart from a lock another process
// holds: the caller learns the path and the reason instead of "running".
#include <string>

#include "Public/PemVariant.h"

namespace pem::services {

inline constexpr const char* kInstancePidFile = pem::variant::kInstancePidFile;

enum SingleInstance : int {
    kInstanceHeld = 0,      // this process holds the lock (taken now or before)
    kInstanceRunning = 1,   // another process holds it
    kInstanceCannotLock = 2 // the file cannot be created, opened or locked: see runLockFailure()
};

// The single-instance test; also checks that the AT channel's lock file can be
// set up, since every transaction needs it.
SingleInstance testSingleInstance();

// Why the last test gave kInstanceCannotLock ("cannot create the lock file:
// <path>: <reason>"); empty after any other result.
std::string runLockFailure();

// Gives the lock back (tests; the SDK itself keeps it until the process ends).
void releaseSingleInstance();

} // namespace pem::services
