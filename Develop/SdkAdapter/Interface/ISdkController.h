#pragma once
// The adapter's entry object: SDK start and shutdown, the port monitor with
// one device per modem AT port, controller-level events.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/RaxCallBack.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IConnectors.h"
#include "Interface/ITeleFunctors.h"
#include "SdkTools/SimpleStlString.h"

class CRaxCallBackManager;

class ISdkController : public IRaxComponent {
public:
    // 0; 1 when the SDK libraries cannot be loaded, 2 when KV_SdkAttach fails.
    virtual int Init() = 0;
    virtual int Deinit() = 0;
    virtual bool IsInited() = 0;
    // True when another process holds the SDK's single-instance lock, or when
    // the lock cannot be had at all (RunLockFailure then says why).
    virtual bool IsAlreadyRun() = 0;
    // Why the last IsAlreadyRun could not lock: "cannot create the lock file:
    // <path>: <reason>"; empty when another process holds the lock or none does.
    virtual std::string RunLockFailure() = 0;
    virtual bool SetLogPath(const std::string& path) = 0;
    virtual std::map<CSimpleStlStringW, DevicePtr> GetDeviceCollection() = 0;
    // A device lives while the controller keeps it (from its port's arrival
    // to its removal or Deinit) and while a holder of its pointer keeps it.
    // Never let the last pointer go on the device's own worker or start-up
    // thread.
    virtual DevicePtr GetRaxDevice(const std::wstring& deviceName) = 0;
    virtual DevicePtr GetRaxDevice(int index) = 0;
    virtual void AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) = 0;
    virtual void RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) = 0;
    virtual void ClearCallBack() = 0;
    virtual CRaxCallBackManager* GetCallbackMgr() = 0;
    // A copy of the AT port names currently known, in discovery order.
    virtual std::vector<std::wstring> GetPortStrVector() = 0;
    virtual ICodecFunctor* GetCodecFunctor() = 0;
    virtual IWifiConnector* GetWifiFunctor() = 0;

    static ISdkController* GetController();
};
