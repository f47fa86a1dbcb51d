#include "OvServiceUssd.h"

OvServiceBeanBase *OvServiceUssd::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceUssd::Init()
{
    return true;
}

bool OvServiceUssd::Deinit()
{
    return true;
}
