#include "OvServiceSimCard.h"

OvServiceBeanBase *OvServiceSimCard::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceSimCard::Init()
{
    return true;
}

bool OvServiceSimCard::Deinit()
{
    return true;
}
