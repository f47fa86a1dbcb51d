// The controller and its port monitor. Each poll compares the whole list of
// AT ports with the last one, so a port that goes while another stays is
// noticed, and so is a port whose terminal went while its name stayed (its
// line broke); devices are created and dropped under the port lock and the
// events are raised after it is released.
#include "Core/SdkController.h"

#include "Core/GuiThreadCheck.h"

#include "Core/AdapterTiming.h"
#include "Core/RaxDevice.h"
#include "SdkApi/LoadLibrary.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"
#include "pem/PemFolderWatch.h"
#include "pem/PemSysPath.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// The node a path ends at, links resolved; empty when it cannot be found.
std::string nodeOf(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) == nullptr ? std::string() : std::string(resolved);
}

} // namespace

CSdkController CSdkController::m_SdkController;

CSdkController* GetSdkControllerInstance() { return &CSdkController::m_SdkController; }
ISdkController* ISdkController::GetController() { return &CSdkController::m_SdkController; }

CSdkController::~CSdkController() { stopMonitor(); }

int CSdkController::Init()
{
    // The SDK-wide set-up: no modem is open yet.
    const gui_thread_check::Allowed setUp;
    std::lock_guard<std::mutex> life(m_LifeLock);
    if (!LoadR19QSdkDll()) return 1;
    if (qSdkApi.KV_SdkAttach != nullptr) {
        const s32 attached = qSdkApi.KV_SdkAttach();
        // A second Init of this controller finds its own attach.
        if (attached != PEM_ERROR_SUCCESS && !(attached == PEM_ERROR_SDK_ATTAACHED && m_Inited.load())) {
            // A refused attach is a failed start, never reported as success.
            KVCFG_WriteLog("CSdkController::Init  KV_SdkAttach failed");
            return 2;
        }
        m_Inited.store(true);
    }
    // A library without KV_SdkAttach (listed in the load report) still has its
    // ports watched; every operation it lacks answers "not supported".
    if (qVousbApi.KV_VousbLoadMicSpeakerVolumeDll != nullptr) qVousbApi.KV_VousbLoadMicSpeakerVolumeDll();
    if (qSdkApi.KV_SetSessionStateCallback != nullptr) qSdkApi.KV_SetSessionStateCallback(&OnSessionState);
    if (qSdkApi.KV_SetSessionStateCallbackIpv6 != nullptr) qSdkApi.KV_SetSessionStateCallbackIpv6(&OnSessionStateIpv6);
    if (!m_Monitor.joinable()) {
        {
            std::lock_guard<std::mutex> hold(m_MonitorLock);
            m_MonitorStop = false;
            m_Watch = std::make_shared<pem::FolderWatch>(pem::sysPath("/dev"));
        }
        // The ports there already are found here, their insertion events raised before
        // Init returns: the program opens its modem while it builds its window. The
        // folder is watched from before this poll, so a port that comes meanwhile is
        // seen by the monitor's first poll.
        PollPorts();
        m_PollCount.fetch_add(1);
        try {
            m_Monitor = std::thread(&CSdkController::MonitorThread, this);
        } catch (const std::system_error&) {
            // As before: no monitor means no insertion events.
        }
    }
    return 0;
}

int CSdkController::Deinit()
{
    // The SDK-wide end: the devices' own exchanges end on their workers.
    const gui_thread_check::Allowed end;
    std::lock_guard<std::mutex> life(m_LifeLock);
    stopMonitor();
    if (qVousbApi.KV_VousbFreeMicSpeakerVolumeDll != nullptr) qVousbApi.KV_VousbFreeMicSpeakerVolumeDll();
    shutdownSdk();
    {
        std::lock_guard<std::mutex> hold(m_PortLock);
        m_Devices.clear();
        m_Ports.clear();
        m_Scanned.clear();
    }
    m_Inited.store(false);
    return 0;
}

void CSdkController::stopMonitor()
{
    std::shared_ptr<pem::FolderWatch> watch;
    {
        std::lock_guard<std::mutex> hold(m_MonitorLock);
        m_MonitorStop = true;
        watch = m_Watch;
    }
    if (watch) watch->wake();
    if (m_Monitor.joinable()) m_Monitor.join();
}

void CSdkController::shutdownSdk()
{
    // Every device is cancelled first (its port closed, which ends a running
    // exchange at once), then its threads are joined and it is closed. A
    // device goes once the last holder of its pointer lets it go.
    std::map<CSimpleStlStringW, DevicePtr> devices;
    {
        std::lock_guard<std::mutex> hold(m_PortLock);
        devices.swap(m_Devices);
    }
    for (auto& [name, device] : devices)
        if (device != nullptr) device->Shutdown(0);
    devices.clear();
    if (qSdkApi.KV_CloseRun) qSdkApi.KV_CloseRun();
    releaseSdkServices();
    if (qSdkApi.KV_SdkDetach) qSdkApi.KV_SdkDetach();
    ResetR19QSdkDllLoaded();
}

void CSdkController::releaseSdkServices()
{
    if (qVousbApi.KV_GetVousbInitStatus != nullptr && qVousbApi.KV_GetVousbInitStatus() != 0 &&
        qVousbApi.KV_UninitVousb != nullptr)
        qVousbApi.KV_UninitVousb();
    if (qSdkApi.KV_UninitVoiceService) qSdkApi.KV_UninitVoiceService();
    if (qSdkApi.KV_UninitNetWorkService) qSdkApi.KV_UninitNetWorkService();
    if (qSdkApi.KV_UninitDataService) qSdkApi.KV_UninitDataService();
    if (qSdkApi.KV_UninitPhoneBookService) qSdkApi.KV_UninitPhoneBookService();
    if (qSdkApi.KV_UninitSmsService) qSdkApi.KV_UninitSmsService();
}

bool CSdkController::IsAlreadyRun()
{
    // The program's single-instance check at its start; no modem is open.
    const gui_thread_check::Allowed setUp;
    if (!LoadR19QSdkDll() || qSdkApi.KV_IsAlreadyRun == nullptr) return false;
    u8 running = 0;
    qSdkApi.KV_IsAlreadyRun(&running);
    return running != 0;
}

std::string CSdkController::RunLockFailure()
{
    if (!LoadR19QSdkDll() || qSdkApi.KV_GetRunLockFailure == nullptr) return {};
    // A path of the longest length the system allows and its reason fit.
    char text[4096 + 256] = {};
    if (qSdkApi.KV_GetRunLockFailure(sizeof text - 1, text) != PEM_ERROR_SUCCESS) return {};
    return text;
}

bool CSdkController::SetLogPath(const std::string& path)
{
    if (!LoadR19QSdkDll() || qSdkApi.KV_SetLogPath == nullptr) return false;
    return qSdkApi.KV_SetLogPath(path.c_str()) == PEM_ERROR_SUCCESS;
}

std::map<CSimpleStlStringW, DevicePtr> CSdkController::GetDeviceCollection()
{
    std::lock_guard<std::mutex> hold(m_PortLock);
    return m_Devices;
}

DevicePtr CSdkController::GetRaxDevice(const std::wstring& deviceName)
{
    std::lock_guard<std::mutex> hold(m_PortLock);
    const auto found = m_Devices.find(CSimpleStlStringW(deviceName));
    return found == m_Devices.end() ? nullptr : found->second;
}

DevicePtr CSdkController::GetRaxDevice(int)
{
    std::lock_guard<std::mutex> hold(m_PortLock);
    if (m_Ports.empty()) return nullptr;
    const auto found = m_Devices.find(CSimpleStlStringW(m_Ports.front()));
    return found == m_Devices.end() ? nullptr : found->second;
}

void CSdkController::AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener)
{
    m_CallBackMgr.AddCallBack(code, listener);
    for (auto& [name, device] : GetDeviceCollection())
        if (auto* rax = dynamic_cast<IRaxDevice*>(device.get())) rax->AddCallBack(code, listener);
}

void CSdkController::RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener)
{
    m_CallBackMgr.RemoveCallBack(code, listener);
    for (auto& [name, device] : GetDeviceCollection())
        if (auto* rax = dynamic_cast<IRaxDevice*>(device.get())) rax->RemoveCallBack(code, listener);
}

std::vector<std::wstring> CSdkController::GetPortStrVector()
{
    std::lock_guard<std::mutex> hold(m_PortLock);
    return m_Ports;
}

std::vector<CSdkController::ScannedPort> CSdkController::scanPorts()
{
    std::vector<ScannedPort> ports;
    if (qDeviceApi.KV_GetDeviceCount == nullptr || qDeviceApi.KV_GetDeviceName == nullptr) return ports;
    u32 count = 0;
    if (qDeviceApi.KV_GetDeviceCount(&count) != PEM_ERROR_SUCCESS) return ports;
    for (u32 i = 0; i < count; ++i) {
        char name[100] = {};
        if (qDeviceApi.KV_GetDeviceName(i, name, sizeof name) != PEM_ERROR_SUCCESS) continue;
        std::wstring wide = CharToWstring(name, sizeof name);
        if (wide.empty() || std::any_of(ports.begin(), ports.end(), [&](const ScannedPort& p) { return p.name == wide; }))
            continue;
        // The SDK's list may lag behind the folder; the terminal itself is asked. A
        // name with no terminal behind it is gone, whatever the list says.
        const std::string path = pem::sysPath(name);
        struct stat node {};
        if (::stat(path.c_str(), &node) != 0) continue;
        ports.push_back({std::move(wide),
                         {static_cast<unsigned long long>(node.st_dev), static_cast<unsigned long long>(node.st_ino),
                          static_cast<unsigned long long>(node.st_rdev)},
                         nodeOf(path)});
    }
    return ports;
}

// A port's name is often a link into another folder (a pseudo-terminal's into
// /dev/pts). When the port's line breaks, its terminal can go from there while
// the link stays, and nothing changes in the device folder: the monitor wakes
// when a port's terminal goes too, so its next poll finds the name pointing
// nowhere and the port removed at once, not at the quiet poll minutes later. A
// slow or silent modem's terminal stays.
void CSdkController::watchTerminals(const std::vector<ScannedPort>& ports)
{
    std::vector<std::string> terminals;
    for (const auto& port : ports)
        if (!port.terminal.empty()) terminals.push_back(port.terminal);
    std::lock_guard<std::mutex> hold(m_MonitorLock);
    if (m_Watch) m_Watch->watchTerminals(terminals);
}

bool CSdkController::PollPorts()
{
    const std::vector<ScannedPort> scanned = scanPorts();
    watchTerminals(scanned);
    std::vector<std::wstring> ports;
    for (const auto& port : scanned) ports.push_back(port.name);
    std::vector<std::wstring> added;
    std::vector<std::pair<std::wstring, DevicePtr>> removed;
    {
        std::lock_guard<std::mutex> hold(m_PortLock);
        if (scanned == m_Scanned) return false;
        // A modem pulled out and plugged in again between two polls keeps its port's
        // name, but another terminal stands behind it: the old device's port is dead
        // and never answers again. It goes, and the name comes back as a new device.
        const auto replaced = [&](const std::wstring& name) {
            const auto before = std::find_if(m_Scanned.begin(), m_Scanned.end(),
                                             [&](const ScannedPort& p) { return name == p.name; });
            const auto now = std::find_if(scanned.begin(), scanned.end(),
                                          [&](const ScannedPort& p) { return name == p.name; });
            return now == scanned.end() || (before != m_Scanned.end() && before->node != now->node);
        };
        for (auto it = m_Devices.begin(); it != m_Devices.end();) {
            if (it->second != nullptr && replaced(it->first)) {
                removed.emplace_back(it->first, it->second);
                it = m_Devices.erase(it);
            } else {
                ++it;
            }
        }
        m_Scanned = scanned;
        m_Ports = ports;
        for (const auto& name : ports) {
            if (m_Devices.count(CSimpleStlStringW(name))) continue;
            added.push_back(name);
        }
    }
    // A new device copies the controller's listeners, so it is built outside
    // the port lock and entered before its insertion event.
    for (const auto& name : added) {
        auto device = std::make_shared<CRaxDevice>(name, this);
        std::lock_guard<std::mutex> hold(m_PortLock);
        m_Devices[CSimpleStlStringW(name)] = device;
    }
    // Only the device that held the SDK's session takes the SDK-wide services
    // with it; an idle one leaves the other modem's polling, notices and audio.
    bool sessionGone = false;
    for (auto& [name, device] : removed) {
        const bool held = m_Sink.Holds(dynamic_cast<IRaxDevice*>(device.get()));
        device->Shutdown(0);
        sessionGone = sessionGone || held;
    }
    if (sessionGone) {
        // The SDK-wide end of the session, on the monitor: its device's worker is gone.
        const gui_thread_check::Allowed end;
        releaseSdkServices();
    }
    for (auto& [name, device] : removed) m_CallBackMgr.RaiseEvent(KIV_RAX_CALLBACK_CONTROLLER_REMOVED, name);
    removed.clear();
    for (const auto& name : added) m_CallBackMgr.RaiseEvent(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, name);
    return true;
}

// A poll, then a pause. Once a poll finds what the last one found, the thread
// sleeps until the device folder changes (a port that comes or goes is still
// seen at once; the kernel tells every name created, deleted, moved or changed
// in it), a port's terminal goes (watchTerminals) or, in case a notice was
// missed, ten minutes have passed; after a change it polls every second until
// the list settles, since a modem's ports appear one after another. A folder
// the kernel cannot watch is polled every second.
void CSdkController::MonitorThread()
{
    std::shared_ptr<pem::FolderWatch> watch;
    {
        std::lock_guard<std::mutex> hold(m_MonitorLock);
        watch = m_Watch;
    }
    std::unique_lock<std::mutex> hold(m_MonitorLock);
    while (!m_MonitorStop) {
        hold.unlock();
        const bool changed = PollPorts();
        m_PollCount.fetch_add(1);
        const bool quiet = !changed && watch->watching();
        watch->wait(adapter_timing::Wait(quiet ? 600000 : 1000));
        hold.lock();
    }
}

void CSdkController::raiseSessionEvent(KIV_RAX_CALLBACK code, u32 state)
{
    if (state < 1 || state > 4) return;
    m_CallBackMgr.RaiseEvent(code, SessionDeviceName());
}

std::wstring CSdkController::SessionDeviceName()
{
    std::wstring name = m_Sink.DeviceName();
    std::lock_guard<std::mutex> hold(m_PortLock);
    if (name.empty() && !m_Ports.empty()) name = m_Ports.front();
    return name;
}

void CSdkController::OnSessionState(u32 state, u32 reason)
{
    m_SdkController.m_SessionReason[0].store(static_cast<int>(reason));
    m_SdkController.raiseSessionEvent(KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED, state);
}

void CSdkController::OnSessionStateIpv6(u32 state, u32 reason)
{
    m_SdkController.m_SessionReason[1].store(static_cast<int>(reason));
    m_SdkController.raiseSessionEvent(KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED_IPV6, state);
}
