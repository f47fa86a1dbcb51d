#pragma once
// Turns notices that arrive on SDK threads into forwarding events (2050 to
// 2055) on the device whose SDK session is open (the controller's sink); the
// services then fetch the parked data.
#include "Interface/ITeleFunctors.h"

class CProcessURCFunctor : public IProcessURCFunctor {
public:
    static void ProcessNewSMSURC();
    static void ProcessUssdURC();
    static void ProcessStkURC();
    static void ProcessCallURC();
    static void ProcessCellBroadcastURC();
    static void ProcessNewClass0SmsURC();
};
