#pragma once
// A Wi-Fi connector notification carried to the GUI thread (event type 1980).
#include "OvEvent.h"
#include "OvWifiTypes.h"

class OvWifiCallBackEvent : public OvEvent {
public:
    OvWifiCallBackEvent(QEvent::Type type, kiv_NotifyCodeType code) : OvEvent(type), m_Code(code) {}
    kiv_NotifyCodeType getWifiConnectState() const { return m_Code; }

private:
    kiv_NotifyCodeType m_Code;
};
