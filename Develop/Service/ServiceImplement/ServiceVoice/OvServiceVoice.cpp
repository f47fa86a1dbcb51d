#include "OvServiceVoice.h"

OvServiceBeanBase *OvServiceVoice::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceVoice::Init()
{
    return true;
}

bool OvServiceVoice::Deinit()
{
    return true;
}
