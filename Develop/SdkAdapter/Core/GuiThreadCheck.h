#pragma once
// The check that every modem exchange runs on its device's worker: the GUI
// thread never calls the SDK, nor does a thread of a service's own. The
// service layer marks its GUI thread once (the rule holds from then on); each
// device worker marks its thread while it runs. While the check is on (a build without NDEBUG, or
// PEM_GUI_THREAD_CHECK=1 in the environment, as the GUI tests run) each
// function of the SDK and audio tables that reaches a modem asks first; a call
// on the GUI thread, or on any thread that is no device's worker, ends the
// program with the function's name (with PEM_GUI_THREAD_CHECK=log it is only
// written to standard error, and the end-to-end tests read the line and fail).
namespace gui_thread_check {

// The calling thread is the GUI thread from now on.
void MarkGuiThread();
// Forgets the mark (a test that ends its GUI).
void ClearGuiThread();
// The check is on for this process.
bool IsOn();
// Ends the program (or writes a line) when called off a device's worker
// outside an Allowed scope while the check is on, or, while a device holds
// the SDK's session, on another device's worker; `takesSession`: the call
// opens the session (any device's worker may).
void OnDeviceWorker(const char* what, bool takesSession = false);
// The worker of the device that holds the SDK's session (null: none).
void SetSessionWorker(const void* worker);
// The worker (one per device) the calling thread is; null on any other thread.
const void* CurrentWorker();

// Marks the calling thread as `worker` for the scope's length.
class WorkerThread {
public:
    explicit WorkerThread(const void* worker);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

private:
    const void* m_Previous;
};

// Inside its scope any thread may call the SDK: the controller's SDK-wide
// set-up and end and a device's shutdown, which end exchanges rather than
// start them.
class Allowed {
public:
    Allowed();
    ~Allowed();
    Allowed(const Allowed&) = delete;
    Allowed& operator=(const Allowed&) = delete;
};

} // namespace gui_thread_check
