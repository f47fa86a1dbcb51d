// The device object: open and close on its own port, start and stop of the
// start-up's steps, the user's answers, and its events.
#include "Core/RaxDevice.h"

#include "Core/GuiThreadCheck.h"

#include "Core/AdapterTiming.h"
#include "Core/SdkCallbackSink.h"
#include "Interface/ISdkController.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"

#include <algorithm>
#include <chrono>
#include <cwctype>

CRaxDevice::CRaxDevice(const std::wstring& deviceName, ISdkController* controller)
    : m_DeviceName(deviceName), m_Controller(controller)
{
    m_AttemptLimit = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_ThreadCheck_MaxTime", 10, kSdkConfig);
    m_PinValidationFeature = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_PinValidation", 0, kSdkConfig);
    m_EarlyOnlineFeature = KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_Tsp", 0, kSdkConfig);
    if (controller != nullptr && controller->GetCallbackMgr() != nullptr) m_CallBackMgr = *controller->GetCallbackMgr();
    m_FunctorMgr.SetContainerForMember(this);
}

CRaxDevice::~CRaxDevice()
{
    Shutdown(0);
    if (SdkCallbackSink().Holds(this)) gui_thread_check::SetSessionWorker(nullptr);
    SdkCallbackSink().Detach(this);
}

int CRaxDevice::GetActualMode(int& channel)
{
    channel = 1;
    return 0;
}

int CRaxDevice::GetPrefMode(int& mode) { return m_FunctorMgr.Network().GetPrefMode(mode); }

std::wstring CRaxDevice::GetDeviceName()
{
    std::lock_guard<std::mutex> hold(m_NameLock);
    return m_DeviceName;
}

int CRaxDevice::DeviceIdOf(const std::wstring& name)
{
    if (name.size() <= 7 || !std::iswdigit(name[7])) return 0;
    int id = 0;
    for (std::size_t i = 7; i < name.size() && std::iswdigit(name[i]); ++i) id = id * 10 + (name[i] - L'0');
    return id;
}

int CRaxDevice::GetDeviceID() { return DeviceIdOf(GetDeviceName()); }

int CRaxDevice::Open()
{
    KVCFG_WriteLog("CRaxDevice::Open enter");
    std::lock_guard<std::mutex> hold(m_OpenLock);
    if (m_Opened.load()) return KIV_RAX_ERROR_SUCCESS;
    if (m_ShutDown.load()) return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    if (qSdkApi.KV_OpenDevice == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // The device opens its own port, and only while the port is present.
    const std::wstring name = GetDeviceName();
    const auto ports = m_Controller ? m_Controller->GetPortStrVector() : std::vector<std::wstring>{};
    char port[101] = {};
    if (std::find(ports.begin(), ports.end(), name) == ports.end() || !WstringToField(name, port, sizeof port) ||
        qSdkApi.KV_OpenDevice(port) != PEM_ERROR_SUCCESS) {
        KVCFG_WriteLog("CRaxDevice::Open KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE");
        return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    }
    m_Opened.store(true);
    // The SDK's session is this device's now: its callbacks come here, and
    // only its worker talks to the modem.
    SdkCallbackSink().Attach(this, name);
    gui_thread_check::SetSessionWorker(&m_Worker);
    m_FunctorMgr.Card().ReadBaseInfo();
    m_FunctorMgr.Card().ReadExtendInfoIMEI_WCDMA();
    KVCFG_WriteLog("CRaxDevice::Open leave");
    return KIV_RAX_ERROR_SUCCESS;
}

int CRaxDevice::Close()
{
    KVCFG_WriteLog("CRaxDevice::Close enter");
    std::lock_guard<std::mutex> hold(m_OpenLock);
    // A device that another one's open has replaced in the SDK leaves that
    // session alone.
    const bool holdsSession = SdkCallbackSink().Holds(this);
    SdkCallbackSink().Detach(this);
    if (holdsSession) gui_thread_check::SetSessionWorker(nullptr);
    if (m_Opened.load()) {
        if (holdsSession && qSdkApi.KV_CloseDevice != nullptr) qSdkApi.KV_CloseDevice();
        m_CallBackMgr.ClearCallBack();
        m_Opened.store(false);
    }
    KVCFG_WriteLog("CRaxDevice::Close leave");
    return KIV_RAX_ERROR_SUCCESS;
}

int CRaxDevice::Start()
{
    KVCFG_WriteLog("CRaxDevice::Start enter");
    if (m_ShutDown.load()) return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    if (!m_Opened.load()) return KIV_RAX_ERROR_DEVICE_NOT_OPENED;
    m_CallBackMgr.AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, this);
    m_CallBackMgr.AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED, this);
    // A new start replaces a running sequence: its step ends at its next check
    // (a pause is woken at once) and queues no further one; the new sequence's
    // first step follows it on the worker. Nobody waits here.
    unsigned long generation = 0;
    {
        std::lock_guard<std::mutex> hold(m_StartupLock);
        wipeAnswers();
        m_AwaitingAnswer = false;
        generation = ++m_StartGeneration;
    }
    m_StartupCond.notify_all();
    if (!PostStartupStep("Startup", generation, 0, [this] {
            m_FailedAttempts = 0;
            Step_Attempt(false);
        }))
        return m_ShutDown.load() ? KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE : KIV_RAX_ERROR_GENERAL_FAILURE;
    return KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
}

bool CRaxDevice::PostStartupStep(const char* name, unsigned long generation, int delayMs, std::function<void()> step)
{
    auto job = [this, generation, step = std::move(step)] {
        {
            std::lock_guard<std::mutex> hold(m_StartupLock);
            if (generation != m_StartGeneration) return static_cast<int>(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
            m_StepRunning = true;
            m_StepThread = std::this_thread::get_id();
        }
        struct Ended {
            CRaxDevice* device;
            ~Ended()
            {
                {
                    std::lock_guard<std::mutex> hold(device->m_StartupLock);
                    device->m_StepRunning = false;
                }
                device->m_StartupCond.notify_all();
            }
        } ended{this};
        m_StepGeneration = generation;
        m_StepWaitsForUser = false;
        step();
        return static_cast<int>(KIV_RAX_ERROR_SUCCESS);
    };
    if (delayMs <= 0) return m_Worker.Post(name, std::move(job), {});
    return m_Worker.PostAfter(name, adapter_timing::Wait(delayMs), std::move(job), {});
}

void CRaxDevice::requestStop()
{
    {
        // Under the lock so a pausing step cannot miss it; a step still queued
        // is called off as well.
        std::lock_guard<std::mutex> hold(m_StartupLock);
        ++m_StartGeneration;
        m_AwaitingAnswer = false;
    }
    m_StartupCond.notify_all();
}

int CRaxDevice::Stop()
{
    KVCFG_WriteLog("CRaxDevice::Stop enter");
    requestStop();
    {
        // The step that runs ends at its next check (or with its exchange);
        // the functors are closed only after it. Not waited for on the worker
        // itself (a listener of a step's event).
        std::unique_lock<std::mutex> hold(m_StartupLock);
        m_StartupCond.wait(hold, [this] { return !m_StepRunning || m_StepThread == std::this_thread::get_id(); });
    }
    m_FunctorMgr.Close();
    m_Started.store(false);
    return KIV_RAX_ERROR_SUCCESS;
}

bool CRaxDevice::Request(const std::string& name, std::function<int()> job, std::function<void(int)> done)
{
    if (m_ShutDown.load()) return false;
    return m_Worker.Post(name, std::move(job), std::move(done));
}

bool CRaxDevice::RequestAfter(const std::string& name, int delayMs, std::function<int()> job,
                              std::function<void(int)> done)
{
    if (m_ShutDown.load()) return false;
    return m_Worker.PostAfter(name, std::chrono::milliseconds(delayMs), std::move(job), std::move(done));
}

void CRaxDevice::cancelExchange()
{
    // Only this device's own open or session: another modem's stays.
    if (m_Opened.load() && !SdkCallbackSink().Holds(this)) return;
    if (qSdkApi.KV_CloseDevice != nullptr) qSdkApi.KV_CloseDevice();
}

void CRaxDevice::Shutdown(int graceMs)
{
    // A second caller waits here until the first has joined everything.
    std::lock_guard<std::mutex> once(m_ShutdownLock);
    if (m_ShutDown.exchange(true)) return;
    // The device's end, from any thread (the GUI's at quit): closing the port
    // cancels, and what follows runs once the device's threads are joined.
    const gui_thread_check::Allowed end;
    KVCFG_WriteLog("CRaxDevice::Shutdown enter");
    // The start-up stops first (its reads of the stores on the worker end at
    // their next step); what runs may finish within the grace (the radio
    // switched off at quit).
    requestStop();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (graceMs > 0 && m_Worker.IsBusy() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Cancel first: the start-up stops at its next step, the worker's queue is
    // answered, and closing the port ends whatever exchange runs (a network
    // search included) at once. Only then are the threads joined.
    requestStop();
    m_Worker.Cancel();
    if (m_Opened.load()) cancelExchange();
    Stop();
    m_Worker.Join();
    Close();
    KVCFG_WriteLog("CRaxDevice::Shutdown leave");
}

void CRaxDevice::wipeAnswers()
{
    std::fill(m_FirstAnswer.begin(), m_FirstAnswer.end(), L'\0');
    std::fill(m_SecondAnswer.begin(), m_SecondAnswer.end(), L'\0');
    m_FirstAnswer.clear();
    m_SecondAnswer.clear();
    m_AnswerPending = false;
}

void CRaxDevice::storeAnswer(const std::wstring& first, const std::wstring& second, const bool* validation)
{
    unsigned long generation = 0;
    {
        std::lock_guard<std::mutex> hold(m_StartupLock);
        if (validation != nullptr) m_PinValidation.store(*validation);
        // Only the start-up that asked takes an answer; it is kept for the
        // attempt queued again here, which takes it where it asked.
        if (!m_AwaitingAnswer || m_AskedGeneration != m_StartGeneration) return;
        wipeAnswers();
        m_FirstAnswer = first;
        m_SecondAnswer = second;
        m_AnswerPending = true;
        m_AwaitingAnswer = false;
        generation = m_AskedGeneration;
    }
    PostStartupStep("StartupAnswered", generation, 0, [this] { Step_Attempt(true); });
}

void CRaxDevice::UserInputPin(const std::wstring& pin) { storeAnswer(pin, {}, nullptr); }
void CRaxDevice::UserSlectPinValidation(const std::wstring& pin, bool validation) { storeAnswer(pin, {}, &validation); }
void CRaxDevice::UserInputPuk(const std::wstring& puk, const std::wstring& newPin) { storeAnswer(puk, newPin, nullptr); }
void CRaxDevice::UserInputLockNet(const std::wstring& code) { storeAnswer(code, {}, nullptr); }

bool CRaxDevice::GetModemCom(void* reserved, char* name)
{
    if (qDeviceApi.KV_GetDeviceCount_Modem == nullptr || qDeviceApi.KV_GetDeviceName_Modem == nullptr) return false;
    u32 count = 0;
    if (qDeviceApi.KV_GetDeviceCount_Modem(&count) != PEM_ERROR_SUCCESS || count == 0) return false;
    return qDeviceApi.KV_GetDeviceName_Modem(count - 1, name, 100, reserved) == PEM_ERROR_SUCCESS;
}

std::wstring CRaxDevice::GetDriverVersion()
{
    if (qDeviceApi.KV_GetDeviceCount_Modem == nullptr || qDeviceApi.KV_GetDriverVersion == nullptr) return {};
    u32 count = 0;
    if (qDeviceApi.KV_GetDeviceCount_Modem(&count) != PEM_ERROR_SUCCESS || count == 0) return {};
    char version[100] = {};
    if (qDeviceApi.KV_GetDriverVersion(nullptr, version, sizeof version) != PEM_ERROR_SUCCESS) return {};
    return CharToWstring(version, sizeof version);
}

int CRaxDevice::SetFunctionality(int functionality)
{
    return m_FunctorMgr.Card().SetDatacardFunctionality(functionality);
}

int CRaxDevice::GetFunctionality(int& functionality)
{
    return m_FunctorMgr.Card().GetDatacardFunctionality(functionality);
}

void CRaxDevice::RaiseEvent(KIV_RAX_CALLBACK code) { m_CallBackMgr.RaiseEvent(code, GetDeviceName()); }
void CRaxDevice::AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) { m_CallBackMgr.AddCallBack(code, listener); }
void CRaxDevice::RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener)
{
    m_CallBackMgr.RemoveCallBack(code, listener);
}
