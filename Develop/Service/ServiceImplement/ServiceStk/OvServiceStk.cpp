#include "OvServiceStk.h"

OvServiceBeanBase *OvServiceStk::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceStk::Init()
{
    return true;
}

bool OvServiceStk::Deinit()
{
    return true;
}
