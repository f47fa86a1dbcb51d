#include "dataconn/DialupTiming.h"

#include <mutex>

namespace pem::dataconn {

namespace {
std::mutex g_timingMutex;
DialupTiming g_timing;
} // namespace

DialupTiming dialupTiming()
{
    std::lock_guard lock(g_timingMutex);
    return g_timing;
}

void setDialupTiming(const DialupTiming& timing)
{
    std::lock_guard lock(g_timingMutex);
    g_timing = timing;
}

} // namespace pem::dataconn
