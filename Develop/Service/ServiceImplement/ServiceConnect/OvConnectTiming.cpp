#include "OvConnectTiming.h"

#include <QMutex>

namespace {
QMutex g_Lock;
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
