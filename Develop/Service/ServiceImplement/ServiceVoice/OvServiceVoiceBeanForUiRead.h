#pragma once
// What forms may read of the voice service: the current call, the abilities, the
// levels, the unread missed-call count, the call settings and the call-log models.
#include "OvServiceBeanBase.h"

#include "OvDbRecordTypes.h"
#include "RaxTeleTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class OvVoiceRecordModel;
class OvVoiceRecordNumberListModel;
class OvVoiceRecordNumberViewModel;

// What may be dialled.
enum CallServiceAbility { CallAbilityNone = 0, CallAbilityEmergency = 1, CallAbilityAny = 2 };
// Whether the voice settings have been read from the modem.
enum CallSettingServiceAbility { CallSettingUnknown = 0, CallSettingKnown = 1, CallSettingUnavailable = 2 };
// Selector of emitSignalCall.
enum CALL_SIGNAL_TYPE {
    CallSignalAnyCallReady = 0,
    CallSignalEmergencyReady = 1,
    CallSignalAbilityRemoved = 2,
    CallSignalDeviceRemoved = 3,
    CallSignalDuration = 4,
    CallSignalIncoming = 5,
    CallSignalSettingAbility = 6,
};
// A request the voice service ran on the modem's worker (signalCallRequestFinished).
enum CallRequest {
    CallRequestDial = 0,
    CallRequestAccept = 1,
    CallRequestHangUp = 2,
    CallRequestDtmf = 3,
    CallRequestDivert = 4,      // m_DivertAnswer holds the modem's answer when it succeeded
    CallRequestGetWaiting = 5,  // m_CallWaitingState holds the modem's answer when it succeeded
    CallRequestSetWaiting = 6,
};

// The current call as the forms show it.
struct CallDataItem {
    QString m_Number;
    QString m_Name;
    QString m_Duration;
};

class OvServiceVoiceBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceVoiceBeanForUiRead();
    ~OvServiceVoiceBeanForUiRead() override;

    // Call state 0, number, name, duration text empty, record type none, not ready,
    // volumes 0, the unread count read again from the settings.
    void clearStatus();
    void emitSignalCall(CALL_SIGNAL_TYPE type);

    CallDataItem m_CallData;
    CALL_RECORD_TYPE m_CallRecordType = CALL_RECORD_NONE;
    // Call state: 0 idle, 1 dialling, 2 incoming, 3 connected, higher: waiting and
    // held calls; announced with signalStatusChanged().
    int m_CallState = 0;
    qint64 m_MicVolume = 0;
    qint64 m_EarVolume = 0;
    // The voice path over USB can be used; forms ignore volume and mute input before.
    bool m_Ready = false;
    // The sound device could not be opened: no call can be made, a call that rings can
    // still be answered or rejected (without sound); the call page says why.
    bool m_NoVoicePath = false;
    bool m_MicMuted = false;
    bool m_EarMuted = false;
    QDateTime m_AlertTime;  // when the current call was dialled or offered
    QDateTime m_StartTime;  // when it connected; null when it has not
    int m_UnreadMissedCallCount = 0;
    OvVoiceRecordModel *m_CallLogModel;
    OvVoiceRecordNumberListModel *m_NumberListModel;
    OvVoiceRecordNumberViewModel *m_NumberViewModel;
    CallServiceAbility m_VoiceAbility = CallAbilityNone;
    bool m_EmergencyCall = false;  // the number of the last dial attempt is an emergency number
    // The emergency numbers of the modem and the SIM, read when calls became possible.
    QStringList m_EmergencyNumbers;

    // ---- call settings (valid while m_CallSettingAbility is CallSettingKnown)
    // Divert entries in reason order, the barring flags and the call waiting flag.
    KIV_RAX_VOICE_SETTING m_VoiceSetting;
    CallSettingServiceAbility m_CallSettingAbility = CallSettingUnknown;
    // The answer of the last call-forwarding request.
    KIV_RAX_CALLDIVERT_INFO m_DivertAnswer;
    bool m_CallWaitingState = false;
    // A dial, answer or hang-up waits for the modem.
    bool m_RequestPending = false;

signals:
    void signalVoiceAbilityChanged(CallServiceAbility ability);
    void signalCallDurationChanged();
    void signalIncomingCall();
    // The modem is gone.
    void signalDeviceRemoved();
    // The voice settings were read; device removal sets the ability to 0 silently.
    void signalCallSettingAbilityChanged(CallSettingServiceAbility ability);
    // A dial, answer, hang-up or tone the modem's worker ran, with its outcome.
    void signalCallRequestFinished(int request, bool ok);
    // The unread missed-call count changed.
    void signalMissedCallCountChanged(int count);
    // A call's row is in the call log (written off the GUI thread after the call ended).
    void signalCallLogChanged();
};
