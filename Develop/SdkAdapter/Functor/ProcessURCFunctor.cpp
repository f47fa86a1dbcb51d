#include "Functor/ProcessURCFunctor.h"

#include "Interface/IAbstractDevice.h"

std::atomic<IRaxDevice*> CProcessURCFunctor::m_pURCRaxDevice{nullptr};
std::atomic<IRaxDevice*> IAbstractTeleFunctor::m_pTspRaxDevice{nullptr};

namespace {
void forward(KIV_RAX_CALLBACK code)
{
    if (IRaxDevice* device = CProcessURCFunctor::m_pURCRaxDevice.load()) device->RaiseEvent(code);
}
} // namespace

void CProcessURCFunctor::ProcessNewSMSURC() { forward(KIV_RAX_CALLBACK_DEVICE_NEWSMS_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessUssdURC() { forward(KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessStkURC() { forward(KIV_RAX_CALLBACK_DEVICE_STK_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessCallURC() { forward(KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessCellBroadcastURC() { forward(KIV_RAX_CALLBACK_DEVICE_CELL_BROADCAST_RESPONSE_CALLBACK); }
void CProcessURCFunctor::ProcessNewClass0SmsURC() { forward(KIV_RAX_CALLBACK_DEVICE_CLASS0_SMS_RESPONSE_CALLBACK); }
