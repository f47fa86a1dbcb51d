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
    if (value != nullptr && value[0] != '\0') return std::strcmp(value, "0") == 0 ? Mode::Off : Mode::Abort;
#ifdef NDEBUG
    return Mode::Off;
#else
    return Mode::Abort;
#endif
}

Mode mode()
{
    static const Mode m = modeOfEnvironment();
    return m;
}

std::atomic<std::thread::id> g_gui{};
thread_local int t_allowed = 0;

} // namespace

void MarkGuiThread() { g_gui.store(std::this_thread::get_id()); }

void ClearGuiThread() { g_gui.store(std::thread::id{}); }

bool IsOn() { return mode() != Mode::Off; }

void OffGuiThread(const char* what)
{
    if (t_allowed > 0 || mode() == Mode::Off || g_gui.load() != std::this_thread::get_id()) return;
    std::fprintf(stderr, "GUI thread calls the SDK: %s\n", what);
    std::fflush(stderr);
    if (mode() == Mode::Abort) std::abort();
}

Allowed::Allowed() { ++t_allowed; }

Allowed::~Allowed() { --t_allowed; }

} // namespace gui_thread_check
