#include "OvServicePhoneBook.h"

OvServiceBeanBase *OvServicePhoneBook::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServicePhoneBook::Init()
{
    return true;
}

bool OvServicePhoneBook::Deinit()
{
    return true;
}
