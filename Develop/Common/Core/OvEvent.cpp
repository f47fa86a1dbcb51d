/*
 * Keeps the given type unchanged and records one out of range: 1000 gives "0", 65535 "1".
 */
#include "OvEvent.h"

#include "OvLog.h"

OvEvent::OvEvent(QEvent::Type type) : QEvent(type)
{
    const int range = OvEventType::RangeCheck(int(type));
    if (range == 0)
        return;
    OV_WRITE_NOT_IMPLEMENT(range < 0 ? QStringLiteral("0") : QStringLiteral("1"));
}

OvEvent::~OvEvent() = default;
