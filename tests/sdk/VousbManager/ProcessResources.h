#pragma once
// Counts of what a process holds, to show that a set-up and its undoing
// leave nothing behind.
#include <filesystem>

namespace vousbtest {

inline int countEntries(const char* folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}
inline int openDescriptors() { return countEntries("/proc/self/fd"); }
inline int runningThreads() { return countEntries("/proc/self/task"); }

} // namespace vousbtest
