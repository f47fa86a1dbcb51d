#pragma once
// The controller: loads and attaches the SDK, polls the modem's AT ports on
// its monitor thread (at once when the device folder changes or a port's
// terminal goes from its own folder, then once a second until the list settles), keeps one device per port and raises
// 1002 (inserted) and 1001 (removed). The port list and the device map are
// guarded; the map owns the devices together with whoever holds a pointer.
#include <atomic>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/RaxCallBackManager.h"
#include "Core/SdkCallbackSink.h"
#include "Functor/CodecFunctor.h"
#include "Functor/WifiConnector.h"
#include "Interface/ISdkController.h"
#include "pem/PemTypes.h"

namespace pem {
class FolderWatch;
}

class CSdkController : public ISdkController {
public:
    CSdkController() = default;
    ~CSdkController() override;

    int Init() override;
    int Deinit() override;
    bool IsInited() override { return m_Inited.load(); }
    bool IsAlreadyRun() override;
    std::string RunLockFailure() override;
    bool SetLogPath(const std::string& path) override;
    std::map<CSimpleStlStringW, DevicePtr> GetDeviceCollection() override;
    DevicePtr GetRaxDevice(const std::wstring& deviceName) override;
    DevicePtr GetRaxDevice(int index) override;
    void AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) override;
    void RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) override;
    void ClearCallBack() override { m_CallBackMgr.ClearCallBack(); }
    CRaxCallBackManager* GetCallbackMgr() override { return &m_CallBackMgr; }
    std::vector<std::wstring> GetPortStrVector() override;
    ICodecFunctor* GetCodecFunctor() override { return &m_Codec; }
    // Where the SDK's callbacks land (the device whose session is open).
    CSdkCallbackSink& CallbackSink() { return m_Sink; }
    // The device of the SDK's session events: the open one, else the first port.
    std::wstring SessionDeviceName();
    // The reason code of the session's last start or state report (IPv4 or IPv6).
    int SessionReason(bool ipv6) const { return m_SessionReason[ipv6 ? 1 : 0].load(); }
    void NoteSessionReason(bool ipv6, int reason) { m_SessionReason[ipv6 ? 1 : 0].store(reason); }
    IWifiConnector* GetWifiFunctor() override { return &m_Wifi; }

    // One poll of the ports (the monitor thread runs it); true when the list changed.
    bool PollPorts();
    // Polls run so far (the monitor's progress, for tests of its timing).
    unsigned long PollCount() const { return m_PollCount.load(); }

    static CSdkController* GetSdkControllerInstance() { return &m_SdkController; }
    static CSdkController m_SdkController;

private:
    // The one registrant of the SDK's session-state callbacks.
    static void OnSessionState(u32 state, u32 reason);
    static void OnSessionStateIpv6(u32 state, u32 reason);
    void raiseSessionEvent(KIV_RAX_CALLBACK code, u32 state);
    // The AT ports there now, each with the identity of the terminal behind its name.
    struct ScannedPort {
        std::wstring name;
        std::array<unsigned long long, 3> node; // the terminal's file system, inode, device number
        std::string terminal;                    // the terminal's node, links resolved
        bool operator==(const ScannedPort&) const = default;
    };
    std::vector<ScannedPort> scanPorts();
    // Has the monitor's watch also wake when one of these ports' terminals goes.
    void watchTerminals(const std::vector<ScannedPort>& ports);
    void MonitorThread();
    void stopMonitor();
    void shutdownSdk();
    // Ends the SDK-wide services of a modem session: once, here, when the
    // device that held the session goes or the controller shuts down; never
    // in one device's own teardown, which would stop another modem's.
    void releaseSdkServices();

    CRaxCallBackManager m_CallBackMgr;
    CSdkCallbackSink m_Sink;
    CCodecFunctor m_Codec;
    std::mutex m_PortLock; // the port list and the device map
    std::vector<std::wstring> m_Ports;
    std::vector<ScannedPort> m_Scanned; // the last scan, names with their terminals
    std::map<CSimpleStlStringW, DevicePtr> m_Devices;
    std::atomic<bool> m_Inited{false};
    CWifiConnector m_Wifi;
    std::mutex m_MonitorLock;
    std::shared_ptr<pem::FolderWatch> m_Watch; // the monitor's; woken to stop it
    bool m_MonitorStop = false;
    std::thread m_Monitor;
    std::atomic<unsigned long> m_PollCount{0};
    std::atomic<int> m_SessionReason[2] = {0, 0}; // IPv4, IPv6
    std::mutex m_LifeLock; // Init and Deinit
};

CSdkController* GetSdkControllerInstance();
