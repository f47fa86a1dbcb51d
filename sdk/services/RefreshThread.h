#pragma once
// The network refresh thread: wakes every tick and runs a refresh pass on
// every ticksPerPass-th tick of a process-wide counter that is never reset
// (a restarted thread makes its first pass at the next multiple), skipping
// the ticks that fall while an operator scan runs. It stops cooperatively:
// between two steps of a pass or while it waits, never inside an AT
// transaction.
namespace pem::services::network {

// 1 when the thread runs (started now or already running), 0 when it could
// not be started.
int _NetWorkInfo_CreateThread();
// Requests the stop and joins the thread; 1 (also when none ran).
int _NetWorkInfo_CancelThread();

} // namespace pem::services::network
