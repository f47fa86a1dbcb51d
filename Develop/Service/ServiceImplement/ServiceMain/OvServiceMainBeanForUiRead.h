#pragma once
// What forms may read of the main service: the device the program works on, its
// status, the SIM's status and whether the system is suspended.
#include "OvServiceBeanBase.h"

#include <QString>
#include <mutex>
#include <string>

class OvServiceMainBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // Values of m_DeviceStatus.
    // DeviceNotAnswering: started, and then its commands went unanswered (it comes
    // back to DeviceStarted with the next answer).
    enum DeviceStatus {
        DeviceRemoved = 0,
        DeviceOpened = 2,
        DeviceStarted = 3,
        DeviceStartFailed = 4,
        NoDevice = 5,
        DeviceNotAnswering = 6,
    };
    // Values of m_SimStatus.
    enum SimStatus { SimOk = 0, SimNotInserted = 1, SimInvalid = 2, SimFailure = 3 };

    OvServiceMainBeanForUiRead() { ClearStatus(); }

    // Name empty, no device, no SIM problem; the suspend flag stays.
    void ClearStatus()
    {
        SetPreferedDeviceName({});
        m_DeviceStatus = NoDevice;
        m_SimStatus = SimOk;
        m_StartupRetrying = false;
    }

    // The status wording of a failed start-up: tried again, or given up.
    QString StartFailedWordingId() const
    {
        return m_StartupRetrying ? QStringLiteral("Status_Device_Start_Retry")
                                 : QStringLiteral("Status_Device_Start_Failed");
    }

    // The GUI thread writes the name only through this; other threads (the
    // pollers) read it only through PreferedDeviceName().
    void SetPreferedDeviceName(const std::wstring &name)
    {
        std::lock_guard<std::mutex> hold(m_NameLock);
        m_PreferedDeviceName = name;
    }
    std::wstring PreferedDeviceName() const
    {
        std::lock_guard<std::mutex> hold(m_NameLock);
        return m_PreferedDeviceName;
    }

    // Read freely on the GUI thread, which alone writes it.
    std::wstring m_PreferedDeviceName;
    int m_DeviceStatus = NoDevice;
    int m_SimStatus = SimOk;
    bool m_IsSuspended = false;
    // With DeviceStartFailed: the modem did not answer and its start-up runs again.
    bool m_StartupRetrying = false;
    // The services have read their stores and the SDK runs. A start that opens a
    // window starts them just after its first paint; forms built before then read
    // again what they show of the services at signalServicesStarted.
    bool m_ServicesStarted = false;

signals:
    void signalServicesStarted();

private:
    mutable std::mutex m_NameLock;
};
