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

    // Reads the update settings of section UpdateConfig into the read-bean.
    virtual void initUpdateSettings() = 0;
    // Stores the automatic-update switch, the interval in hours and the server address
    // (and mirrors them into the updater's "UpdateCfg.ini" when that file exists).
    virtual void setUpdateSettings(bool autoUpdate, int hours, const QString &server) = 0;
    // Hands the client information for an update check to the updater.
    virtual bool initUpdateLocalInfo(bool automatic) = 0;
    // Asks the updater to check for an update; false when it was not asked.
    virtual bool startUpdate(bool automatic) = 0;
    // The update package's download address the modem gives; empty when none.
    virtual QString startUpdateByHttpRequest(bool automatic) = 0;
    // Until the updater link is built these answer "not available".
    // Tells the updater the program's new language.
    virtual bool updateKovilsoWording() { return false; }
    // Switches the modem to its download mode for the updater.
    virtual bool setHttpDeviceDownloadMode() { return false; }
};
