#pragma once
// The voice path's state flags and its two threads: the send thread captures
// 20 ms frames and writes them to the voice port; the play thread reads the
// port, gathers what arrives and plays it.
#include <chrono>

namespace vousb {

// The set-up flag (the control layer sets and clears it).
bool SoundMain_GetIsInited();
void Set_Init(bool inited);

// Speaker muted: the play thread leaves the port unread. Microphone muted:
// the send thread neither captures nor sends. Effective at the next turn.
void SoundMain_SetEarphoneMuted(bool muted);
void SoundMain_SetMicMuted(bool muted);

// Starts the play and send threads: 1 when both run (also when they already
// did), 0 when one could not be created (the play thread may run alone).
int SendRecord_StartSendProc();
// Asks both threads to end and waits for them. Returns 1.
int SendRecord_StopSendProc();

// The pauses of the thread loops: after each frame or port read, and at the
// end of each play turn. Tests shorten them.
struct ThreadTiming {
    std::chrono::microseconds frame{20000};
    std::chrono::microseconds turn{1000};
};
void SetThreadTiming(const ThreadTiming& timing);

} // namespace vousb
