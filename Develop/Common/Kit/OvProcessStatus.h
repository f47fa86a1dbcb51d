#pragma once
// Whether a process of a given name runs on the machine (from the kernel's process
// list, else from that of "ps").
#include <QString>

class OvProcessStatus
{
public:
    static constexpr int kDefaultWaitMs = 30000;

    static OvProcessStatus *GetInstance();

    // True when a running process has exactly this command name (case-sensitive).
    // Reads /proc; only without it "ps" is run, waiting at most waitMs (false when it
    // cannot run or times out).
    static bool GetProssStatus(const QString &name, int waitMs = kDefaultWaitMs);
    static bool GetProssStatusMac(const QString &name, int waitMs = kDefaultWaitMs);

    // True when a process of this user runs the program at this path (the updater of
    // this program folder, not one of another user or of another copy).
    static bool runsProgram(const QString &programPath);

    // Pure: whether a line of a process listing ends with name as its own word.
    static bool listingHasProcess(const QString &listing, const QString &name);

    OvProcessStatus(const OvProcessStatus &) = delete;
    OvProcessStatus &operator=(const OvProcessStatus &) = delete;

private:
    OvProcessStatus() = default;
};
