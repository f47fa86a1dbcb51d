/*
 * Holds one timing set for the whole process; Get hands out a copy under the lock.
 */
#include "OvConnectTiming.h"

#include <QMutex>
#include <mutex>

namespace {
std::mutex g_Lock;
OvConnectTiming g_Timing;
}

OvConnectTiming OvConnectTiming::Get()
{
    QMutexLocker lock(&g_Lock);
    return g_Timing;
}

void OvConnectTiming::Set(const OvConnectTiming &timing)
{
    QMutexLocker lock(&g_Lock);
    g_Timing = timing;
}
