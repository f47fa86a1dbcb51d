#pragma once
// One modem: opened on its own AT port, started in steps on its worker (the
// one thread that talks to the modem; a code asked of the user ends the step,
// and the answer queues the next), and the owner of its functors and its
// listeners.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Core/DeviceWorker.h"
#include "Core/FunctorManager.h"
#include "Core/RaxCallBackManager.h"
#include "Interface/IAbstractDevice.h"

class ISdkController;

class CRaxDevice : public IRaxDevice, public IRaxCallBack {
public:
    CRaxDevice(const std::wstring& deviceName, ISdkController* controller);
    ~CRaxDevice() override;

    int GetActualMode(int& channel) override;
    int GetPrefMode(int& mode) override;
    IFunctorManager* GetFunctorMgr() override { return &m_FunctorMgr; }
    int Open() override;
    int Close() override;
    bool IsOpened() override { return m_Opened.load(); }
    int Start() override;
    int Stop() override;
    bool IsStarted() override { return m_Started.load(); }
    std::wstring GetDeviceName() override;
    int GetDeviceID() override;
    void UserInputPin(const std::wstring& pin) override;
    void UserSlectPinValidation(const std::wstring& pin, bool validation) override;
    void UserInputPuk(const std::wstring& puk, const std::wstring& newPin) override;
    void UserInputLockNet(const std::wstring& code) override;
    void UserInputLockCard(const std::wstring&) override {}
    int GetExtAtPort() override { return 0; }
    bool IsPortExists() override { return true; }
    std::wstring GetModemName() override { return {}; }
    bool GetModemCom(void* reserved, char* name) override;
    std::wstring GetDriverVersion() override;
    int SetFunctionality(int functionality) override;
    int GetFunctionality(int& functionality) override;
    bool GetPinValidation() override { return m_PinValidation.load(); }
    int SetDeviceDownloadMode() override { return 0; }
    bool Request(const std::string& name, std::function<int()> job, std::function<void(int)> done) override;
    bool RequestAfter(const std::string& name, int delayMs, std::function<int()> job,
                      std::function<void(int)> done) override;
    bool IsRequestBusy() override { return m_Worker.IsBusy() || IsRunningLongOperation(); }
    bool IsRunningLongOperation() override { return m_FunctorMgr.IsRunningLongTimeOperation(); }
    void Shutdown(int graceMs) override;

    void RaiseEvent(KIV_RAX_CALLBACK code) override;
    void AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) override;
    void RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener) override;
    void ClearCallBack() override {}
    CFunctorManager* GetRaxFunctorMgr() override { return &m_FunctorMgr; }

    void OnCallBackRaised(KIV_RAX_CALLBACK, std::wstring) override {}

    // The number after the 7-character port prefix ("/dev/at"); 0 when none.
    static int DeviceIdOf(const std::wstring& name);

private:
    enum WaitUserInputType { WAIT_PIN = 0, WAIT_PUK = 1, WAIT_LOCKNET = 2, WAIT_LOCKCARD = 3 };

    // Ends the exchange that runs now, whichever thread runs it: the SDK closes
    // the port (an open in progress gives up as well).
    void cancelExchange();
    void requestStop(); // sets the stop flag under m_StartupLock and wakes the start-up
    void storeAnswer(const std::wstring& first, const std::wstring& second, const bool* validation);
    void wipeAnswers(); // with m_StartupLock held

    // The start-up sequence (RaxDeviceStartup.cpp), as steps on the worker.
    // Each step belongs to the start of one generation: a later Start or a
    // Stop makes it end at its next check, and it posts no further step.
    bool PostStartupStep(const char* name, unsigned long generation, int delayMs, std::function<void()> step);
    void Step_Attempt(bool resume); // one attempt up to a known SIM (resume: past the first radio on)
    void Step_ReadinessBegin();
    void Step_Network(int pass);
    void Step_ReadinessEnd();
    void PostNextAttempt();
    bool DoStartup(bool resume);
    bool CanContinue();
    bool PortsPresent();
    bool Pause(int specifiedMs); // false when the step's start-up was stopped or waits for the user
    bool Startup_OnLine();
    bool Startup_Pin();
    bool Startup_ReportPinValidation();
    bool Startup_PinRequest();
    bool Startup_PukRequest();
    bool Startup_BusyWait();
    bool Startup_LockNet();
    // The modem itself says the SIM waits for its network-unlock code (+CPIN: PH-NET PIN).
    bool Startup_ReportedLockNet();
    bool Startup_HardLock();
    // The answer to the code of this type when the user has given it for this
    // step's start-up; otherwise the user is asked (the event), the step ends
    // (false) and the answer queues the attempt again.
    bool ObtainAnswer(WaitUserInputType type, std::wstring& first, std::wstring& second);
    // One code asked of the user: the start-up stops (or waits for the answer), the user
    // declined (an empty first answer; the declined flag is set), or the answers are in
    // `first` and `second`.
    enum class UserAnswer { Stop, Declined, Given };
    UserAnswer AskUser(WaitUserInputType type, std::wstring& first, std::wstring& second);
    // After ready: the message stores and the SIM phonebook, each announced
    // by its own event, read as jobs on the worker (the book a chunk a job),
    // so the services' requests go between them.
    void Startup_Stores();
    void PostSimStoresReadyCheck(unsigned long generation, int tries);
    void PostMessageStores(unsigned long generation);
    void PostPhonebookStep(unsigned long generation, bool begin);

    std::condition_variable m_StartupCond;
    std::mutex m_StartupLock;
    CRaxCallBackManager m_CallBackMgr;
    mutable std::mutex m_NameLock;
    std::wstring m_DeviceName;
    std::atomic<bool> m_Started{false};
    std::atomic<bool> m_Opened{false};
    ISdkController* m_Controller;
    CFunctorManager m_FunctorMgr;
    // Only the worker's steps use these.
    unsigned long m_StepGeneration = 0; // the start-up the running step belongs to
    bool m_StepWaitsForUser = false;    // the step asked the user and ends
    bool m_OnlineRaised = false;        // this attempt has told the radio is on
    int m_FailedAttempts = 0;
    // The user's answers, guarded by m_StartupLock and wiped after use.
    std::wstring m_FirstAnswer;
    std::wstring m_SecondAnswer;
    bool m_AnswerPending = false;
    bool m_AwaitingAnswer = false;           // a code was asked of the user and is not answered
    WaitUserInputType m_AskedType = WAIT_PIN; // which
    unsigned long m_AskedGeneration = 0;     // by the start-up of this generation
    bool m_StepRunning = false;              // a start-up step runs on the worker
    std::thread::id m_StepThread;            // the worker's, while a step runs
    int m_AttemptLimit = 10;
    bool m_UserDeclined = false;
    bool m_HardwareLockPending = false;
    std::atomic<bool> m_PinValidation{false};
    bool m_PinCodeStored = false;
    bool m_FirstPinRequest = true;
    int m_PinValidationFeature = 0;
    int m_EarlyOnlineFeature = 0;
    int m_NetLockRetries = 0;
    // This attempt has already had the SIM's own network lock undone (no second ask).
    bool m_ReportedLockUndone = false;
    std::mutex m_OpenLock;
    unsigned long m_StartGeneration = 0; // guarded by m_StartupLock: each Start and stop counts
    std::mutex m_ShutdownLock;          // held through a Shutdown
    std::atomic<bool> m_ShutDown{false};
    // Last: it is cancelled and joined before anything it uses goes.
    CDeviceWorker m_Worker{[this] { cancelExchange(); }};
};
