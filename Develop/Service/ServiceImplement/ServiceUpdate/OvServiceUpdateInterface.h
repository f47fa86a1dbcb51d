#pragma once
// What forms and other services may ask of the update service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceUpdateInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Tells a running updater to close; false when updates are off or it cannot be reached.
    virtual bool closeKovilso() = 0;
    // Compares the UI version kept in the modem's firmware with the program's own.
    virtual bool needUPdateByCheakVersionInFirmware(const QString &uiVersion) = 0;
};
