/*
 * Holds the voice service's readable state and turns a CALL_SIGNAL_TYPE into the matching Qt
 * signal. The three log models are children of the bean and live as long as it does.
 */
#include "OvServiceVoiceBeanForUiRead.h"

#include "OvConfigKeys.h"
#include "OvDataTransformTool.h"
#include "OvVoiceRecordModel.h"
#include "OvVoiceRecordNumberModel.h"

OvServiceVoiceBeanForUiRead::OvServiceVoiceBeanForUiRead()
    : m_CallLogModel(new OvVoiceRecordModel(this)), m_NumberListModel(new OvVoiceRecordNumberListModel(this)),
      m_NumberViewModel(new OvVoiceRecordNumberViewModel(this))
{
    clearStatus();
}

OvServiceVoiceBeanForUiRead::~OvServiceVoiceBeanForUiRead() = default;

// Emits nothing and leaves the abilities, mute flags, call times and call settings as they were.
void OvServiceVoiceBeanForUiRead::clearStatus()
{
    m_CallState = 0;
    m_CallData = CallDataItem{};
    m_CallRecordType = CALL_RECORD_NONE;
    m_Ready = false;
    m_NoVoicePath = false;
    m_MicVolume = 0;
    m_EarVolume = 0;
    m_UnreadMissedCallCount = int(OvConfig::number(OvConfigKey::UnreadMissedCallCount, 0));
}

void OvServiceVoiceBeanForUiRead::emitSignalCall(CALL_SIGNAL_TYPE type)
{
    switch (type) {
    // These three types share one signal that carries m_VoiceAbility, so the new ability must be
    // stored before the call.
    case CallSignalAnyCallReady:
    case CallSignalEmergencyReady:
    case CallSignalAbilityRemoved: emit signalVoiceAbilityChanged(m_VoiceAbility); break;
    case CallSignalDeviceRemoved: emit signalDeviceRemoved(); break;
    case CallSignalDuration: emit signalCallDurationChanged(); break;
    case CallSignalIncoming: emit signalIncomingCall(); break;
    case CallSignalSettingAbility: emit signalCallSettingAbilityChanged(m_CallSettingAbility); break;
    }
}
