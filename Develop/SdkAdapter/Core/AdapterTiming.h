#pragma once
// The adapter's fixed waits (port poll 1 s, start-up pauses of 100 ms to
// 2 s) scaled by one process-wide factor, so tests run them in milliseconds.
#include <atomic>
#include <chrono>

namespace adapter_timing {

// Per mille of the specified wait; 1000 (the default) keeps every wait as it is.
inline std::atomic<int>& scale()
{
    static std::atomic<int> perMille{1000};
    return perMille;
}

inline void SetScalePerMille(int perMille) { scale().store(perMille > 0 ? perMille : 1); }

// The slow interval at which the message stores are listed for messages whose
// notice was lost (60 s; 0: never). Scaled like every other wait.
inline std::atomic<int>& SmsRescanIntervalMs()
{
    static std::atomic<int> interval{60000};
    return interval;
}

// How long a ringing call may go without another ring notice before the modem's
// call list is asked whether it still rings (8 s: a modem repeats its ring every few
// seconds). Scaled like every other wait.
inline std::atomic<int>& RingCheckMs()
{
    static std::atomic<int> pause{8000};
    return pause;
}

inline std::chrono::milliseconds Wait(int specifiedMs)
{
    const long long scaled = static_cast<long long>(specifiedMs) * scale().load() / 1000;
    return std::chrono::milliseconds(scaled > 0 ? scaled : 1);
}

} // namespace adapter_timing
