// Sampling of a connection's counters and rates.
#include "dataconn/TrafficMeter.h"

#include <algorithm>
#include <limits>

namespace pem::net {
namespace {

// Turns raw interface counters into a connection's totals and byte rates. A sample starts from the
// previous totals, overlays the current counters if there are any, and takes the rates from the
// difference before it becomes the baseline for the next one. Samples therefore depend on their
// order in time.
u32 saturated(uint64_t v) { return static_cast<u32>(std::min<uint64_t>(v, std::numeric_limits<u32>::max())); }

uint64_t perSecond(uint64_t before, uint64_t after, std::chrono::milliseconds elapsed)
{
    // The subtraction is unsigned, so a counter that was reset would wrap to a huge rate; a zero
    // interval would divide by zero.
    if (after <= before || elapsed.count() <= 0) return 0;
    // Multiplying first keeps the fraction of a second: 3000 bytes in 1500 ms give 2000 per
    // second.
    return (after - before) * 1000 / static_cast<uint64_t>(elapsed.count());
}

} // namespace

TrafficMeter::Sample TrafficMeter::sample(const std::optional<InterfaceCounters>& counters, Clock::time_point now)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;

    Sample s;
    s.count = previous_;
    if (counters) {
        s.count.RxBytes = counters->rxBytes;
        s.count.TxBytes = counters->txBytes;
        s.count.RxPackets = counters->rxPackets;
        s.count.TxPackets = counters->txPackets;
        s.count.RxErrors = saturated(counters->rxErrs);
        s.count.TxErrors = saturated(counters->txErrs);
        s.count.RxFifo = saturated(counters->rxFifo);
        s.count.TxFifo = saturated(counters->txFifo);
    }
    s.count.Duration = static_cast<uint64_t>(std::max<milliseconds::rep>(0, duration_cast<milliseconds>(now - start_).count()));
    if (previousTime_) {
        const auto elapsed = duration_cast<milliseconds>(now - *previousTime_);
        s.rate.RxRate = perSecond(previous_.RxBytes, s.count.RxBytes, elapsed);
        s.rate.TxRate = perSecond(previous_.TxBytes, s.count.TxBytes, elapsed);
    }
    previous_ = s.count;
    previousTime_ = now;
    return s;
}

TrafficMeter::Sample TrafficMeter::sample(const std::string& interfaceName)
{
    return sample(readNetDevCounters(interfaceName), Clock::now());
}

} // namespace pem::net
