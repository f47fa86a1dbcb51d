#include "OvServiceConnect.h"

OvServiceBeanBase *OvServiceConnect::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceConnect::Init()
{
    return true;
}

bool OvServiceConnect::Deinit()
{
    return true;
}

int OvServiceConnect::readDefaultApn()
{
    return -1;
}
