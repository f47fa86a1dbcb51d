#pragma once
// What forms and other services may ask of the update service (service 11): the
// hand-over to the outside updater program and the update settings.
#include "OvServiceBase.h"

#include <QString>

class OvServiceUpdateInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Asks the updater for an automatic ("1") or manual ("2") check; false only when
    // the IMEI is empty and UpdateConfig/NeedCheckIMEI asks for one.
    virtual bool startUpdate(bool automatic) = 0;
    // Tells the updater that updates are on ("3") or off ("4", only on a live link).
    virtual bool enableUpdate() = 0;
    virtual bool disableUpdate() = 0;
    // Tells the updater to post its saved report ("7") while data is connected.
    virtual bool postSavedReportInfo() = 0;
    // Writes this installation's facts for the updater into "UpdateInfo.xml".
    virtual bool initUpdateLocalInfo(bool automatic) = 0;
    // Tells a running updater that the program closes; false when updates are off or
    // the message could not be delivered.
    virtual bool closeKovilso() = 0;
    // Tells the updater that the data connection went down ("8").
    virtual bool postDataDiconnectInfoToKovilso() = 0;
    // Tells the updater the program's language changed ("9").
    virtual bool updateKovilsoWording() = 0;
    // Stores the automatic-update switch, the interval in hours and the server address
    // (and mirrors them into the updater's "UpdateCfg.ini" when that file exists).
    virtual bool setUpdateSettings(bool autoUpdate, int hours, const QString &server) = 0;
    // The update package's address for this system that the modem gives; empty when none.
    virtual QString startUpdateByHttpRequest(bool automatic) = 0;
    // Compares the program version kept in the modem's firmware with the installed
    // one; true (once per run) when the firmware's is newer.
    virtual bool needUPdateByCheakVersionInFirmware(const QString &firmwareText) = 0;
    // Asks the updater for a forced update ("10").
    virtual void startEnforceUpdate() = 0;
    // Switches the modem to its download mode and reports the outcome to the updater;
    // false when there is no modem.
    virtual bool setHttpDeviceDownloadMode() = 0;
    // Reads the update settings of section UpdateConfig into the read-bean.
    virtual void initUpdateSettings() = 0;
};
