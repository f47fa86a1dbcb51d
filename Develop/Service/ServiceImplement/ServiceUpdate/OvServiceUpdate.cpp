// Answers of the stand-in: nothing is available yet.
#include "OvServiceUpdate.h"

bool OvServiceUpdate::closeKovilso()
{
    return false;
}

bool OvServiceUpdate::needUPdateByCheakVersionInFirmware(const QString &uiVersion)
{
    Q_UNUSED(uiVersion);
    return false;
}
