#pragma once
// Interfaces of the message, phonebook, voice, USSD, toolkit, MMS and codec
// functors.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Interface/IRaxComponent.h"
#include "RaxEventCodes.h"
#include "RaxTeleTypes.h"

class ICodecFunctor : public IAbstractTeleFunctor {
public:
    virtual int GetSmsSpliteCount(const std::wstring& text) const = 0;
    virtual SmsSpliteCountInfo GetSmsSpliteCountEx(const std::wstring& text) const = 0;
    virtual int GetPhoneBookCodedTextLength(const std::wstring& text, PhoneBookCodecType& coding) const = 0;
};

class ISmsHooker;

class ISmsFunctor : public IAbstractTeleFunctor {
public:
    virtual int SendSmsMesaage(const std::wstring& number, const std::wstring& text, SmsNationalLanguage language) = 0;
    virtual int SendSmsMesaage(const std::vector<std::wstring>& numbers, const std::wstring& text,
                               SmsNationalLanguage language) = 0;
    virtual int SaveSmsMesaage(KIV_RAX_SMS_INFO& info, unsigned long& complexIndex) = 0;
    virtual std::map<unsigned long, KIV_RAX_SMS_INFO> GetNewSmsMesaage() = 0;
    virtual int GetNewSmsSendingCount() = 0;
    virtual std::wstring GetSmsSendingReceiverNum() = 0;
    virtual std::map<unsigned int, SMS_SEND_REPORT_INFO> GetNewStatusReport() = 0;
    virtual int ReadAllSmsMesaage() = 0;
    virtual std::map<unsigned long, KIV_RAX_SMS_INFO> GetSmsCollect() = 0;
    virtual int DeleteSmsMessage(const KIV_RAX_SMS_INFO& info) = 0;
    virtual int GetCellBroadcastInfo(KIV_RAX_CELL_BROADCAST_INFO& info) = 0;
    virtual int ModifySmsMessageStatue(unsigned int& index, int location, bool flag) = 0;
    virtual int AddSmsHooker(ISmsHooker* hooker) = 0;
    virtual int RemoveSmsHooker(ISmsHooker* hooker) = 0;
    virtual int GetSendSuccessfullyCount(std::vector<unsigned int>& succeeded) = 0;
    virtual void CancelSmsSending() = 0;
    virtual int NotifyNewSms() = 0;
    virtual void DisposeCellBroadcast() = 0;
    virtual void DisposeNewClass0Sms() = 0;
    virtual void DisposeCdsSmsReport() = 0;
    virtual int GetNewClass0SmsInfo(KIV_RAX_CLASS0_SMS_INFO& info) = 0;
    virtual int SetSms_Read(const KIV_RAX_SMS_INFO& info) = 0;
    virtual int SendUnreadSmsStateNotification(int state) = 0;
    // A message moved off the modem into the PC store keeps its copy on the modem until
    // the listener has stored it for good: the mark of what was handed over so far (read
    // right after GetNewSmsMesaage, or GetSmsCollect with simRead; 0 when no copy is
    // held), then, once
    // those messages are on the disk, DeleteHandedOverSms with that mark deletes their
    // copies (talks to the modem: the device's worker). A functor that deletes at once
    // has nothing to hold.
    virtual unsigned long HandedOverSmsMark(bool simRead) { return 0; }
    virtual int DeleteHandedOverSms(bool simRead, unsigned long mark) { return 0; }
    // Lists the stores and reads the messages not seen yet, whose notices were lost
    // (talks to the modem: the device's worker). 0 when a store was listed;
    // KIV_RAX_ERROR_BUSY before the start's read of every store ended (nothing asked),
    // KIV_RAX_ERROR_READ_FAILED when no list came back.
    virtual int RescanStores() { return KIV_RAX_ERROR_BUSY; }
    // While on, the stores' slow round of lists is left to whoever calls RescanStores
    // at a pace of its own (the modem's probe while every window is hidden); off again,
    // the round resumes. Any thread.
    virtual void SetStoresListedElsewhere(bool elsewhere) {}
    // True from a send's start until just before its end is announced (event 2044),
    // so an end that arrives while this device still sends is not this send's.
    virtual bool IsSendingSms() const { return false; }
};

class IPbFunctor : public IAbstractTeleFunctor {
public:
    // Reads every SIM contact on a thread; event 2059 when done.
    virtual int ReadAllContact() = 0;
    virtual std::map<unsigned int, KIV_RAX_CONTACT_ITEM> GetContactMap() = 0;
    virtual int SaveContact(KIV_RAX_CONTACT_ITEM& item) = 0;
    virtual int DeleteContact(unsigned int index) = 0;
    // Whether the last read-all got every place; after a failed one the contact map
    // is empty and the previous mirror should be kept.
    virtual bool LastReadSucceeded() const = 0;
};

struct _KV_RES_CALLSTAT_T;

class IVoiceFunctor : public IAbstractTeleFunctor {
public:
    virtual int OpenVousb() = 0;
    virtual int CloseVousb() = 0;
    virtual int DoCall(const std::wstring& number) = 0;
    virtual int DoAccept() = 0;
    virtual int DoHangup() = 0;
    virtual int DoAbortDialing() = 0;
    virtual int SendDTMFCode(const std::wstring& code) = 0;
    virtual int SetMicphoneMuted(bool muted) = 0;
    virtual bool IsMicphoneMuted() const = 0;
    virtual int SetEarphoneVolume(int volume) = 0;
    virtual int GetEarphoneVolume() = 0;
    virtual int SetMicphoneVolume(int volume) = 0;
    virtual int GetMicphoneVolume() = 0;
    virtual int GetCurrCallState() const = 0;
    virtual std::wstring GetIncomingNumber() const = 0;
    // The last ring ended as a caller-id line the modem's call list never showed as a
    // call (a stray +CLIP): not a call to log.
    virtual bool LastRingWasStray() const { return false; }
    virtual int SetCALLDivertInfo(KIV_RAX_CALLDIVERT_INFO request, KIV_RAX_CALLDIVERT_INFO& answer) = 0;
    virtual int SetCallWaitState(bool enable) = 0;
    virtual int GetCallWaitState(bool& on) = 0;
    virtual int SendCallHoldCommand(int n) = 0;
    virtual int UpdateOutboundConnectedState() = 0;
    virtual int HangupAppointedCall(const std::wstring& number) = 0;
    virtual std::wstring GetConnectedNumber() const = 0;
    // With query true the settings are read on a worker thread (1782); event
    // 2079 announces the record is filled.
    virtual int InitVoiceSetting(bool query) = 0;
    virtual KIV_RAX_VOICE_SETTING GetVoiceSetting() const = 0;
    virtual bool IsEmergencyCall(const std::wstring& number) = 0;
    // The emergency numbers the modem and the SIM name (a modem exchange).
    virtual std::vector<std::wstring> GetEmergencyNumbers() = 0;
    virtual int NotifyVoiceInfo() = 0;
    virtual int VedioHangup() = 0;
    virtual bool GetCLCCList(_KV_RES_CALLSTAT_T& list) = 0;
    virtual int CheckPhoneCode(std::wstring number) = 0;
    virtual bool CheckPermissibilityOfDialing() = 0;
    virtual void VedioOnCallStateChanged() = 0;
    virtual void VedioProcIncomingCall() = 0;
    virtual void VedioStopPlayRingBackSound() = 0;
    virtual void VedioPlayRingBackSound() = 0;
    virtual void VedioProcessRemoteReject() = 0;
    virtual void VedioProcessNoAnswer() = 0;
    virtual void VedioSendCHUPFailed() = 0;
    virtual int VedioSendCHUPCommand() = 0;
    virtual bool GetVedioState() const = 0;
    virtual void SetVedioState(bool on) = 0;
    virtual int VedioHangupInConnected() = 0;
    virtual int SetMicVolume(int level) = 0;
    virtual int GetMicVolume() = 0;
    virtual int SetSpeakerVolume(int level) = 0;
    virtual int GetSpeakerVolume() = 0;
    virtual int SetMicMuted(bool muted) = 0;
    virtual int SetSpeakerMuted(bool muted) = 0;
};

// USSD status: 0 no callback yet, 2 ready, 3 request sent, 5 the network waits for a reply.
class IUssdFunctor : public IAbstractTeleFunctor {
public:
    virtual KIV_RAX_USSD_RESPONSE GetUssdResponse() const = 0;
    virtual int SendUssdRequest(std::wstring text) = 0;
    virtual int CancelUssdRequest() = 0;
    virtual int GetUssdStatus() const = 0;
    virtual int RegisterUSSDEventCallback() = 0;
    virtual int NotifyUssdInfo() = 0;
};

class IStkFunctor : public IAbstractTeleFunctor {
public:
    virtual int GetStkMainMenu(KIV_RAX_STK_MENU_INFO& menu) = 0;
    virtual int GetStkSubMenu(KIV_RAX_STK_MENU_INFO& menu) = 0;
    virtual int SelectMainMenuItem(int id) = 0;
    virtual int SelectSubMenuItem(int id) = 0;
    virtual int BackToLastMenu(int menu) = 0;
    virtual int GetStkRepotText(KIV_RAX_STK_TEXT_INFO& text) = 0;
    virtual int GetStkInputString(KIV_RAX_STK_INPUT_STRING_INFO& request) = 0;
    virtual int GetStkInputChar(KIV_RAX_STK_INPUT_CHAR_INFO& request) = 0;
    virtual int CreateMainMenu() = 0;
    virtual int SetInputString(int type, std::wstring text, int reserved) = 0;
    // The get-inkey terminal response: the one key the user pressed.
    virtual int SetInputKey(std::wstring key) = 0;
    virtual int ConfirmDisplayText(int reserved) = 0;
    virtual int GetRaiseEventStkInfo() = 0;
    virtual int StkInputTextCancel() = 0;
    virtual int RegisterSTKEventCallback() = 0;
};
class IMmsFunctor : public IAbstractTeleFunctor {
public:
    virtual std::vector<KIV_RAX_PUSH_MESSAGE_INFO> GetPushMessage() = 0;
};
class IProcessURCFunctor : public IAbstractTeleFunctor {};
