#pragma once
// The SDK's single-instance lock: an exclusive flock() on the pid file
// "/var/run/fennoDaemon.pid" (under PEM_SYSROOT; the MMS build has its own file). The process that takes it
// writes its id into the file and keeps the descriptor open for the rest of
// its life; the kernel releases the lock when the holder ends, however it
// ends, so the lock is never left stale.
#include "Public/PemVariant.h"

namespace pem::services {

inline constexpr const char* kInstancePidFile = pem::variant::kInstancePidFile;

// 0 when this process holds the lock (taken now or before); 1 when another
// process holds it, or the file cannot be opened or locked.
int testSingleInstance();

// Gives the lock back (tests; the SDK itself keeps it until the process ends).
void releaseSingleInstance();

} // namespace pem::services
