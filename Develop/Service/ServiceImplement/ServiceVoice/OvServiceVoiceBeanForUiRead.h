#pragma once
// What forms may read of the voice service.
#include "OvServiceBeanBase.h"

#include "RaxTeleTypes.h"

// Whether the voice settings have been read from the modem.
enum CallSettingServiceAbility { CallSettingUnknown = 0, CallSettingKnown = 1, CallSettingUnavailable = 2 };

class OvServiceVoiceBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // Call state: 0 idle, 1 dialling, 2 incoming, 3 connected; announced with
    // signalStatusChanged().
    int m_CallState = 0;

    // ---- call settings
    // Divert entries in reason order, the barring flags and the call waiting flag.
    KIV_RAX_VOICE_SETTING m_VoiceSetting;
    CallSettingServiceAbility m_CallSettingAbility = CallSettingUnknown;
    // The answer of the last call-forwarding request.
    KIV_RAX_CALLDIVERT_INFO m_DivertAnswer;

signals:
    // The voice settings were read; device removal sets the ability to 0 silently.
    void signalCallSettingAbilityChanged(CallSettingServiceAbility ability);
    // The modem is gone.
    void signalDeviceRemoved();
};
