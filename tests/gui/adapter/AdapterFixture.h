#pragma once
// The adapter against the real SDK libraries of the build (loaded from
// PEMDASH_SDK_DIR) and a simulated modem under the test's own PEM_SYSROOT.
// The adapter's fixed waits are scaled down so a poll takes milliseconds.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/AdapterTiming.h"
#include "Core/FunctorManager.h"
#include "Core/RaxDevice.h"
#include "Core/RaxCallBack.h"
#include "Core/SdkController.h"
#include "TempRoot.h"
#include "modemsim/Profile.h"
#include "modemsim/Simulator.h"

namespace adaptertest {

using namespace std::chrono_literals;

struct Event {
    KIV_RAX_CALLBACK code;
    std::wstring device;
};

// Records every event it hears; tests wait for codes with a bound.
class EventRecorder : public IRaxCallBack {
public:
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName) override
    {
        std::function<void(KIV_RAX_CALLBACK)> heard;
        {
            std::lock_guard<std::mutex> hold(lock_);
            events_.push_back({id, deviceName});
            heard = heard_;
        }
        changed_.notify_all();
        if (heard) heard(id);
    }

    // Called on the raising thread for every event heard from now on, before
    // the raiser goes on: a test acts at an exact point of a sequence.
    void whenHeard(std::function<void(KIV_RAX_CALLBACK)> heard)
    {
        std::lock_guard<std::mutex> hold(lock_);
        heard_ = std::move(heard);
    }

    // True once `count` events of the code have been heard.
    bool waitFor(KIV_RAX_CALLBACK code, std::size_t count = 1, std::chrono::milliseconds bound = 10s)
    {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, bound, [&] { return countLocked(code) >= count; });
    }

    std::size_t count(KIV_RAX_CALLBACK code)
    {
        std::lock_guard<std::mutex> hold(lock_);
        return countLocked(code);
    }

    std::vector<Event> events()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return events_;
    }

    // The codes heard, in order, keeping only those in `wanted`.
    std::vector<int> codes(const std::vector<int>& wanted)
    {
        std::vector<int> out;
        for (const auto& e : events())
            for (int w : wanted)
                if (e.code == w) out.push_back(e.code);
        return out;
    }

    void clear()
    {
        std::lock_guard<std::mutex> hold(lock_);
        events_.clear();
    }

private:
    std::size_t countLocked(KIV_RAX_CALLBACK code) const
    {
        std::size_t n = 0;
        for (const auto& e : events_) n += e.code == code;
        return n;
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Event> events_;
    std::function<void(KIV_RAX_CALLBACK)> heard_;
};

inline constexpr const wchar_t* kAtPort = L"/dev/atttyUSB0";

class AdapterSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("PEMDASH_SDK_DIR", PEM_BUILD_LIB_DIR, 1);
        adapter_timing::SetScalePerMille(20); // a 1 s poll takes 20 ms
    }

    void TearDown() override
    {
        controller().RemoveCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
        controller().Deinit();
        sim.reset();
        adapter_timing::SetScalePerMille(1000);
    }

    void startModem(const std::string& profile = {})
    {
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profile));
        sim->start();
    }

    // Listens to everything, initialises the controller and waits for the modem.
    IAbstractDevice* initAndWaitForModem()
    {
        controller().AddCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
        EXPECT_EQ(controller().Init(), 0);
        EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED));
        return controller().GetRaxDevice(std::wstring(kAtPort)).get();
    }

    // The modem found at start, opened and online, with its SIM state read
    // (the SDK marks the device online and the PIN ready from these reads).
    IAbstractDevice* openOnline()
    {
        IAbstractDevice* device = initAndWaitForModem();
        if (device == nullptr || device->Open() != KIV_RAX_ERROR_SUCCESS) return nullptr;
        int functionality = 0;
        EXPECT_EQ(device->GetFunctionality(functionality), KIV_RAX_ERROR_SUCCESS);
        EXPECT_EQ(functionality, 1);
        KIV_RAX_SIM_STATUS sim = KIV_RAX_SIM_NOT_INSERTED;
        if (auto* rax = dynamic_cast<IRaxDevice*>(device)) {
            EXPECT_EQ(rax->GetRaxFunctorMgr()->Sim().GetPinState(sim), KIV_RAX_ERROR_SUCCESS);
        }
        return device;
    }

    static CSdkController& controller() { return *CSdkController::GetSdkControllerInstance(); }

    pemtest::TempRoot root;
    std::unique_ptr<modemsim::Simulator> sim;
    EventRecorder recorder;
};

// The message functors of an online modem, set up as the device start-up does.
class AdapterMessagingSimTest : public AdapterSimTest {
protected:
    CFunctorManager* startMessaging(const std::string& profile = {})
    {
        startModem(profile);
        auto* device = dynamic_cast<CRaxDevice*>(openOnline());
        if (device == nullptr) return nullptr;
        CFunctorManager* f = device->GetRaxFunctorMgr();
        f->Sms().RegisterSdkCallbacks();
        EXPECT_EQ(f->SmsSetting().InitSmsConfig(), KIV_RAX_ERROR_SUCCESS);
        return f;
    }

    // Reads the stores once; afterwards new messages are taken from the queue.
    void readAll(CFunctorManager* f)
    {
        ASSERT_EQ(f->Sms().ReadAllSmsMesaage(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
        ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED));
    }

    // The modem receives the PDU and announces it.
    void arrive(const std::string& pdu)
    {
        std::vector<std::string> notice;
        sim->withState([&](modemsim::ModemState& s) { notice = s.sms.receive(pdu); });
        ASSERT_FALSE(notice.empty());
        std::string lines;
        for (const auto& line : notice) lines += (lines.empty() ? "" : "\r\n") + line;
        sim->injectUnsolicited(lines);
    }
};

} // namespace adaptertest
