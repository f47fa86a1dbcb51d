// Container set-up, closing and the combined long-operation answer, each in
// the fixed order of its functors.
#include "Core/FunctorManager.h"

// Reaches all 20 members, the codec first and m_Ras last. The sequence is the array's own and
// differs from the declaration order: m_Voice comes before m_Card here.
void CFunctorManager::SetContainerForMember(IRaxDevice* device)
{
    IAbstractTeleFunctor* const order[] = {&m_Codec, &m_Pb,   &m_Sms,        &m_Stk,     &m_Ussd, &m_Mms,
                                           &m_Urc,   &m_Voice, &m_Card,      &m_Connection, &m_Gps, &m_Hotspot,
                                           &m_Mip,   &m_Network, &m_Oma,     &m_Ota,     &m_PbSetting, &m_Sim,
                                           &m_SmsSetting, static_cast<IAbstractTeleFunctor*>(&m_Ras)};
    for (IAbstractTeleFunctor* functor : order) functor->SetDeviceContainer(device);
}

// Closes 17 members; m_Codec, m_Urc and m_Ras are not in the list. A new functor that needs
// closing has to be added by hand.
void CFunctorManager::Close()
{
    IAbstractTeleFunctor* const order[] = {&m_Pb,  &m_Sms,     &m_Stk,        &m_Ussd,    &m_Mms,  &m_Voice,
                                           &m_Card, &m_Connection, &m_Gps,   &m_Hotspot, &m_Mip,  &m_Network,
                                           &m_Oma, &m_Ota,     &m_PbSetting,  &m_Sim,     &m_SmsSetting};
    for (IAbstractTeleFunctor* functor : order) functor->Close();
}

// Asks 12 functors and stops at the first that counts as busy.
bool CFunctorManager::anyLongTimeOperation(bool ringCounts) const
{
    const IAbstractTeleFunctor* const order[] = {&m_Pb,   &m_Sms,  &m_Stk,        &m_Ussd, &m_Mms,     &m_Voice,
                                                 &m_Card, &m_Connection, &m_Gps, &m_Hotspot, &m_Mip, &m_Network};
    for (const IAbstractTeleFunctor* functor : order) {
        if (!functor->IsRunningLongTimeOperation()) continue;
        // With ringCounts false, a ringing m_Voice is passed over and the loop goes on, so a busy
        // m_Card after it still gives true.
        if (ringCounts || functor != &m_Voice || !m_Voice.IsRinging()) return true;
    }
    return false;
}

bool CFunctorManager::IsRunningLongTimeOperation() const { return anyLongTimeOperation(true); }

bool CFunctorManager::IsRunningLongTimeOperationBesidesARing() const { return anyLongTimeOperation(false); }
