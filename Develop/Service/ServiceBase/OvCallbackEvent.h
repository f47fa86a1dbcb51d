#pragma once
// An adapter event (code and device name) carried from the raising thread to the
// service on the GUI thread.
#include "RaxEventCodes.h"
#include "OvEvent.h"

#include <QtGlobal>
#include <string>
#include <utility>

class OvCallbackEvent : public OvEvent {
public:
    OvCallbackEvent(QEvent::Type type, KIV_RAX_CALLBACK id, std::wstring deviceName);
    ~OvCallbackEvent() override;

    KIV_RAX_CALLBACK GetCallbackId() const { return m_CallbackId; }
    std::wstring GetDeviceName() const { return m_DeviceName; }

private:
    KIV_RAX_CALLBACK m_CallbackId;
    std::wstring m_DeviceName;
};

// The result of a service's request to the device's command worker, posted to the
// service that sent it (code KIV_RAX_CALLBACK_DEVICE_REQUEST_FINISHED).
class OvRequestResultEvent : public OvCallbackEvent {
public:
    OvRequestResultEvent(QEvent::Type type, std::wstring deviceName, quint64 request, int result)
        : OvCallbackEvent(type, KIV_RAX_CALLBACK_DEVICE_REQUEST_FINISHED, std::move(deviceName)),
          m_Request(request), m_Result(result)
    {
    }

    quint64 GetRequest() const { return m_Request; }
    int GetResult() const { return m_Result; }

private:
    quint64 m_Request;
    int m_Result;
};
