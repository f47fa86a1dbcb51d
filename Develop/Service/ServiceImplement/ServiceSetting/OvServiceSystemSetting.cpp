#include "OvServiceSystemSetting.h"

OvServiceBeanBase *OvServiceSystemSetting::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceSystemSetting::Init()
{
    return true;
}

bool OvServiceSystemSetting::Deinit()
{
    return true;
}
