#pragma once
// An adapter event (code and device name) carried from the raising thread to the
// service on the GUI thread.
#include "Core/RaxCallBack.h"
#include "OvEvent.h"

#include <string>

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
