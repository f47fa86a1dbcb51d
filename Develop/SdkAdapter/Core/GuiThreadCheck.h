#pragma once
// The check that the GUI thread never calls the SDK: every modem exchange
// belongs on a device's worker or another thread of the adapter. The service
// layer marks its GUI thread once; while the check is on (a build without
// NDEBUG, or PEM_GUI_THREAD_CHECK=1 in the environment, as the GUI tests run)
// each function of the SDK and audio tables asks first, and a call on the
// marked thread ends the program with the function's name (with
// PEM_GUI_THREAD_CHECK=log it is only written to standard error).
namespace gui_thread_check {

// The calling thread is the GUI thread from now on.
void MarkGuiThread();
// Forgets the mark (a test that ends its GUI).
void ClearGuiThread();
// The check is on for this process.
bool IsOn();
// Ends the program (or writes a line) when called on the marked GUI thread
// outside an Allowed scope while the check is on.
void OffGuiThread(const char* what);

// Inside its scope the GUI thread may call the SDK: the controller's SDK-wide
// set-up and end, which never talk to a modem.
class Allowed {
public:
    Allowed();
    ~Allowed();
    Allowed(const Allowed&) = delete;
    Allowed& operator=(const Allowed&) = delete;
};

} // namespace gui_thread_check
