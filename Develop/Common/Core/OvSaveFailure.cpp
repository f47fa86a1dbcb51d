/*
 * Keeps one failure record per kind behind a single mutex. NoteFailed fills the record and calls
 * the listener at most once per failure run; NoteSaved clears it, and so ends the run. The queries
 * read the record, and ClaimTelling lets one caller per run through. An atomic flag beside the
 * mutex lets NoteSaved return at once while no kind is failing.
 */
#include "OvSaveFailure.h"

#include "OvWholeFile.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace {

struct State {
    bool failing = false;  // a failure since the last good save
    OvSaveFailure::Reason reason = OvSaveFailure::Reason::Other;
    bool announced = false; // the listener was called
    bool told = false;
};

std::mutex g_Lock;
State g_States[2];                              // under g_Lock
std::function<void(OvSaveFailure::Kind)> g_Listener; // under g_Lock
// Some kind is failing: a good save, the common case, takes no lock otherwise.
std::atomic<bool> g_AnyFailing{false};

State &StateOf(OvSaveFailure::Kind kind)
{
    return g_States[kind == OvSaveFailure::Kind::Settings ? 0 : 1];
}

} // namespace

namespace OvSaveFailure {

Reason ReasonOfErrno(int errorNumber)
{
    if (OvWholeFile::IsNoRoom(errorNumber))
        return Reason::NoRoom;
    return errorNumber == EIO ? Reason::DiskError : Reason::Other;
}

const char *NoticeId(Kind kind)
{
    // FailedFor takes g_Lock itself, and the mutex is not recursive, so this must not run with the
    // lock held.
    const bool diskError = FailedFor(kind, Reason::DiskError);
    if (kind == Kind::Settings)
        return diskError ? "Warning_ConfigDiskError_str" : "Warning_ConfigNotSaved_str";
    return diskError ? "Warning_DataDiskError_str" : "Warning_DataNotSaved_str";
}

void NoteFailed(Kind kind, Reason reason)
{
    std::function<void(Kind)> listener;
    {
        std::lock_guard<std::mutex> guard(g_Lock);
        State &state = StateOf(kind);
        state.failing = true;
        state.reason = reason;
        g_AnyFailing.store(true, std::memory_order_release);
        const bool diskRefused = reason == Reason::NoRoom || reason == Reason::DiskError;
        // A Data failure such as Busy is recorded but leaves announced false, so a NoRoom later in
        // the same run still reaches the listener.
        if (state.announced || (kind == Kind::Data && !diskRefused))
            return;
        state.announced = true;
        listener = g_Listener;
    }
    // Called after the guard is gone, because a listener that asks FailedFor or ClaimTelling would
    // otherwise lock g_Lock twice on one thread.
    if (listener)
        listener(kind);
}

void NoteSaved(Kind kind)
{
    if (!g_AnyFailing.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> guard(g_Lock);
    StateOf(kind) = State();
    // The other kind may still be failing, so the flag is worked out from both records rather than
    // cleared.
    g_AnyFailing.store(g_States[0].failing || g_States[1].failing, std::memory_order_release);
}

bool FailedFor(Kind kind, Reason reason)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    return StateOf(kind).failing && StateOf(kind).reason == reason;
}

bool NoRoom(Kind kind)
{
    return FailedFor(kind, Reason::NoRoom);
}

bool DiskRefused(Kind kind)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    const State &state = StateOf(kind);
    return state.failing && (state.reason == Reason::NoRoom || state.reason == Reason::DiskError);
}

bool ClaimTelling(Kind kind)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    State &state = StateOf(kind);
    if (!state.failing || state.told)
        return false;
    state.told = true;
    return true;
}

void SetListener(std::function<void(Kind)> listener)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    g_Listener = std::move(listener);
}

} // namespace OvSaveFailure
