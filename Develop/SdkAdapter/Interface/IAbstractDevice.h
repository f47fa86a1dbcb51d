#pragma once
// One modem: open and close, the start-up sequence with the user's answers,
// its functors and its events.
#include <functional>
#include <memory>
#include <string>

#include "Core/RaxCallBack.h"
#include "Interface/IFunctorManager.h"
#include "Interface/IRaxComponent.h"

class CFunctorManager;

class IAbstractDevice : public IRaxComponent {
public:
    virtual int GetActualMode(int& channel) = 0;
    virtual int GetPrefMode(int& mode) = 0;
    virtual IFunctorManager* GetFunctorMgr() = 0;
    // 0, or 100 when no port is known or the SDK refuses it.
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual bool IsOpened() = 0;
    // 1782 (the start-up runs on its own thread), 108 before Open, 104.
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual bool IsStarted() = 0;
    virtual std::wstring GetDeviceName() = 0;
    virtual int GetDeviceID() = 0;
    // The user's answers to the start-up's requests; an empty code declines.
    virtual void UserInputPin(const std::wstring& pin) = 0;
    virtual void UserSlectPinValidation(const std::wstring& pin, bool validation) = 0;
    virtual void UserInputPuk(const std::wstring& puk, const std::wstring& newPin) = 0;
    virtual void UserInputLockNet(const std::wstring& code) = 0;
    virtual void UserInputLockCard(const std::wstring& code) = 0;
    virtual int GetExtAtPort() = 0;
    virtual bool IsPortExists() = 0;
    virtual std::wstring GetModemName() = 0;
    // The last modem-role port name into name (100 bytes).
    virtual bool GetModemCom(void* reserved, char* name) = 0;
    virtual std::wstring GetDriverVersion() = 0;
    virtual int SetFunctionality(int functionality) = 0;
    virtual int GetFunctionality(int& functionality) = 0;
    virtual bool GetPinValidation() = 0;
    virtual int SetDeviceDownloadMode() = 0;

    // The device's command worker (see Core/DeviceWorker.h). job runs there and
    // may talk to the modem; done gets its result on the worker thread. false
    // once the device is being shut down (done is then never called).
    virtual bool Request(const std::string& name, std::function<int()> job, std::function<void(int)> done) = 0;
    // The same, queued on the worker once delayMs has passed (a poll queues its
    // own next pass so); it waits without a thread and does not count as busy.
    virtual bool RequestAfter(const std::string& name, int delayMs, std::function<int()> job,
                              std::function<void(int)> done) = 0;
    // A request runs or waits on the worker, or a functor's long operation
    // (a network search or selection, a phonebook read) holds the port.
    virtual bool IsRequestBusy() = 0;
    // A functor's long operation alone (a network search or selection, a phonebook read).
    virtual bool IsRunningLongOperation() = 0;
    // Cancel before join: ends the running exchange (the port is closed) and
    // every queued request, stops the start-up, then joins both threads.
    // Waits first at most graceMs for the worker to finish what it runs.
    virtual void Shutdown(int graceMs) = 0;
};

class IRaxDevice : public IAbstractDevice {
public:
    virtual void RaiseEvent(KIV_RAX_CALLBACK code) = 0;
    virtual void AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) = 0;
    virtual void RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) = 0;
    virtual void ClearCallBack() = 0;
    virtual CFunctorManager* GetRaxFunctorMgr() = 0;
};

using DevicePtr = std::shared_ptr<IAbstractDevice>;
