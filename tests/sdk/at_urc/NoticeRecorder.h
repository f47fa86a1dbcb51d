// What the notice functions registered by a test were called with, as
// "name(a,b,...)", in the order the transport's notice thread called them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace urctest {

class Calls {
public:
    void add(std::string call)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_all();
    }
    // The next call, "<none>" when none came within the wait.
    std::string next(std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, wait, [this] { return !calls_.empty(); })) return "<none>";
        std::string c = calls_.front();
        calls_.erase(calls_.begin());
        return c;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

inline Calls g_calls;

template <typename... T>
void record(const char* name, T... values)
{
    std::ostringstream out;
    out << name << "(";
    int n = 0;
    ((out << (n++ > 0 ? "," : "") << values), ...);
    out << ")";
    g_calls.add(out.str());
}

} // namespace urctest
