#include "dataconn/DialupTiming.h"

#include "Public/Guarded.h"

namespace pem::dataconn {

namespace {
Guarded<DialupTiming> g_timing;
} // namespace

DialupTiming dialupTiming()
{
    return g_timing.get();
}

void setDialupTiming(const DialupTiming& timing)
{
    g_timing.set(timing);
}

} // namespace pem::dataconn
