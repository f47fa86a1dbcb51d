#pragma once
// A device's functor of one kind, reached through its functor manager. Each step may be
// missing (no device, no manager, no such functor): the walk answers null instead.
//   ISimSetting *sim = FunctorOf(device.get(), &IFunctorManager::GetSimSettingFunctor);
// A request on the device's worker answers KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE when the
// functor is missing:
//   return WithFunctor(device, &IFunctorManager::GetCardFunctor,
//                      [&](ICardSetting &card) { return card.TurnOnRadio(on); });
#include "Interface/IAbstractDevice.h"

#include <utility>

template <class Functor>
Functor* FunctorOf(IAbstractDevice* device, Functor* (IFunctorManager::*functor)())
{
    IFunctorManager* functors = device ? device->GetFunctorMgr() : nullptr;
    return functors ? (functors->*functor)() : nullptr;
}

template <class Functor, class Op>
int WithFunctor(IAbstractDevice& device, Functor* (IFunctorManager::*functor)(), Op op)
{
    Functor* target = FunctorOf(&device, functor);
    return target ? op(*target) : int(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
}

// A functor together with its device: the functor lives while the holder keeps the
// device, so a service that takes one for a use never calls into a device that a
// removal freed meanwhile (a bare functor pointer would outlive it).
//   if (const auto voice = HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetVoiceFunctor))
//       voice->SetEarVolume(level);
template <class Functor>
class HeldFunctor {
public:
    HeldFunctor() = default;
    HeldFunctor(DevicePtr device, Functor* functor) : m_Device(std::move(device)), m_Functor(functor) {}
    explicit operator bool() const { return m_Functor != nullptr; }
    Functor* operator->() const { return m_Functor; }
    Functor& operator*() const { return *m_Functor; }

private:
    DevicePtr m_Device;
    Functor* m_Functor = nullptr;
};

template <class Functor>
HeldFunctor<Functor> HoldFunctor(DevicePtr device, Functor* (IFunctorManager::*functor)())
{
    Functor* target = FunctorOf(device.get(), functor);
    return target ? HeldFunctor<Functor>(std::move(device), target) : HeldFunctor<Functor>();
}

// The functor manager itself, for the adapter's functors that reach a neighbour of
// their own device (null while the functor belongs to no device).
inline CFunctorManager* FunctorManagerOf(IRaxDevice* device)
{
    return device ? device->GetRaxFunctorMgr() : nullptr;
}
