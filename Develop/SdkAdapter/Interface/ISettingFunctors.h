#pragma once
// Interfaces of the SMS, phonebook, connection and hotspot settings functors.
#include "Interface/IRaxComponent.h"

class ISmsSetting : public ISettingFunctor {};
class IPbSetting : public ISettingFunctor {};
class IConnectionSetting : public ISettingFunctor {};
class IHotspotSetting : public ISettingFunctor {};
