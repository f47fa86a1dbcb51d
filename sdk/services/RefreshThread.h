#pragma once
// The network refresh thread: sleeps until its next pass is due (ticksPerPass
// ticks after the last pass ended, its own or a caller's, the first one after
// its start, since the initialisation makes its own pass) and runs it,
// skipping a pass that falls while an operator scan runs. It does not wake in
// between but for a change of the pace; with a pace that is not periodic it
// waits for the next change. It stops
// cooperatively: between two steps of a pass or while it waits, never inside
// an AT transaction.
namespace pem::services::network {

// 1 when the thread runs (started now or already running), 0 when it could
// not be started.
int _NetWorkInfo_CreateThread();
// Requests the stop and joins the thread; 1 (also when none ran).
int _NetWorkInfo_CancelThread();
// The pace (networkTiming) has changed: a wait under way ends at the new due time.
void _NetWorkInfo_Repace();

} // namespace pem::services::network
