#pragma once
// Base of every service: the listener side for adapter events (posted to the GUI
// thread and handled there in DoCallback), the busy flag the network polling reads,
// the recursive mutex of the operations polling threads call, the service log and
// the device every service works on.
#include "Core/RaxCallBack.h"
#include "OvCallingRecorder.h"
#include "OvLog.h"

#include <QObject>
#include <QRecursiveMutex>
#include <atomic>
#include <initializer_list>
#include <string>

class IAbstractDevice;
class ISdkController;
class OvServiceBeanBase;

class OvServiceBase : public QObject, public IRaxCallBack {
    Q_OBJECT
public:
    OvServiceBase();
    ~OvServiceBase() override;

    virtual OvServiceBeanBase *GetBeanForUiRead() const = 0;
    virtual bool Init() = 0;
    virtual bool Deinit() = 0;
    // Handles one adapter event on the GUI thread. The base does nothing.
    virtual void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName);
    // Called on the raising thread: posts the event to this service and returns.
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool isBusy() const { return m_IsBusy.load(); }
    void WriteLog(const QString &text, Ov_LOG_LEVEL level) const;

    // The port name of the device the program works on (main read-bean); empty when none.
    static std::wstring GetPreferedDeviceName();
    // That device's object, or null when there is none.
    IAbstractDevice *GetPreferedDevice();

protected:
    void customEvent(QEvent *event) override;

    static ISdkController *Controller();
    // Registers (removes) this service with the controller for each code, in order.
    void AddCallBacks(std::initializer_list<KIV_RAX_CALLBACK> codes);
    void RemoveCallBacks(std::initializer_list<KIV_RAX_CALLBACK> codes);

    std::atomic<bool> m_IsBusy{false};
    mutable QRecursiveMutex m_Mutex;
};

// Entry trace of a service operation (file and line into the calling recorder).
#define OV_SERVICE_TRACE OvCallingRecorder ovCallingRecorder(QStringLiteral(__FILE__), __LINE__)
