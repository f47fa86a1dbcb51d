#include "OvServiceUpdate.h"

OvServiceBeanBase *OvServiceUpdate::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceUpdate::Init()
{
    return true;
}

bool OvServiceUpdate::Deinit()
{
    return true;
}

bool OvServiceUpdate::closeKovilso()
{
    return false;
}

bool OvServiceUpdate::needUPdateByCheakVersionInFirmware(const QString &uiVersion)
{
    Q_UNUSED(uiVersion);
    return false;
}
