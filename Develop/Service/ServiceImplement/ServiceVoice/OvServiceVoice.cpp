// The voice service's calls: events from the adapter, the call requests on the
// modem's worker, the ring, the duration clock and the call-log row of each call.
// A call is written to the log exactly once: when the state returns to idle, when
// the modem goes away during it, or at once when its audio path cannot be opened.
#include "OvServiceVoice.h"

#include "Interface/FunctorOf.h"
#include "Interface/ISdkController.h"
#include "OvAlertSoundPlayer.h"
#include "OvConfigKeys.h"
#include "OvDataTransformTool.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTraceHere.h"

#include <QDir>
#include <QTimerEvent>

namespace {

const std::initializer_list<KIV_RAX_CALLBACK> kVoiceEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_INSERTED,
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_INCOMING_CALL,
    KIV_RAX_CALLBACK_DEVICE_RING_STOPPED,
    KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_1,
    KIV_RAX_CALLBACK_DEVICE_CALL_STATE_CHANGED,
    KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_2,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_ONLINE,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_VOICE_READY,
    KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK,
};

const OvConfigEntry kCallAlert{QStringLiteral("AlertConfig"), QStringLiteral("DefaultCallAlert")};
const OvConfigEntry kCallMute{QStringLiteral("AlertConfig"), QStringLiteral("isCallMute")};

// What a dial did on the worker besides its result.
struct DialAnswer {
    bool emergency = false;
};
// A non-emergency number while only emergency calls are possible.
constexpr int kNotEmergency = -1;

QString durationText(quint64 seconds)
{
    return OvDataTransformTool::getDurationText(seconds * 1000, 2, QLatin1Char('0'));
}

} // namespace

OvServiceVoice::OvServiceVoice()
    : m_Db(OvGlobalEnv::GetDBAbsolutePath()),
      m_PhoneNumMatchBit(int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8)))
{
}

OvServiceVoice::~OvServiceVoice() = default;

OvServiceBeanBase *OvServiceVoice::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceVoice::Init()
{
    OV_SERVICE_TRACE;
    AddCallBacks(kVoiceEvents);
    m_Ended = false;
    // The call log's table is made on the side thread, tried again while another
    // program holds the database, not on the GUI thread at the first call.
    m_SideWork.postUntilDone([database = m_Db.GetDatabaseName()] { return OvVoiceDbAccessor(database).CheckTableExist(); },
                             this, 1000, [this] { return !m_Ended; });
    // A call that rings while the SIM's contacts are still being read is named once
    // they are in.
    if (OvServiceBase *phonebook = OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook))
        if (auto *book = qobject_cast<OvServicePhoneBookBeanForUiRead *>(phonebook->GetBeanForUiRead()))
            connect(book, &OvServicePhoneBookBeanForUiRead::signalRecordCountChanged, this,
                    &OvServiceVoice::renameCaller, Qt::UniqueConnection);
    return true;
}

void OvServiceVoice::renameCaller()
{
    {
        QMutexLocker lock(&m_Mutex);
        if (m_Bean.m_CallState == 0 || m_Bean.m_CallData.m_Number.isEmpty())
            return;
        const QString name = getNameByPhoneNum(m_Bean.m_CallData.m_Number);
        if (name == m_Bean.m_CallData.m_Name)
            return;
        m_Bean.m_CallData.m_Name = name;
    }
    m_Bean.EmitSignalStatusChanged();
}

bool OvServiceVoice::Deinit()
{
    OV_SERVICE_TRACE;
    RemoveCallBacks(kVoiceEvents);
    m_Ended = true;
    // The last call's row and count are on disk before the program goes.
    m_SideWork.waitForDone();
    return true;
}

void OvServiceVoice::DoCallback(KIV_RAX_CALLBACK id, std::wstring)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED: onDeviceRemoved(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED: onVoiceReadyForEmergencyCall(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_VOICE_READY: onVoiceReadyForAnyCall(); break;
    case KIV_RAX_CALLBACK_DEVICE_CALL_RESPONSE_CALLBACK: doProcessVoiceCallback(); break;
    case KIV_RAX_CALLBACK_DEVICE_INCOMING_CALL: onIncomingCall(); break;
    case KIV_RAX_CALLBACK_DEVICE_CALL_STATE_CHANGED: updateVoiceCallState(); break;
    // The adapter's voice settings are in (the query ProcessGetVoiceStatus started).
    case KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_1: ProcessGetVoiceSetting(); break;
    case KIV_RAX_CALLBACK_CONTROLLER_INSERTED:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_ONLINE:
    case KIV_RAX_CALLBACK_DEVICE_RING_STOPPED:
    case KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_2: break;
    default: OV_WRITE_NOT_IMPLEMENT(QString::number(int(id))); break;
    }
}

HeldFunctor<IVoiceFunctor> OvServiceVoice::voiceFunctor(const char *noDeviceLine)
{
    HeldFunctor<IVoiceFunctor> voice = HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetVoiceFunctor);
    if (!voice && noDeviceLine)
        WriteLog(QString::fromLatin1(noDeviceLine), Ov_LOG_WARNING);
    return voice;
}

void OvServiceVoice::finishRequest(CallRequest request, bool ok)
{
    m_Bean.m_RequestPending = false;
    emit m_Bean.signalCallRequestFinished(int(request), ok);
}

// ---- calls ----------------------------------------------------------------------

bool OvServiceVoice::processDoVoiceCall(const QString &number)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor("OvServiceVoice::DoVoiceCall  no device") || m_Bean.m_RequestPending)
        return false;
    // The call is set up before the modem answers, since its state changes may come
    // first; a refused dial puts the previous call's data back.
    const CallDataItem previousData = m_Bean.m_CallData;
    const CALL_RECORD_TYPE previousType = m_Bean.m_CallRecordType;
    const QDateTime previousAlert = m_Bean.m_AlertTime;
    const QDateTime previousStart = m_Bean.m_StartTime;
    const std::wstring wide = number.toStdWString();
    const bool emergencyOnly = m_Bean.m_VoiceAbility == CallAbilityEmergency;
    const bool sent = SendRequestWithAnswer<DialAnswer>(
        "DoVoiceCall",
        [wide, emergencyOnly](IAbstractDevice &device, DialAnswer &answer) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor, [&](IVoiceFunctor &voice) {
                if (const int opened = voice.OpenVousb(); opened != 0)
                    return opened;
                answer.emergency = voice.IsEmergencyCall(wide);
                if (emergencyOnly && !answer.emergency)
                    return kNotEmergency;
                return voice.DoCall(wide);
            });
        },
        [this, previousData, previousType, previousAlert, previousStart](int result, const DialAnswer &answer) {
            m_Bean.m_EmergencyCall = answer.emergency;
            if (result != KIV_RAX_ERROR_SUCCESS)
                WriteLog(QStringLiteral("OvServiceVoice::DoVoiceCall  refused, result=%1").arg(result), Ov_LOG_WARNING);
            if (result != KIV_RAX_ERROR_SUCCESS && m_Bean.m_CallState == 0) {
                m_Bean.m_CallData = previousData;
                m_Bean.m_CallRecordType = previousType;
                m_Bean.m_AlertTime = previousAlert;
                m_Bean.m_StartTime = previousStart;
            }
            finishRequest(CallRequestDial, result == KIV_RAX_ERROR_SUCCESS);
        });
    if (!sent)
        return false;
    m_Bean.m_RequestPending = true;
    m_Bean.m_CallRecordType = CALL_RECORD_DIALLED;
    m_Bean.m_CallData.m_Number = number;
    m_Bean.m_CallData.m_Name = getNameByPhoneNum(number);
    m_Bean.m_AlertTime = QDateTime::currentDateTime();
    m_Bean.m_StartTime = QDateTime();
    return true;
}

bool OvServiceVoice::processHangUpVoiceCall()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor("OvServiceVoice::HangUpVoiceCall  no device"))
        return false;
    // A ringing call the user hangs up is rejected, not missed: the call log has no
    // rejected type, so it is logged as a received call of 0 s and not counted as
    // missed. Set before the modem answers, since the call's end may come first.
    const bool rejecting = m_Bean.m_CallRecordType == CALL_RECORD_MISSED;
    if (rejecting)
        m_Bean.m_CallRecordType = CALL_RECORD_RECEIVED;
    const bool sent = SendRequest(
        "HangUpVoiceCall",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor, [](IVoiceFunctor &voice) {
                const int result = voice.DoHangup();
                return result == 0 ? voice.CloseVousb() : result;
            });
        },
        [this, rejecting](int result) {
            const bool ok = result == KIV_RAX_ERROR_SUCCESS;
            // Refused: the call still rings (its row, if written meanwhile, stays).
            if (!ok && rejecting && m_Bean.m_CallRecordType == CALL_RECORD_RECEIVED && m_Bean.m_CallState == 2)
                m_Bean.m_CallRecordType = CALL_RECORD_MISSED;
            finishRequest(CallRequestHangUp, ok);
        });
    if (!sent && rejecting)
        m_Bean.m_CallRecordType = CALL_RECORD_MISSED;
    m_Bean.m_RequestPending = m_Bean.m_RequestPending || sent;
    return sent;
}

bool OvServiceVoice::processAcceptVoiceCall()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor("OvServiceVoice::AcceptVoiceCall  no device") || m_Bean.m_RequestPending)
        return false;
    const bool sent = SendRequest(
        "AcceptVoiceCall",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor, [](IVoiceFunctor &voice) {
                // Without a sound device the call is still taken (the user chose to).
                voice.OpenVousb();
                return voice.DoAccept();
            });
        },
        [this](int result) {
            const bool ok = result == KIV_RAX_ERROR_SUCCESS;
            // A call whose row was written meanwhile (it ended first) stays as written.
            if (ok && m_Bean.m_CallRecordType == CALL_RECORD_MISSED)
                m_Bean.m_CallRecordType = CALL_RECORD_RECEIVED;
            finishRequest(CallRequestAccept, ok);
        });
    m_Bean.m_RequestPending = sent;
    return sent;
}

bool OvServiceVoice::processSendDTMFNumber(const QString &digits)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor(nullptr))
        return false;
    const std::wstring wide = digits.toStdWString();
    return SendRequest(
        "SendDTMFNumber",
        [wide](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor, [&](IVoiceFunctor &voice) {
                const int opened = voice.OpenVousb();
                return opened == 0 ? voice.SendDTMFCode(wide) : opened;
            });
        },
        [this](int result) { emit m_Bean.signalCallRequestFinished(CallRequestDtmf, result == KIV_RAX_ERROR_SUCCESS); });
}

bool OvServiceVoice::processIsEmergencyCallOrNormal(const QString &number)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    // Answered from the list read on the worker when calls became possible: asking the
    // modem here would hold the dial pad until it answers.
    return voiceFunctor("OvServiceVoice::IsEmergencyCallOrNormal  no device") &&
           m_Bean.m_EmergencyNumbers.contains(number);
}

// ---- audio levels (the voice path's own settings, no modem exchange) ------------------

bool OvServiceVoice::processGetEarVolume()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::GetEarVolume no device");
    if (!voice)
        return false;
    m_Bean.m_EarVolume = voice->GetSpeakerVolume();
    return true;
}

bool OvServiceVoice::processSetEarVolume(int volume)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::SetEarVolume  no device");
    return voice && voice->SetSpeakerVolume(volume) == KIV_RAX_ERROR_SUCCESS;
}

bool OvServiceVoice::processGetMicVolume()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::GetMicVolume  no device");
    if (!voice)
        return false;
    m_Bean.m_MicVolume = voice->GetMicVolume();
    return true;
}

bool OvServiceVoice::processSetMicVolume(int volume)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::SetMicVolume  no device");
    return voice && voice->SetMicVolume(volume) == KIV_RAX_ERROR_SUCCESS;
}

bool OvServiceVoice::processIsMicMuted()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    // The modem's own microphone switch is a modem exchange: the last known state is
    // answered and refreshed from the worker.
    if (!voiceFunctor(nullptr))
        return false;
    SendRequestWithAnswer<bool>(
        "IsMicMuted",
        [](IAbstractDevice &device, bool &muted) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor, [&](IVoiceFunctor &voice) {
                muted = voice.IsMicphoneMuted();
                return 0;
            });
        },
        [this](int result, const bool &muted) {
            if (result == KIV_RAX_ERROR_SUCCESS)
                m_Bean.m_MicMuted = muted;
        });
    return m_Bean.m_MicMuted;
}

bool OvServiceVoice::processSetMicMuted(bool muted)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::SetMicMuted  no device");
    if (!voice || voice->SetMicMuted(muted) != KIV_RAX_ERROR_SUCCESS)
        return false;
    m_Bean.m_MicMuted = muted;
    return true;
}

bool OvServiceVoice::processIsEarMuted()
{
    return true;
}

bool OvServiceVoice::processSetEarMuted(bool muted)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::SetEarMuted  no device");
    if (!voice || voice->SetSpeakerMuted(muted) != KIV_RAX_ERROR_SUCCESS)
        return false;
    m_Bean.m_EarMuted = muted;
    return true;
}

// ---- events -----------------------------------------------------------------------

void OvServiceVoice::onVoiceReadyForEmergencyCall()
{
    onVoiceReady(CallAbilityEmergency, CallSignalEmergencyReady);
}

void OvServiceVoice::onVoiceReadyForAnyCall()
{
    onVoiceReady(CallAbilityAny, CallSignalAnyCallReady);
}

void OvServiceVoice::onVoiceReady(CallServiceAbility ability, CALL_SIGNAL_TYPE signal)
{
    if (!voiceFunctor("OvServiceVoice::OnVoiceReady no device"))
        return;
    // Starting the voice path and reading the emergency numbers talk to the sound
    // device and the modem: both run on the worker, in the order the events came.
    SendRequestWithAnswer<QStringList>(
        "OnVoiceReady",
        [](IAbstractDevice &device, QStringList &emergency) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor, [&](IVoiceFunctor &voice) {
                if (!voice.CheckPermissibilityOfDialing())
                    return int(KIV_RAX_ERROR_SDK_FAILURE);
                for (const std::wstring &number : voice.GetEmergencyNumbers())
                    emergency << QString::fromStdWString(number);
                return int(KIV_RAX_ERROR_SUCCESS);
            });
        },
        [this, ability, signal](int result, const QStringList &emergency) {
            if (result != KIV_RAX_ERROR_SUCCESS) {
                WriteLog(QStringLiteral("OvServiceVoice::OnVoiceReady  no voice path"), Ov_LOG_WARNING);
                m_Bean.m_NoVoicePath = true;
                m_Bean.EmitSignalStatusChanged();
                return;
            }
            m_Bean.m_NoVoicePath = false;
            m_Bean.m_EmergencyNumbers = emergency;
            m_Bean.m_Ready = true;
            m_Bean.m_VoiceAbility = ability;
            m_Bean.emitSignalCall(signal);
        });
}

void OvServiceVoice::doProcessVoiceCallback()
{
    // The call notices set the audio path's state and ask the modem which call
    // ended: on the device's worker, in turn with the calls' own requests.
    SendRequest(
        "NotifyVoiceInfo",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                               [](IVoiceFunctor &voice) { return voice.NotifyVoiceInfo(); });
        },
        [](int) {});
}

void OvServiceVoice::onIncomingCall()
{
    // The audio path opens on the device's worker, in turn with the answer and
    // the dial that open it too, never on the GUI thread.
    const bool sent = SendRequest(
        "OpenVousbForIncomingCall",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                               [](IVoiceFunctor &voice) { return voice.OpenVousb(); });
        },
        [this](int result) { onIncomingAudio(result == KIV_RAX_ERROR_SUCCESS); });
    if (!sent)
        onIncomingAudio(false);
}

void OvServiceVoice::onIncomingAudio(bool opened)
{
    // Without a sound device the call still rings: the user may answer it (without
    // sound) or reject it, and the call page says why there is no sound.
    if (!opened) {
        WriteLog(QStringLiteral("OvServiceVoice::OnIncomingCall  no audio path for the call"), Ov_LOG_WARNING);
        m_Bean.m_NoVoicePath = true;
    }
    // The modem announces each ring again; a ring from another number while the last
    // one is still unanswered means that call ended unseen (a burst of calls whose
    // idle state fell between two looks): it is logged and counted as missed first.
    const QString previous = m_Bean.m_CallData.m_Number;
    const bool unfinished = m_Bean.m_CallRecordType == CALL_RECORD_MISSED;
    updateComingCallNumber();
    if (unfinished && !previous.isEmpty() && m_Bean.m_CallData.m_Number != previous) {
        const CallDataItem current = m_Bean.m_CallData;
        m_Bean.m_CallData.m_Number = previous;
        saveCallRecord();
        countMissedCall();
        m_Bean.m_CallData = current;
    }
    playIncomingCallSound();
    m_Bean.m_CallRecordType = CALL_RECORD_MISSED;
    m_Bean.m_AlertTime = QDateTime::currentDateTime();
    m_Bean.m_StartTime = QDateTime();
    m_Bean.emitSignalCall(CallSignalIncoming);
}

void OvServiceVoice::updateComingCallNumber()
{
    const auto voice = voiceFunctor("OvServiceVoice::UpdateComingCallNumber  no device");
    if (!voice)
        return;
    m_Bean.m_CallData.m_Number = QString::fromStdWString(voice->GetIncomingNumber());
    m_Bean.m_CallData.m_Name = getNameByPhoneNum(m_Bean.m_CallData.m_Number);
}

void OvServiceVoice::playIncomingCallSound()
{
    if (OvConfig::number(kCallMute, 0) != 0)
        return;
    // Starting a program waits for its exec: the side thread does it.
    m_SideWork.post([file = OvConfig::text(kCallAlert)] { OvAlertSoundPlayer::play(file); });
}

void OvServiceVoice::updateVoiceCallState()
{
    const auto voice = voiceFunctor(nullptr);
    if (!voice)
        return;
    const int state = voice->GetCurrCallState();
    if (state == m_Bean.m_CallState)
        return;
    if (state == 3 && m_Bean.m_CallState == 1) {
        // The answered dial learns its call id from the modem's call list.
        SendRequest(
            "UpdateOutboundConnectedState",
            [](IAbstractDevice &device) {
                return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                                   [](IVoiceFunctor &v) { return v.UpdateOutboundConnectedState(); });
            },
            [](int) {});
    }
    m_Bean.m_CallState = state;
    updateCallRecordData(state);
    m_Bean.EmitSignalStatusChanged();
}

void OvServiceVoice::updateCallRecordData(int state)
{
    if (state == 0)
        doCallStateIdle();
    else if (state == 3)
        doCallStateConnected();
}

void OvServiceVoice::doCallStateConnected()
{
    // One clock per call: a call back from hold keeps counting where it was.
    if (m_DurationTimer.isActive())
        return;
    m_Bean.m_StartTime = QDateTime::currentDateTime();
    m_DurationTimer.start(m_TickMs, this);
}

void OvServiceVoice::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_DurationTimer.timerId()) {
        OvServiceVoiceInterface::timerEvent(event);
        return;
    }
    ++m_ConnectedSeconds;
    m_Bean.m_CallData.m_Duration = durationText(m_ConnectedSeconds);
    m_Bean.emitSignalCall(CallSignalDuration);
}

void OvServiceVoice::doCallStateIdle()
{
    m_DurationTimer.stop();
    // A caller-id line the modem never showed as a call rang alone: cleared, no call.
    if (m_Bean.m_CallRecordType == CALL_RECORD_MISSED) {
        const auto voice = voiceFunctor(nullptr);
        if (voice && voice->LastRingWasStray()) {
            WriteLog(QStringLiteral("OvServiceVoice::doCallStateIdle  a caller-id line without a call, not logged"),
                     Ov_LOG_WARNING);
            m_Bean.m_CallRecordType = CALL_RECORD_NONE;
        }
    }
    if (GetPreferedDevice())
        saveCallRecord();
    if (m_Bean.m_CallRecordType == CALL_RECORD_MISSED)
        countMissedCall();
    m_Bean.m_CallRecordType = CALL_RECORD_NONE;
    m_ConnectedSeconds = 0;
    m_Bean.m_CallData.m_Duration = durationText(0);
    m_Bean.emitSignalCall(CallSignalDuration);
}

void OvServiceVoice::saveCallRecord()
{
    if (m_Bean.m_CallRecordType == CALL_RECORD_NONE)
        return;
    OvVoiceRecord row(0, m_Bean.m_CallData.m_Number, m_Bean.m_AlertTime, m_Bean.m_StartTime, m_ConnectedSeconds,
                      m_Bean.m_CallRecordType);
    // Each commit waits for the disk (tens of milliseconds on a busy one): the row is
    // written on the side thread with its own connection, and announced when it is in.
    m_SideWork.post([row, path = OvGlobalEnv::GetDBAbsolutePath()]() mutable { OvVoiceDbAccessor(path).InsertItem(row); },
                    this, [this] { emit m_Bean.signalCallLogChanged(); });
}

void OvServiceVoice::countMissedCall()
{
    ++m_Bean.m_UnreadMissedCallCount;
    writeUnreadMissedCallCountToConfig(m_Bean.m_UnreadMissedCallCount);
    emit m_Bean.signalMissedCallCountChanged(m_Bean.m_UnreadMissedCallCount);
}

void OvServiceVoice::writeUnreadMissedCallCountToConfig(int count)
{
    // The settings file is rewritten and synced: on the side thread, in order.
    m_QueuedUnreadCount = count;
    m_SideWork.post([count] { OvConfig::writeNumber(OvConfigKey::UnreadMissedCallCount, count); });
}

void OvServiceVoice::onDeviceRemoved()
{
    // The call in progress ends with the modem: its row keeps the seconds counted.
    m_DurationTimer.stop();
    saveCallRecord();
    if (m_Bean.m_CallRecordType == CALL_RECORD_MISSED)
        countMissedCall();
    m_ConnectedSeconds = 0;
    m_Bean.m_RequestPending = false;
    m_Bean.clearStatus();
    // The count re-read from the file may not have the side thread's last write yet.
    if (m_QueuedUnreadCount >= 0)
        m_Bean.m_UnreadMissedCallCount = m_QueuedUnreadCount;
    m_Bean.EmitSignalStatusChanged();
    m_Bean.m_VoiceAbility = CallAbilityNone;
    m_Bean.m_EmergencyNumbers.clear();
    m_Bean.m_CallSettingAbility = CallSettingUnknown;
    m_Bean.emitSignalCall(CallSignalAbilityRemoved);
    m_Bean.emitSignalCall(CallSignalDeviceRemoved);
}

// ---- call settings --------------------------------------------------------------------

bool OvServiceVoice::processSetCallDivertInfo(KIV_RAX_CALLDIVERT_INFO request)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor("OvServiceVoice::SetCallDivertInfo  no device"))
        return false;
    return SendRequestWithAnswer<KIV_RAX_CALLDIVERT_INFO>(
        "SetCallDivertInfo",
        [request](IAbstractDevice &device, KIV_RAX_CALLDIVERT_INFO &answer) {
            // Each answer starts empty: a query without a voice-class line means "off",
            // never the previous reason's answer.
            answer.m_Reason = request.m_Reason;
            answer.m_Mode = request.m_Mode;
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                               [&](IVoiceFunctor &voice) { return voice.SetCALLDivertInfo(request, answer); });
        },
        [this](int result, const KIV_RAX_CALLDIVERT_INFO &answer) {
            const bool ok = result == KIV_RAX_ERROR_SUCCESS;
            if (ok)
                m_Bean.m_DivertAnswer = answer;
            emit m_Bean.signalCallRequestFinished(CallRequestDivert, ok);
        });
}

bool OvServiceVoice::processGetCallWaitState()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor(nullptr))
        return false;
    return SendRequestWithAnswer<bool>(
        "GetCallWaitState",
        [](IAbstractDevice &device, bool &on) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                               [&](IVoiceFunctor &voice) { return voice.GetCallWaitState(on); });
        },
        [this](int result, const bool &on) {
            const bool ok = result == KIV_RAX_ERROR_SUCCESS;
            if (ok)
                m_Bean.m_CallWaitingState = on;
            emit m_Bean.signalCallRequestFinished(CallRequestGetWaiting, ok);
        });
}

bool OvServiceVoice::processSetCallWaitState(bool on)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor(nullptr))
        return false;
    return SendRequest(
        "SetCallWaitState",
        [on](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                               [on](IVoiceFunctor &voice) { return voice.SetCallWaitState(on); });
        },
        [this](int result) { emit m_Bean.signalCallRequestFinished(CallRequestSetWaiting, result == KIV_RAX_ERROR_SUCCESS); });
}

bool OvServiceVoice::ProcessGetVoiceSetting()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    const auto voice = voiceFunctor("OvServiceVoice::ProcessGetVoiceSetting  no device");
    if (!voice)
        return false;
    m_Bean.m_VoiceSetting = voice->GetVoiceSetting();
    m_Bean.m_CallSettingAbility = CallSettingKnown;
    m_Bean.emitSignalCall(CallSignalSettingAbility);
    return false;
}

bool OvServiceVoice::ProcessGetVoiceStatus()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    if (!voiceFunctor("OvServiceVoice::ProcessGetVoiceStatus  no device"))
        return false;
    // The query takes many exchanges: it runs on the worker, and the adapter says
    // when the settings are in (read by ProcessGetVoiceSetting).
    return SendRequest(
        "GetVoiceStatus",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetVoiceFunctor,
                               [](IVoiceFunctor &voice) { return voice.InitVoiceSetting(true); });
        },
        [this](int result) {
            if (result == KIV_RAX_ERROR_SUCCESS)
                ProcessGetVoiceSetting();
        });
}

bool OvServiceVoice::processResetUnreadMissedCallCount()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    m_Bean.m_UnreadMissedCallCount = 0;
    // The history resets the count each time it shows: the file is saved only when
    // the stored count (or the one on its way there) changes.
    const qint64 stored = m_QueuedUnreadCount >= 0 ? m_QueuedUnreadCount
                                                   : OvConfig::number(OvConfigKey::UnreadMissedCallCount, 0);
    if (stored != 0)
        writeUnreadMissedCallCountToConfig(0);
    emit m_Bean.signalMissedCallCountChanged(0);
    return true;
}

// ---- names and pictures ---------------------------------------------------------------

QString OvServiceVoice::getNameByPhoneNum(const QString &number)
{
    auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    const QString name = phonebook ? phonebook->searchNameByNumber(number) : number;
    if (name == number)
        return OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Call_NameUnknown_str"));
    return name;
}

QString OvServiceVoice::getPortraitPathByPhoneNum(const QString &number)
{
    auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    return phonebook ? phonebook->searchPortaitPathByNumber(number) : QString();
}

QString OvServiceVoice::getCallTypeIcon(CALL_RECORD_TYPE type)
{
    QString file;
    switch (type) {
    case CALL_RECORD_MISSED: file = QStringLiteral("ic_call_missed.png"); break;
    case CALL_RECORD_RECEIVED: file = QStringLiteral("ic_call_incoming.png"); break;
    case CALL_RECORD_DIALLED: file = QStringLiteral("ic_call_outgoing.png"); break;
    default: return {};
    }
    const QString sep = QDir::separator();
    return QDir::toNativeSeparators(OvGlobalEnv::GetAppWorkingPath()) + sep + QStringLiteral("Skin") + sep + file;
}
