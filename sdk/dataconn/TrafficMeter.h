#pragma once
// Counters and rates of a connection's interface, sampled once per monitor
// tick: bytes, packets, errors and FIFO counts from "/proc/net/dev", the
// duration since the start, and the byte rates since the previous sample.
#include <chrono>
#include <optional>
#include <string>

#include "dataconn/ConnectObj.h"
#include "dataconn/NetDevStats.h"

namespace pem::net {

class TrafficMeter {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the duration at `start`.
    explicit TrafficMeter(Clock::time_point start = Clock::now()) : start_(start) {}

    struct Sample {
        RxTxCount count{};
        RxTxRate rate{};
    };

    // A sample from the interface's counters at time `now`. Missing counters
    // (the interface is gone) count as unchanged. The rates are bytes per
    // second over the time since the previous sample (0 for the first
    // sample, and for a counter that went down).
    Sample sample(const std::optional<InterfaceCounters>& counters, Clock::time_point now);
    // The same, reading "/proc/net/dev" for the interface now.
    Sample sample(const std::string& interfaceName);

private:
    Clock::time_point start_;
    std::optional<Clock::time_point> previousTime_;
    RxTxCount previous_{};
};

} // namespace pem::net
