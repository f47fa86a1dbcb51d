/*
 * Keeps one process-wide DialupTiming in a Guarded holder and hands it out by value.
 */
#include "dataconn/DialupTiming.h"

#include "Public/Guarded.h"

namespace pem::dataconn {

namespace {
Guarded<DialupTiming> g_dialupTiming;
} // namespace

DialupTiming dialupTiming()
{
    return g_dialupTiming.get();
}

void setDialupTiming(const DialupTiming& timing)
{
    g_dialupTiming.set(timing);
}

} // namespace pem::dataconn
