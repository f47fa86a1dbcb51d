#pragma once
// A device's functor of one kind, reached through its functor manager. Each step may be
// missing (no device, no manager, no such functor): the walk answers null instead.
//   ISimSetting *sim = FunctorOf(device.get(), &IFunctorManager::GetSimSettingFunctor);
// A request on the device's worker answers KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE when the
// functor is missing:
//   return WithFunctor(device, &IFunctorManager::GetCardFunctor,
//                      [&](ICardSetting &card) { return card.TurnOnRadio(on); });
#include "Interface/IAbstractDevice.h"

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

// The functor manager itself, for the adapter's functors that reach a neighbour of
// their own device (null while the functor belongs to no device).
inline CFunctorManager* FunctorManagerOf(IRaxDevice* device)
{
    return device ? device->GetRaxFunctorMgr() : nullptr;
}
