/*
 * Checks the calling thread against three thread-local or atomic marks: the GUI thread, the
 * current worker and the session's worker. OnDeviceWorker reports the first rule broken, and the
 * mode decides whether that aborts or only prints.
 */
#include "Core/GuiThreadCheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace gui_thread_check {

namespace {

enum class Mode { Off, Abort, Log };

Mode modeOfEnvironment()
{
    const char* value = std::getenv("PEM_GUI_THREAD_CHECK");
    if (value != nullptr && std::strcmp(value, "log") == 0) return Mode::Log;
    // So "log" only prints, "0" turns the check off, "1" or other text aborts, and an empty value
    // falls through to the build's default.
    if (value != nullptr && value[0] != '\0') return std::strcmp(value, "0") == 0 ? Mode::Off : Mode::Abort;
#ifdef NDEBUG
    return Mode::Off;
#else
    return Mode::Abort;
#endif
}

Mode mode()
{
    // The environment is read once; changing the variable later has no effect.
    static const Mode m = modeOfEnvironment();
    return m;
}

std::atomic<std::thread::id> g_gui{};
// A counter rather than a flag, so leaving an inner Allowed scope does not end the outer one.
thread_local int t_allowed = 0;
thread_local const void* t_worker = nullptr;
std::atomic<const void*> g_sessionWorker{nullptr};

[[gnu::cold]] void report(const char* rule, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", rule, what);
    std::fflush(stderr);
    if (mode() == Mode::Abort) std::abort();
}

} // namespace

void MarkGuiThread() { g_gui.store(std::this_thread::get_id()); }

void ClearGuiThread() { g_gui.store(std::thread::id{}); }

bool IsOn() { return mode() != Mode::Off; }

void OnDeviceWorker(const char* what, bool takesSession)
{
    // Before a GUI is marked (the adapter's own tests drive it directly) the
    // rule has nothing to hold.
    const std::thread::id gui = g_gui.load();
    if (t_allowed > 0 || mode() == Mode::Off || gui == std::thread::id{}) return;
    if (gui == std::this_thread::get_id())
        report("GUI thread calls the SDK", what);
    else if (t_worker == nullptr)
        report("SDK call off its device's worker", what);
    else if (const void* session = g_sessionWorker.load(); !takesSession && session != nullptr && session != t_worker)
        report("SDK call on another device's worker", what);
}

void SetSessionWorker(const void* worker) { g_sessionWorker.store(worker); }

const void* CurrentWorker() { return t_worker; }

// The earlier mark is kept and restored, so scopes can nest.
WorkerThread::WorkerThread(const void* worker) : m_Previous(t_worker) { t_worker = worker; }

WorkerThread::~WorkerThread() { t_worker = m_Previous; }

Allowed::Allowed() { ++t_allowed; }

Allowed::~Allowed() { --t_allowed; }

} // namespace gui_thread_check
