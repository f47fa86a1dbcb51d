#include "OvServiceVideoCall.h"

OvServiceBeanBase *OvServiceVideoCall::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceVideoCall::Init()
{
    return true;
}

bool OvServiceVideoCall::Deinit()
{
    return true;
}
