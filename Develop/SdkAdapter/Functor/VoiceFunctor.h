#pragma once
// Voice calls: dial, accept, hang up, DTMF, hold, the call list and its
// states (CallModel), the voice path over USB, volumes, mutes and the call
// settings. SDK call notices are parked on the SDK thread and processed on
// the GUI thread (NotifyVoiceInfo).
#include <atomic>
#include <deque>
#include <string>
#include <memory>
#include <mutex>
#include <thread>

#include "Functor/CallModel.h"
#include "Interface/ITeleFunctors.h"
#include "SdkApi/SdkApiTables.h"

class CVoiceFunctor : public IVoiceFunctor {
public:
    ~CVoiceFunctor() override;

    int Close() override;
    bool IsRunningLongTimeOperation() const override;
    // A call rings (alone, or beside one that is connected or held).
    bool IsRinging() const;

    int OpenVousb() override;
    int CloseVousb() override;
    int DoCall(const std::wstring& number) override;
    int DoAccept() override;
    int DoHangup() override;
    int DoAbortDialing() override { return KIV_RAX_ERROR_SDK_FAILURE; }
    int SendDTMFCode(const std::wstring& code) override;
    int SetMicphoneMuted(bool muted) override;
    bool IsMicphoneMuted() const override;
    int SetEarphoneVolume(int volume) override;
    int GetEarphoneVolume() override;
    int SetMicphoneVolume(int volume) override;
    int GetMicphoneVolume() override;
    int GetCurrCallState() const override;
    std::wstring GetIncomingNumber() const override;
    bool LastRingWasStray() const override;
    int SetCALLDivertInfo(KIV_RAX_CALLDIVERT_INFO request, KIV_RAX_CALLDIVERT_INFO& answer) override;
    int SetCallWaitState(bool enable) override;
    int GetCallWaitState(bool& on) override;
    int SendCallHoldCommand(int n) override;
    int UpdateOutboundConnectedState() override;
    int HangupAppointedCall(const std::wstring& number) override;
    std::wstring GetConnectedNumber() const override;
    int InitVoiceSetting(bool query) override;
    KIV_RAX_VOICE_SETTING GetVoiceSetting() const override;
    bool IsEmergencyCall(const std::wstring& number) override;
    std::vector<std::wstring> GetEmergencyNumbers() override;
    int NotifyVoiceInfo() override;
    int VedioHangup() override;
    bool GetCLCCList(_KV_RES_CALLSTAT_T& list) override;
    int CheckPhoneCode(std::wstring number) override;
    bool CheckPermissibilityOfDialing() override;
    void VedioOnCallStateChanged() override { raise(KIV_RAX_CALLBACK_DEVICE_CALL_STATE_CHANGED); }
    void VedioProcIncomingCall() override { raise(KIV_RAX_CALLBACK_DEVICE_INCOMING_CALL); }
    void VedioStopPlayRingBackSound() override { raise(KIV_RAX_CALLBACK_DEVICE_VIDEO_STOP_RINGBACK); }
    void VedioPlayRingBackSound() override { raise(KIV_RAX_CALLBACK_DEVICE_VIDEO_PLAY_RINGBACK); }
    void VedioProcessRemoteReject() override { raise(KIV_RAX_CALLBACK_DEVICE_VIDEO_REMOTE_REJECT); }
    void VedioProcessNoAnswer() override { raise(KIV_RAX_CALLBACK_DEVICE_VIDEO_NO_ANSWER); }
    void VedioSendCHUPFailed() override { raise(KIV_RAX_CALLBACK_DEVICE_VIDEO_CHUP_FAILED); }
    int VedioSendCHUPCommand() override;
    bool GetVedioState() const override;
    void SetVedioState(bool on) override;
    int VedioHangupInConnected() override;
    int SetMicVolume(int level) override;
    int GetMicVolume() override;
    int SetSpeakerVolume(int level) override;
    int GetSpeakerVolume() override;
    int SetMicMuted(bool muted) override;
    int SetSpeakerMuted(bool muted) override;

    // First-use set-up: voice path, callbacks, the SDK's voice service; 1 when done.
    int InitUIVoiceModule();

    static void tFucCallStateCallback(u32 state);
    static void tFucCallEventCallback(u32 event);
    // Call states and events from the SDK not yet handled, in their order:
    // a burst of notices is handled whole, not as its last one.
    struct CallNotice {
        int event;
        bool ringing = false; // an incoming call still rang when noticed
        std::string caller;   // its caller (empty when withheld)
    };
    struct PendingCallNotices {
        std::mutex lock;
        std::deque<int> states;
        std::deque<CallNotice> events;
    };
    static PendingCallNotices& pendingCallNotices();

private:
    // One call event from the SDK applied to the call model.
    void handleCallEvent(const CallNotice& notice);
    void raise(KIV_RAX_CALLBACK code);
    void raiseModelEvents(); // with m_Lock released
    bool refreshCallList();
    void refreshCallListAfterChange();
    // Whether the modem's call list shows a call ringing here (incoming or waiting).
    bool listShowsRinging();
    // After a ring notice: a ring that is not repeated is checked against the call
    // list, and one the list does not show is over.
    void scheduleRingCheck();
    void checkRing(unsigned ring);
    // The settings query in steps (call diverts, call waiting, barrings), one
    // step a job on the device's worker; false when the step failed.
    static constexpr int kSettingSteps = 10;
    bool querySettingStep(int step, KIV_RAX_VOICE_SETTING& setting);
    bool postSettingStep(IRaxDevice& device, std::shared_ptr<KIV_RAX_VOICE_SETTING> setting, int step,
                         unsigned run);
    bool queryBarring(const char* facility, bool& on);

    mutable std::recursive_mutex m_Lock;
    CallModel m_Model;
    std::wstring m_CurrentNumber;
    unsigned m_Ring = 0;         // counts ring notices: a check sees whether a later one came
    bool m_RingListed = false;   // the call list showed the ringing call
    bool m_StrayRing = false;    // the last ring was cleared as a caller-id line alone
    bool m_VoiceModuleReady = false;
    mutable std::mutex m_SettingLock;
    KIV_RAX_VOICE_SETTING m_Setting;
    // Each query and each Close counts: a query's steps end once it is not the
    // latest.
    std::atomic<unsigned> m_SettingRun{0};
};
