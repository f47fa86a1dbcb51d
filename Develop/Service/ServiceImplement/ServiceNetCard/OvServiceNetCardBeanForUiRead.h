#pragma once
// What forms may read of the data card: identity, hardware, radio and airplane mode.
#include "OvServiceBeanBase.h"

#include <QString>

class OvServiceNetCardBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceNetCardBeanForUiRead() { ClearStatus(); }

    void ClearStatus()
    {
        m_Manufacturer.clear();
        m_Model.clear();
        m_FirmwareVersion.clear();
        m_DatacardType = 0;
        m_Imei.clear();
        m_HardwareVersion.clear();
        m_SerialNumber.clear();
        m_DriverVersion.clear();
        m_IsRadioOn = false;
        m_DeviceName.clear();
        m_IsAirplaneMode = false;
        m_IsAirplaneSwitching = false;
        m_IsDeviceInserted = false;
        m_UIVersionInFW.clear();
    }

    QString m_Manufacturer;
    QString m_Model;
    QString m_FirmwareVersion;
    int m_DatacardType = 0;
    QString m_Imei;
    QString m_HardwareVersion;
    QString m_SerialNumber;
    QString m_DriverVersion;
    bool m_IsRadioOn = false;
    QString m_DeviceName;
    bool m_IsAirplaneMode = false;  // as the modem confirmed it, never just as asked
    bool m_IsAirplaneSwitching = false;  // a switch waits for the modem's answer
    bool m_IsDeviceInserted = false;
    QString m_UIVersionInFW;

signals:
    void signalDeviceInserted();
    void signalDeviceRemoved();
    void signalHardwareInfo();
    // The modem answered an airplane-mode switch; m_IsAirplaneMode holds the mode now.
    void signalAirplaneModeSwitched(bool succeeded);
};
