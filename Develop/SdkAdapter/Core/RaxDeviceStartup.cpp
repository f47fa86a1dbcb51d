// The device's start-up sequence, in steps on the device's worker: SIM
// checks with the user's answers, radio on, readiness of SIM, network and
// voice (then the start-up is reported finished), then the message stores and
// the SIM phonebook, reported as events 2015 to 2032. A step stops
// cooperatively: its pauses end as soon as Stop or a new Start comes. A code
// asked of the user ends the step; the answer queues the attempt again, which
// reads the SIM's state anew and takes the answer where it was asked. Codes
// the user gives are wiped as soon as they have been passed on.
#include "Core/AdapterTiming.h"
#include "Core/RaxDevice.h"
#include "Interface/ISdkController.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/SecretField.h"

#include <chrono>
#include <memory>

namespace {

int featureSwitch(const char* key, int defaultValue)
{
    return KVCFG_ReadInt("FEATURE_SWITCH", key, defaultValue, "sdk.config.ini");
}

// The user's answer, taken out of the device and wiped when done.
struct Answer {
    std::wstring first;
    std::wstring second;
    ~Answer()
    {
        WipeWide(first);
        WipeWide(second);
    }
};

} // namespace

bool CRaxDevice::PortsPresent()
{
    return m_Controller == nullptr || !m_Controller->GetPortStrVector().empty();
}

bool CRaxDevice::CanContinue()
{
    if (m_StepWaitsForUser) return false;
    {
        std::lock_guard<std::mutex> hold(m_StartupLock);
        if (m_StepGeneration != m_StartGeneration) return false;
    }
    return PortsPresent();
}

bool CRaxDevice::Pause(int specifiedMs)
{
    if (m_StepWaitsForUser) return false;
    std::unique_lock<std::mutex> hold(m_StartupLock);
    return !m_StartupCond.wait_for(hold, adapter_timing::Wait(specifiedMs),
                                   [this] { return m_StepGeneration != m_StartGeneration; });
}

void CRaxDevice::Step_Attempt(bool resume)
{
    if (!resume && m_FailedAttempts >= m_AttemptLimit) {
        RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED);
        return;
    }
    if (!CanContinue()) return;
    const bool started = DoStartup(resume);
    // Asked the user: the answer queues the attempt again.
    if (m_StepWaitsForUser) return;
    if (!started) m_Started.store(false);
    if (!CanContinue()) return;
    if (!started) {
        ++m_FailedAttempts;
        PostNextAttempt();
        return;
    }
    if (m_UserDeclined) {
        m_Started.store(true);
        m_FailedAttempts = 0;
        m_UserDeclined = false;
        RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED);
        return;
    }
    Step_ReadinessBegin();
}

void CRaxDevice::PostNextAttempt()
{
    const int delayMs = featureSwitch("FEATURE_Support_StartThread_SleepLongTime", 0) != 0 ? 1000 : 500;
    PostStartupStep("StartupAttempt", m_StepGeneration, delayMs, [this] { Step_Attempt(false); });
}

bool CRaxDevice::DoStartup(bool resume)
{
    const bool hardwareLock = featureSwitch("FEATURE_SUPPORT_HARDWARE_LOCK", 0) != 0;
    // An attempt queued again by the user's answer goes on from the SIM
    // checks: the radio was switched on already.
    if (!resume) {
        m_ReportedLockUndone = false;
        m_OnlineRaised = false;
        if (m_EarlyOnlineFeature == 0) {
            if (!Startup_OnLine()) {
                KVCFG_WriteLog("CRaxDevice::DoStartup   Startup_OnLine failed");
                return false;
            }
            RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_ONLINE);
        }
    }
    if (!Startup_Pin()) {
        if (!hardwareLock || !CanContinue()) {
            KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA   Startup_Pin failed");
            return false;
        }
        if (m_HardwareLockPending) {
            m_HardwareLockPending = false;
            KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA  Startup_Pin first failed");
            return Startup_HardLock();
        }
    }
    if (m_UserDeclined) return true;
    if (!hardwareLock) {
        if (!m_ReportedLockUndone && !Startup_LockNet()) {
            KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA   Startup_LockNet failed");
            return false;
        }
        if (m_UserDeclined) return true;
    } else if (!Startup_HardLock()) {
        KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA   Startup_Hardware_LockNet failed");
        return false;
    }
    if (!Startup_OnLine()) {
        KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA   Startup_OnLine failed 2");
        return false;
    }
    if (m_EarlyOnlineFeature != 0 && !m_OnlineRaised) {
        m_OnlineRaised = true;
        RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_ONLINE);
    }
    Startup_Pin();
    if (m_UserDeclined && !m_StepWaitsForUser) return true;
    return CanContinue();
}

// Device, SIM, network and voice: what "ready" waits for, in steps with the
// pauses between them on the worker's clock.
void CRaxDevice::Step_ReadinessBegin()
{
    CFunctorManager& f = m_FunctorMgr;
    f.Card().ReadExtendInfo();
    f.Card().ReadBaseInfo();
    f.Sim().RefreshSimCardInfo();
    f.Network().InitNetworkSetting();
    if (!CanContinue()) return;
    PostStartupStep("StartupNetwork", m_StepGeneration, 500, [this] { Step_Network(0); });
}

void CRaxDevice::Step_Network(int pass)
{
    if (pass == 0) RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY);
    if (!CanContinue()) return;
    if (pass < 6 && m_FunctorMgr.Network().RefreshNetworkInfoSynchronously() == 0) {
        PostStartupStep("StartupNetwork", m_StepGeneration, 500, [this, pass] { Step_Network(pass + 1); });
        return;
    }
    Step_ReadinessEnd();
}

void CRaxDevice::Step_ReadinessEnd()
{
    CFunctorManager& f = m_FunctorMgr;
    // Notices of messages, USSD, the toolkit and calls are taken from here on:
    // none is lost while the stores are read after the start-up.
    if (CanContinue()) {
        f.Sms().RegisterSdkCallbacks();
        f.Ussd().RegisterSdkCallbacks();
        f.Stk().RegisterSdkCallbacks();
    }
    if (featureSwitch("FEATURE_PEFER_INIT_VOICE", 0) != 0) {
        if (CanContinue() && f.Voice().InitUIVoiceModule() != KIV_RAX_ERROR_SUCCESS) {
            KVCFG_WriteLog("CRaxDevice::Startup_InitVoiceConfig  InitUIVoiceModule failed");
            KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA  Startup_InitVoiceConfig failed");
        }
        RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_VOICE_READY);
    }
    if (!CanContinue()) {
        m_Started.store(false);
        return;
    }
    m_Started.store(true);
    m_FailedAttempts = 0;
    // The modem is ready once device, SIM and network are known; the
    // message stores and the SIM phonebook (a whole book read, minutes on
    // a slow card) follow as jobs on the worker, with their own events.
    RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY);
    Startup_Stores();
}

void CRaxDevice::Startup_Stores()
{
    PostSimStoresReadyCheck(m_StepGeneration, 0);
}

void CRaxDevice::PostSimStoresReadyCheck(unsigned long generation, int tries)
{
    // The SIM announces its message store and its phonebook some seconds after
    // registration on some cards: they are read once it has, or after about 100 s.
    constexpr int kMostTries = 100;
    PostStartupStep("StartupSimStoresReady", generation, tries == 0 ? 0 : 1000, [this, tries] {
        if (!CanContinue()) return;
        const bool ready = m_FunctorMgr.Sim().GetSimSmsReady() && m_FunctorMgr.Sim().GetSimPbReady();
        if (!ready && tries < kMostTries) {
            PostSimStoresReadyCheck(m_StepGeneration, tries + 1);
            return;
        }
        if (!ready) KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA  Startup_MakeSureSimReady failed");
        PostMessageStores(m_StepGeneration);
    });
}

void CRaxDevice::PostMessageStores(unsigned long generation)
{
    PostStartupStep("StartupMessageStores", generation, 0, [this] {
        if (!CanContinue()) return;
        m_FunctorMgr.Sim().RefreshSimCardInfo();
        if (m_FunctorMgr.SmsSetting().InitSmsConfig() != KIV_RAX_ERROR_SUCCESS)
            KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA  Startup_InitSmsConfig failed");
        if (!CanContinue()) return;
        RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SMS_READY);
        PostPhonebookStep(m_StepGeneration, true);
    });
}

void CRaxDevice::PostPhonebookStep(unsigned long generation, bool begin)
{
    PostStartupStep("StartupSimPhonebook", generation, 0, [this, begin] {
        if (!CanContinue()) return;
        bool done = false;
        const int result = m_FunctorMgr.PbSetting().InitPbConfigStep(begin, done);
        if (!done) {
            if (CanContinue()) PostPhonebookStep(m_StepGeneration, false);
            return;
        }
        if (result != KIV_RAX_ERROR_SUCCESS)
            KVCFG_WriteLog("CRaxDevice::DoStartup_WCDMA  Startup_InitPbConfig failed");
        if (!m_FunctorMgr.Card().IsReadExtendInfoOK()) m_FunctorMgr.Card().ReadExtendInfo();
        if (CanContinue()) RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY);
    });
}

bool CRaxDevice::Startup_OnLine()
{
    int functionality = 0;
    if (m_FunctorMgr.Card().GetDatacardFunctionality(functionality) != KIV_RAX_ERROR_SUCCESS) return false;
    if (m_FailedAttempts == featureSwitch("FEATURE_StartupThreadFailedTimes_StartupLockNet", 4)) Startup_LockNet();
    if (featureSwitch("FEATURE_COMM_DEVICE_TYPE", 0) == 5) {
        if (functionality == 1) return true;
    } else if (featureSwitch("FEATURE_Support_SetOnline_Unless_Netlock", 0) != 0 && functionality == 5) {
        return true;
    }
    if (m_FunctorMgr.Card().SetDatacardFunctionality(1) == KIV_RAX_ERROR_SUCCESS) return true;
    Pause(100);
    return false;
}

bool CRaxDevice::Startup_Pin()
{
    if (!CanContinue()) return false;
    KIV_RAX_SIM_STATUS state = KIV_RAX_SIM_NOT_INSERTED;
    if (m_FunctorMgr.Sim().GetPinState(state) != KIV_RAX_ERROR_SUCCESS) return false;
    m_FunctorMgr.Sim().RefreshSimCardInfo();
    switch (static_cast<int>(state)) {
    case 1:
        if (m_PinValidationFeature != 0) Startup_ReportPinValidation();
        return true;
    case 2: return true;
    case 3: RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_NOT_INSERTED); return false;
    case 4: return Startup_PinRequest();
    case 5: return Startup_PukRequest();
    case 6:
    case 7: return Startup_BusyWait();
    case 8: RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_INVALID); return false;
    case 10: return Startup_ReportedLockNet();
    default: return false;
    }
}

bool CRaxDevice::Startup_ReportPinValidation()
{
    int pin = 0, stored = 0;
    if (m_FunctorMgr.Sim().GetZVPINState(pin, stored) != KIV_RAX_ERROR_SUCCESS) return false;
    m_PinValidation.store(pin != 0);
    m_PinCodeStored = stored != 0;
    RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_PIN_VALIDATION_STATE);
    return true;
}

bool CRaxDevice::Startup_PinRequest()
{
    if (m_PinValidationFeature != 0 && m_FirstPinRequest) {
        m_FirstPinRequest = false;
        if (!Startup_ReportPinValidation()) return Startup_Pin();
        if (m_PinValidation.load() && m_PinCodeStored) {
            std::wstring stored;
            const bool ok = m_FunctorMgr.Sim().GetZPSWDCode(stored) == KIV_RAX_ERROR_SUCCESS &&
                            m_FunctorMgr.Sim().SetPin(stored) == KIV_RAX_ERROR_SUCCESS;
            WipeWide(stored);
            if (ok) return Pause(1000);
        }
        return false;
    }
    Answer answer;
    switch (AskUser(WAIT_PIN, answer.first, answer.second)) {
    case UserAnswer::Stop: return false;
    case UserAnswer::Declined: return true;
    case UserAnswer::Given: break;
    }
    if (m_FunctorMgr.Sim().SetPin(answer.first) != KIV_RAX_ERROR_SUCCESS) return Startup_Pin();
    if (m_PinValidationFeature != 0) {
        if (!Pause(2000)) return false;
        m_FunctorMgr.Sim().SetZPSWDCode(answer.first);
        m_FunctorMgr.Sim().SetZVPINState(m_PinValidation.load());
    }
    return Pause(1000);
}

bool CRaxDevice::Startup_PukRequest()
{
    Answer answer;
    if (!ObtainAnswer(WAIT_PUK, answer.first, answer.second)) return false;
    if (answer.first.empty() && answer.second.empty()) {
        m_UserDeclined = true;
        return true;
    }
    if (m_FunctorMgr.Sim().SetPuk(answer.first, answer.second) != KIV_RAX_ERROR_SUCCESS) return Startup_Pin();
    return Pause(1000);
}

bool CRaxDevice::Startup_BusyWait()
{
    for (int i = 0; i < 20; ++i) {
        if (!Pause(1000)) return false;
        if (qSdkApi.KV_GetPINStatus == nullptr) return false;
        s32 status = 0, pinLeft = 0, pukLeft = 0;
        if (qSdkApi.KV_GetPINStatus(1, &status, &pinLeft, &pukLeft) != PEM_ERROR_SUCCESS) return false;
        if (status != 6 && status != 7) return Startup_Pin();
    }
    if (!Pause(1000)) return false;
    if (featureSwitch("FEATURE_SUPPORT_HARDWARE_LOCK", 0) != 0) {
        m_HardwareLockPending = true;
        return false;
    }
    RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_FAILURE);
    return false;
}

bool CRaxDevice::Startup_LockNet()
{
    for (;;) {
        if (!CanContinue()) return false;
        if (featureSwitch("FEATURE_Support_LockNet", 0) == 0) return true;
        LOCK_NET_MODE mode = 0;
        if (m_FunctorMgr.Sim().GetNetLockMode(mode) != KIV_RAX_ERROR_SUCCESS) {
            KVCFG_WriteLog("CRaxDevice::Startup_LockNet  GetNetLockMode failed");
            return false;
        }
        if (mode == 1) return true;
        if (mode == 0 || mode > 5) return false;
        if (mode == 5) {
            if (++m_NetLockRetries > featureSwitch("FEATURE_Startup_LockNet_Count", 4)) {
                m_NetLockRetries = 0;
                return false;
            }
            if (!Pause(2000)) return false;
            continue;
        }
        Answer answer;
        switch (AskUser(WAIT_LOCKNET, answer.first, answer.second)) {
        case UserAnswer::Stop: return false;
        case UserAnswer::Declined: return true;
        case UserAnswer::Given: break;
        }
        const int unlocked = m_FunctorMgr.Sim().UnlockNetwork(answer.first);
        if (unlocked == KIV_RAX_ERROR_SUCCESS && featureSwitch("FEATURE_Is_Check_LockNet", 0) != 0) {
            const int polls = featureSwitch("FEATURE_Check_LockNet_Count", 20);
            for (int i = 0; i < polls; ++i) {
                if (mode == 1) return true;
                if (!CanContinue()) return false;
                m_FunctorMgr.Sim().GetNetLockMode(mode);
                if (!Pause(500)) return false;
            }
            if (mode == 1) return true;
        }
        if (!Pause(500)) return false;
    }
}

// A SIM the modem reports as network-locked needs its unlock code whatever the lock
// feature switch and the vendor lock mode say (a modem may not know the vendor lock
// command at all). The code goes to the modem and the SIM state read again decides:
// ready, or the code asked for once more.
bool CRaxDevice::Startup_ReportedLockNet()
{
    if (!CanContinue()) return false;
    Answer answer;
    switch (AskUser(WAIT_LOCKNET, answer.first, answer.second)) {
    case UserAnswer::Stop: return false;
    case UserAnswer::Declined: return true;
    case UserAnswer::Given: break;
    }
    m_FunctorMgr.Sim().UnlockNetwork(answer.first);
    if (!Pause(500)) return false;
    const bool passed = Startup_Pin();
    m_ReportedLockUndone = passed && !m_UserDeclined;
    return passed;
}

bool CRaxDevice::Startup_HardLock()
{
    if (!CanContinue()) return false;
    KIV_RAX_HARDWARE_LOCK_STATUS status = 0;
    if (m_FunctorMgr.Sim().GetHardLockMode(status) != KIV_RAX_ERROR_SUCCESS) {
        KVCFG_WriteLog("CRaxDevice::Startup_HardLock  GetHardLockStatus failed");
        return false;
    }
    if (status == 4) {
        RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_HARDWARE_LOCKED);
        m_FailedAttempts = m_AttemptLimit;
        return false;
    }
    return status == 5;
}

CRaxDevice::UserAnswer CRaxDevice::AskUser(WaitUserInputType type, std::wstring& first, std::wstring& second)
{
    if (!ObtainAnswer(type, first, second)) return UserAnswer::Stop;
    if (!first.empty()) return UserAnswer::Given;
    m_UserDeclined = true;
    return UserAnswer::Declined;
}

bool CRaxDevice::ObtainAnswer(WaitUserInputType type, std::wstring& first, std::wstring& second)
{
    if (!CanContinue()) return false;
    {
        std::lock_guard<std::mutex> hold(m_StartupLock);
        if (m_AnswerPending && m_AskedType == type && m_AskedGeneration == m_StepGeneration) {
            first = m_FirstAnswer;
            second = m_SecondAnswer;
            wipeAnswers();
            return true;
        }
        // Asked from here on: an answer given inside the event is kept.
        wipeAnswers();
        m_AwaitingAnswer = true;
        m_AskedType = type;
        m_AskedGeneration = m_StepGeneration;
    }
    m_StepWaitsForUser = true;
    static const KIV_RAX_CALLBACK requests[] = {
        KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK,
        KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET, KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKCARD};
    RaiseEvent(requests[type]);
    return false;
}
