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
    // Tells the updater that the data connection went down.
    virtual bool postDataDiconnectInfoToKovilso() = 0;

    // Until the update service is built these answer "not available".
    // Tells the updater the program's new language.
    virtual bool updateKovilsoWording() { return false; }
    // The update address the modem reports for this platform; empty without one.
    virtual QString startUpdateByHttpRequest(bool automatic)
    {
        Q_UNUSED(automatic);
        return {};
    }
    // Writes what the updater needs to know, then hands the update over to it.
    virtual bool initUpdateLocalInfo(bool automatic)
    {
        Q_UNUSED(automatic);
        return false;
    }
    virtual bool startUpdate(bool automatic)
    {
        Q_UNUSED(automatic);
        return false;
    }
    // Switches the modem to its download mode for the updater.
    virtual bool setHttpDeviceDownloadMode() { return false; }
};
