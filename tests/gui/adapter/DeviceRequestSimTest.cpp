// The device's command worker and its shutdown through the real SDK libraries
// against the simulated modem: requests answered off the caller's thread, a
// silent modem's open and a long network search ended by the cancel before
// the join, and cached getters that never wait behind an exchange.
#include "AdapterFixture.h"

#include <atomic>
#include <future>
#include <thread>

#include "Core/RaxDevice.h"
#include "Functor/NetworkSetting.h"

namespace adaptertest {
namespace {

using Clock = std::chrono::steady_clock;

class AdapterDeviceRequestTest : public AdapterSimTest {
protected:
    DevicePtr modem()
    {
        initAndWaitForModem();
        return controller().GetRaxDevice(std::wstring(kAtPort));
    }

    // True once a command line holding `part` was received.
    bool sentWithin(const std::string& part, std::chrono::milliseconds bound)
    {
        const auto until = Clock::now() + bound;
        for (;;) {
            for (const auto& line : sim->commands())
                if (line.find(part) != std::string::npos) return true;
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(5ms);
        }
    }

    // Posts the job and gives back a future of its result.
    static std::future<int> request(IAbstractDevice& device, const char* name, std::function<int()> job)
    {
        auto answer = std::make_shared<std::promise<int>>();
        std::future<int> result = answer->get_future();
        EXPECT_TRUE(device.Request(name, std::move(job), [answer](int r) { answer->set_value(r); }));
        return result;
    }
};

// A silent modem: the open probes it for minutes on the worker; the caller is
// free at once, and the shutdown (quit, removal) ends the open within a second.
TEST_F(AdapterDeviceRequestTest, SilentModemOpenRunsOnTheWorkerAndShutdownEndsIt)
{
    startModem();
    sim->setNoAnswer("AT");
    const DevicePtr device = modem();
    ASSERT_NE(device, nullptr);
    IAbstractDevice* raw = device.get();
    const auto posted = Clock::now();
    std::future<int> opened = request(*raw, "Open", [raw] { return raw->Open(); });
    EXPECT_LT(Clock::now() - posted, 100ms) << "the caller does not wait";
    ASSERT_TRUE(sentWithin("AT", 5s));
    EXPECT_TRUE(device->IsRequestBusy());

    const auto before = Clock::now();
    device->Shutdown(0);
    EXPECT_LT(Clock::now() - before, 1s);
    ASSERT_EQ(opened.wait_for(1s), std::future_status::ready);
    EXPECT_NE(opened.get(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_FALSE(device->IsOpened());
    EXPECT_FALSE(device->Request("late", [] { return 0; }, {})) << "a shut-down device takes no requests";
}

// Exit during a long manual search (+COPS=? may take minutes): closing the port
// first ends the search at once, so the join does not wait for the modem.
TEST_F(AdapterDeviceRequestTest, ShutdownDuringALongSearchDoesNotWaitForIt)
{
    startModem();
    IAbstractDevice* raw = openOnline();
    ASSERT_NE(raw, nullptr);
    auto* device = dynamic_cast<CRaxDevice*>(raw);
    ASSERT_EQ(device->GetRaxFunctorMgr()->Network().InitNetworkSetting(), KIV_RAX_ERROR_SUCCESS);
    sim->setDelay("+COPS=?", 40s);
    ASSERT_EQ(device->GetFunctorMgr()->GetNetworkSettingFunctor()->SearchNetwork(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_TRUE(sentWithin("+COPS=?", 5s));

    const auto before = Clock::now();
    device->Shutdown(0);
    EXPECT_LT(Clock::now() - before, 1s);
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SEARCH_NET_FINISHED_FAILED, 1, 1s));
}

// A PIN change the modem answers after seconds: the cached counts and the SIM
// record answer at once meanwhile (they used to wait on the lock the exchange
// held), and the request's result comes when the modem answers.
TEST_F(AdapterDeviceRequestTest, CachedGettersAnswerWhileAPinChangeWaitsForTheModem)
{
    startModem("[sim]\npin_lock = on\n");
    IAbstractDevice* raw = openOnline();
    ASSERT_NE(raw, nullptr);
    ASSERT_EQ(dynamic_cast<CRaxDevice*>(raw)->GetRaxFunctorMgr()->Sim().SetPin(L"1234"), KIV_RAX_ERROR_SUCCESS);
    sim->setDelay("+CPWD", 1500ms);
    ISimSetting* simSetting = raw->GetFunctorMgr()->GetSimSettingFunctor();
    std::future<int> changed =
        request(*raw, "ChangePin", [simSetting] { return simSetting->ChangePin(L"1234", L"4321"); });
    ASSERT_TRUE(sentWithin("+CPWD", 5s));

    for (int i = 0; i < 5; ++i) {
        const auto before = Clock::now();
        int pin = -1, puk = -1;
        EXPECT_EQ(simSetting->GetPinPukLeftTimes(pin, puk), KIV_RAX_ERROR_SUCCESS);
        bool locked = false;
        simSetting->CheckPinLockEnabled(locked);
        const SimcardInfo info = simSetting->GetSimcardInfo();
        EXPECT_LT(Clock::now() - before, 100ms);
        EXPECT_EQ(info.m_SimStatus, KIV_RAX_SIM_READY);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(changed.wait_for(0ms), std::future_status::timeout) << "still waiting for the modem";
    ASSERT_EQ(changed.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(changed.get(), KIV_RAX_ERROR_SUCCESS);
}

// Regression (ThreadSanitizer): the functors handed out pointers to the records
// their start-up thread writes; a reader on another thread raced the writes.
TEST_F(AdapterDeviceRequestTest, SnapshotsAreSafeWhileTheStartupWritesTheRecords)
{
    startModem();
    auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        IFunctorManager* functors = device->GetFunctorMgr();
        while (!stop.load()) {
            const SimcardInfo sim = functors->GetSimSettingFunctor()->GetSimcardInfo();
            const DatacardInfo card = functors->GetCardFunctor()->GetDatacardInfo();
            (void)(sim.m_Imsi.size() + card.m_Wcdma.m_Imei.size());
        }
    });
    EXPECT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, 1, 20s));
    stop = true;
    reader.join();
}

// Regression: a restart set the stop flag without the start-up lock, so the
// wake-up could be lost while the start-up waited for the PIN without a time-out,
// and the restart then joined it for ever. Every restart here must come back.
TEST_F(AdapterDeviceRequestTest, RestartsWhileTheStartupWaitsForThePinAllComeBack)
{
    startModem("[sim]\npin_lock = on\n");
    auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    for (std::size_t i = 1; i <= 20; ++i) {
        auto restarted = std::async(std::launch::async, [device] { return device->Start(); });
        ASSERT_EQ(restarted.wait_for(10s), std::future_status::ready) << "restart " << i << " hung";
        EXPECT_EQ(restarted.get(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
        if (i % 4 == 0) {
            ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, i / 4, 10s));
        }
    }
}

} // namespace
} // namespace adaptertest
