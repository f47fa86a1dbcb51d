#pragma once
// Memory the start needed and the rest does not, given back once the program has
// settled: the database connections of the GUI thread and of the services' side
// threads drop their cached pages and the statements they keep prepared (most ran
// once, at the start), Qt's picture cache empties, and the allocator hands the free
// pages of every thread's heap back to the system. Nothing the user sees changes; what is dropped is read or
// allocated again when next needed.
#include <chrono>

namespace OvRestTrim {

// Long enough for the window, the modem's start (its designed pauses) and the views
// made after it to be done.
inline constexpr std::chrono::milliseconds kAfterStart{8000};

// Trims once, this long after the call, on the calling (GUI) thread's event loop.
void ScheduleAfterStart(std::chrono::milliseconds delay = kAfterStart);

// Trims now, on the GUI thread (the side threads after the jobs they have queued).
// Bytes the GUI thread's database connections gave back.
long long TrimNow();

} // namespace OvRestTrim
