#pragma once
// Turns notices that arrive on SDK threads into forwarding events (2050 to
// 2055) on the device built last; the services then fetch the parked data.
#include <atomic>

#include "Interface/ITeleFunctors.h"

class CProcessURCFunctor : public IProcessURCFunctor {
public:
    // Only the forwarding device is set; the functor base keeps its own.
    void SetDeviceContainer(IRaxDevice* device) override { m_pURCRaxDevice.store(device); }

    static void ProcessNewSMSURC();
    static void ProcessUssdURC();
    static void ProcessStkURC();
    static void ProcessCallURC();
    static void ProcessCellBroadcastURC();
    static void ProcessNewClass0SmsURC();

    static std::atomic<IRaxDevice*> m_pURCRaxDevice;
};
