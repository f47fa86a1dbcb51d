/*
 * Loads PemSdk.so at run time and drives it against a simulated modem that shares the test's
 * temporary root. The fixture's start() brings up simulator, library and device in that order, and
 * TearDown() shuts the SDK down in reverse. Calls go through a table of function pointers whose
 * types come from the SDK headers. What the callbacks report is collected as text in one
 * process-wide recorder, guarded by a mutex because the reports can come from another thread.
 * Tests wait on that recorder, or poll a condition, before they compare.
 */
#pragma once
// The voice, USSD and toolkit families of PemSdk.so bound by name, a
// simulated modem, and a recorder of what the callbacks report (they run on
// the SDK's notice thread or on the caller's thread).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"
#include "pem/PemSimToolkit.h"
#include "pem/PemVoice.h"

namespace pemtest::calls {

// PEM_BIND(Hangup) expands to Hangup(lib.fn<decltype(&::KV_Hangup)>("KV_Hangup")). The decltype
// operand is not evaluated, so the header's declaration supplies the type without a link-time
// reference to the function.
#define PEM_BIND(name) name(lib.fn<decltype(&::KV_##name)>("KV_" #name))
#define PEM_FIELD(name) decltype(&::KV_##name) name

struct CallsApi {
    // Members are initialised in the order of their declaration, whatever this list says, so keep
    // both in the same order. A new function needs an entry in each.
    explicit CallsApi(const SdkLibrary& lib)
        : PEM_BIND(SdkAttach), PEM_BIND(SdkDetach), PEM_BIND(OpenDevice), PEM_BIND(StartDevice),
          PEM_BIND(CloseDevice), PEM_BIND(InitVoiceService), PEM_BIND(UninitVoiceService), PEM_BIND(StartCall),
          PEM_BIND(AcceptCall), PEM_BIND(Hangup), PEM_BIND(GetIncomingNumber), PEM_BIND(GetCallState),
          PEM_BIND(SetCallStateCallback), PEM_BIND(SetCallEventCallback), PEM_BIND(GetHangupId),
          PEM_BIND(GetClccPara), PEM_BIND(SetNumWhenCall), PEM_BIND(SetCcfcPara), PEM_BIND(GetCallWaitingPara),
          PEM_BIND(SetCallWaitingPara), PEM_BIND(SetCallHoldPara), PEM_BIND(GetEmergencyCall),
          PEM_BIND(GetEarphoneVolume), PEM_BIND(SetEarphoneVolume), PEM_BIND(SetDevMicphoneStatus),
          PEM_BIND(GetDevMicphoneStatus), PEM_BIND(SetUSSDEventCallback), PEM_BIND(USSDSendResponse),
          PEM_BIND(USSDCancel), PEM_BIND(SetCATEventCallback), PEM_BIND(GetCATEventResult),
          PEM_BIND(CATGetMainMenu), PEM_BIND(CATSendMenuCommand), PEM_BIND(CATSendMenuBackCommand),
          PEM_BIND(CATSendTerminalResponse)
    {
    }
    PEM_FIELD(SdkAttach);
    PEM_FIELD(SdkDetach);
    PEM_FIELD(OpenDevice);
    PEM_FIELD(StartDevice);
    PEM_FIELD(CloseDevice);
    PEM_FIELD(InitVoiceService);
    PEM_FIELD(UninitVoiceService);
    PEM_FIELD(StartCall);
    PEM_FIELD(AcceptCall);
    PEM_FIELD(Hangup);
    PEM_FIELD(GetIncomingNumber);
    PEM_FIELD(GetCallState);
    PEM_FIELD(SetCallStateCallback);
    PEM_FIELD(SetCallEventCallback);
    PEM_FIELD(GetHangupId);
    PEM_FIELD(GetClccPara);
    PEM_FIELD(SetNumWhenCall);
    PEM_FIELD(SetCcfcPara);
    PEM_FIELD(GetCallWaitingPara);
    PEM_FIELD(SetCallWaitingPara);
    PEM_FIELD(SetCallHoldPara);
    PEM_FIELD(GetEmergencyCall);
    PEM_FIELD(GetEarphoneVolume);
    PEM_FIELD(SetEarphoneVolume);
    PEM_FIELD(SetDevMicphoneStatus);
    PEM_FIELD(GetDevMicphoneStatus);
    PEM_FIELD(SetUSSDEventCallback);
    PEM_FIELD(USSDSendResponse);
    PEM_FIELD(USSDCancel);
    PEM_FIELD(SetCATEventCallback);
    PEM_FIELD(GetCATEventResult);
    PEM_FIELD(CATGetMainMenu);
    PEM_FIELD(CATSendMenuCommand);
    PEM_FIELD(CATSendMenuBackCommand);
    PEM_FIELD(CATSendTerminalResponse);
};

#undef PEM_BIND
#undef PEM_FIELD

// What the callbacks reported, in order ("state 2", "event 6", "ussd 1 15 <text>", "cat 16").
class Reports {
public:
    // The lock is released before the notification, so a woken waiter does not run straight into a
    // mutex that is still held.
    void add(std::string what)
    {
        {
            std::lock_guard lock(mutex_);
            all_.push_back(std::move(what));
        }
        changed_.notify_all();
    }
    // Returns a copy, so a test can search or edit it while callbacks go on adding.
    std::vector<std::string> all() const
    {
        std::lock_guard lock(mutex_);
        return all_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        all_.clear();
    }
    // Waits until n reports are there.
    bool waitFor(std::size_t n, std::chrono::milliseconds bound = std::chrono::seconds(5))
    {
        // The count covers what has come since the last clear(), including reports already there,
        // so the wait can return at once. On a time-out the result is false and the reports stay
        // in place.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return all_.size() >= n; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> all_;
};

// The callbacks are plain functions without a context argument, so they need a recorder they can
// reach globally. It outlives the single test, which is why start() empties it.
inline Reports& reports()
{
    static Reports r;
    return r;
}

class CallsLibraryTest : public TempRootTest {
protected:
    // Called by the test and not from SetUp(), so each test can choose its profile text and the
    // lines below [FEATURE]. It has to return void, because ASSERT macros leave the function with
    // a plain return.
    void start(const std::string& profile = {}, const std::string& config = {})
    {
        root.write("config.ini", "[FEATURE]\n" + config);
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profile));
        sim->start();
        lib = std::make_unique<SdkLibrary>("PemSdk.so");
        api = std::make_unique<CallsApi>(*lib);
        ASSERT_EQ(api->SdkAttach(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->StartDevice(), PEM_ERROR_SUCCESS);
        // Cleared last, so that reports and commands from opening the device do not count in the
        // test.
        reports().clear();
        sim->clearTranscript();
    }

    void TearDown() override
    {
        // Without start() there is nothing to shut down. Results are ignored because a test may
        // not have initialised the voice service, and UninitVoiceService then returns an error.
        if (!api) return;
        api->UninitVoiceService();
        api->CloseDevice();
        api->SdkDetach();
    }

    // Waits for a state the SDK's notice thread brings about.
    static bool eventually(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(5))
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        // The condition is checked before the clock, so one that already holds returns without a
        // sleep, and even a bound of zero gets one check.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::vector<std::string> commandsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& c : sim->commands())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // Destruction runs in reverse order: the function table goes first, then the library, and the
    // simulator last.
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<SdkLibrary> lib;
    std::unique_ptr<CallsApi> api;
};

} // namespace pemtest::calls
