#include "OvServiceSms.h"

OvServiceBeanBase *OvServiceSms::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceSms::Init()
{
    return true;
}

bool OvServiceSms::Deinit()
{
    return true;
}
