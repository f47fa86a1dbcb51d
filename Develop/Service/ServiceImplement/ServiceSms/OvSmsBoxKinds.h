#pragma once
// Which kinds of message each box holds: the one table the box loads, the kind
// mapping and the backup line check share. Pure: no log, no state.
#include "OvSmsTypes.h"

#include <QVector>

namespace OvSmsBoxKinds {

// The kinds of a box in their fixed order; empty for a box outside 0 to 14.
const QVector<SMS_EXTEND_TYPE> &kindsOf(int box);

// True when a row of this kind in this store lies in some box a view can show
// (the root of its store, or the report box for a PC row).
bool isShownKind(int kind, int location);

} // namespace OvSmsBoxKinds
