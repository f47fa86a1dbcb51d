#pragma once
// A placeholder: hands out a hotspot record that nothing fills.
#include "Interface/ISettingFunctors.h"

class CHotspotSetting : public IHotspotSetting {
public:
    const HotspotInfo* GetHotspotInfo() override { return &m_Info; }

private:
    HotspotInfo m_Info;
};
