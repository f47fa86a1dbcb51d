#include "OvServiceNetwork.h"

OvServiceBeanBase *OvServiceNetwork::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceNetwork::Init()
{
    return true;
}

bool OvServiceNetwork::Deinit()
{
    return true;
}
