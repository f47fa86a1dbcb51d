#include "OvServiceWifiConnect.h"

OvServiceBeanBase *OvServiceWifiConnect::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceWifiConnect::Init()
{
    return true;
}

bool OvServiceWifiConnect::Deinit()
{
    return true;
}
