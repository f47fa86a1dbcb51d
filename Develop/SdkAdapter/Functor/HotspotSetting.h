#pragma once
// A placeholder: hands out a hotspot record that nothing fills.
#include <mutex>

#include "Interface/ISettingFunctors.h"

class CHotspotSetting : public IHotspotSetting {
public:
    HotspotInfo GetHotspotInfo() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Info;
    }

private:
    std::mutex m_Lock;
    HotspotInfo m_Info;
};
