#pragma once
#include "Interface/ISettingFunctors.h"

class CHotspotSetting : public IHotspotSetting {};
