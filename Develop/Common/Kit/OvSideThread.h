#pragma once
// Work the program's start hands to a thread of its own, to be waited for later.
#include <functional>
#include <system_error>
#include <thread>

namespace OvSideThread {

// A thread running the work; an empty one (not joinable) when no thread can be made,
// and the caller then does the work itself.
inline std::thread Start(std::function<void()> work)
{
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error &) {
        return {};
    }
}

} // namespace OvSideThread
