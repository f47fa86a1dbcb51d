// The device's start-up sequence through the real SDK libraries against the
// simulated modem: SIM checks with the user's answers, radio on, readiness,
// and the events it raises on the way.
#include "AdapterFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <future>
#include <thread>

#include "Core/RaxDevice.h"
#include "modemsim/SimSecurity.h"

namespace adaptertest {
namespace {

const std::vector<int> kStartupCodes = {2015, 2016, 2018, 2019, 2020, 2021, 2022, 2023, 2024,
                                        2026, 2027, 2028, 2029, 2030, 2031};

class AdapterStartupTest : public AdapterSimTest {
protected:
    void TearDown() override
    {
        recorder.whenHeard(nullptr);
        for (auto& t : responders_) t.join();
        held_.reset();
        AdapterSimTest::TearDown();
    }

    // Opens the modem and starts its start-up sequence.
    CRaxDevice* openAndStart(const std::string& profile, int attemptLimit = 3, const std::string& switches = {})
    {
        root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_ThreadCheck_MaxTime=" +
                                         std::to_string(attemptLimit) + "\n" + switches);
        startModem(profile);
        auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
        if (device == nullptr) return nullptr;
        // Kept past a removal, as a service keeps the device it works on.
        held_ = controller().GetRaxDevice(std::wstring(kAtPort));
        EXPECT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
        EXPECT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
        return device;
    }

    // A modem whose SIM phonebook answers each read late (a second unless
    // told), opened and started; null unless the start-up reported ready.
    CRaxDevice* startWithSlowPhonebook(std::chrono::milliseconds late = 1000ms)
    {
        startModem("[phonebook]\nsim_size = 30\nsim_fill = 20\n");
        for (const char* read : {"+CPBR", "+ZCPBR"}) sim->setDelay(read, late);
        auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
        if (device == nullptr) return nullptr;
        held_ = controller().GetRaxDevice(std::wstring(kAtPort));
        EXPECT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
        EXPECT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
        return recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, 1, 20s) ? device : nullptr;
    }

    // Answers the n-th event of the code from another thread, as a service would.
    void onEvent(KIV_RAX_CALLBACK code, std::size_t n, std::function<void()> answer)
    {
        responders_.emplace_back([this, code, n, answer] {
            if (recorder.waitFor(code, n)) answer();
        });
    }

    // Ready, and the stores read after it.
    bool finished()
    {
        return recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, 1, 20s) &&
               recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, 1, 20s);
    }

    std::vector<int> startupCodes() { return recorder.codes(kStartupCodes); }

    modemsim::SimSecurity simCard()
    {
        modemsim::SimSecurity card;
        sim->withState([&](modemsim::ModemState& s) { card = s.security.sim; });
        return card;
    }

    std::vector<std::thread> responders_;
    DevicePtr held_;
};

TEST_F(AdapterStartupTest, ModemWithoutPinReachesReadyWithItsEventsInOrder)
{
    CRaxDevice* device = openAndStart("");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2026, 2015, 2028, 2027}));
    EXPECT_TRUE(device->IsStarted());
    for (const auto& e : recorder.events()) EXPECT_EQ(e.device, kAtPort);
    const SimcardInfo info = device->GetFunctorMgr()->GetSimSettingFunctor()->GetSimcardInfo();
    EXPECT_EQ(info.m_SimStatus, KIV_RAX_SIM_READY);
    EXPECT_EQ(info.m_Imsi, L"460001234567890");
    const NetworkInfo network = device->GetFunctorMgr()->GetNetworkSettingFunctor()->GetNetworkInfo();
    EXPECT_EQ(network.m_ServingNetworkCode, L"46000");
    EXPECT_FALSE(network.m_OperatorName.empty());
}

// A slow SIM phonebook (every read a second late) is read after the modem is
// reported ready: the network is known then, and the book follows.
TEST_F(AdapterStartupTest, ReadyComesBeforeASlowPhonebookIsRead)
{
    CRaxDevice* device = startWithSlowPhonebook();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY), 0u) << "the book is still being read";
    EXPECT_FALSE(device->GetFunctorMgr()->GetNetworkSettingFunctor()->GetNetworkInfo().m_OperatorName.empty());
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, 1, 60s));
    Storebility book{};
    EXPECT_TRUE(device->GetRaxFunctorMgr()->PbSetting().GetPhonebookStorebility(book));
    EXPECT_EQ(book.m_Used, 20);
}

// What the services ask once the modem is ready (the radio state first) goes
// to the modem between the steps of a slow SIM phonebook's read (every read
// 8 s late, longer than a request waits for the modem), asked as the read
// begins: each request is answered, none gives up waiting for the modem,
// and all are back before the book is read (the shutdown then ends the read).
TEST_F(AdapterStartupTest, RequestsAfterReadyGoBetweenTheStepsOfASlowPhonebookRead)
{
    CRaxDevice* device = startWithSlowPhonebook(8000ms);
    ASSERT_NE(device, nullptr);
    std::vector<std::future<int>> answers;
    // Asked as the phonebook's read begins (the SIM book is chosen).
    const auto reading = [this] {
        for (const auto& line : sim->commands())
            if (line.find("+CPBS=") != std::string::npos) return true;
        return false;
    };
    for (int i = 0; i < 2000 && !reading(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(reading());
    for (int i = 0; i < 3; ++i) {
        auto answer = std::make_shared<std::promise<int>>();
        answers.push_back(answer->get_future());
        ASSERT_TRUE(device->Request(
            "RadioState",
            [device] {
                int functionality = 0;
                return device->GetFunctionality(functionality);
            },
            [answer](int result) { answer->set_value(result); }));
    }
    for (auto& answer : answers) {
        ASSERT_EQ(answer.wait_for(60s), std::future_status::ready);
        EXPECT_EQ(answer.get(), KIV_RAX_ERROR_SUCCESS);
    }

    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY), 0u) << "the requests waited for the whole book";
}

// Regression: a network pass asked while a slow SIM book's parameters were asked
// (each of its test commands 5 s late) waited on the worker for the whole query, so
// the operator showed 10 s late at start. The pass goes to the modem between the
// query's commands: it is done before the book's second slow command is sent.
TEST_F(AdapterStartupTest, ANetworkPassGoesBetweenTheCommandsOfASlowBooksParameterQuery)
{
    CRaxDevice* device = startWithSlowPhonebook(5000ms);
    ASSERT_NE(device, nullptr);
    const auto sent = [](const std::vector<std::string>& lines, const char* command) {
        return std::count(lines.begin(), lines.end(), command);
    };
    // The first slow command of the query is on its way.
    for (int i = 0; i < 2000 && sent(sim->commands(), "AT+ZCPBR=?") == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(sent(sim->commands(), "AT+ZCPBR=?"), 1) << "the book's parameter query never began";
    ASSERT_EQ(sent(sim->commands(), "AT+CPBR=?"), 0);

    auto passed = std::make_shared<std::promise<std::vector<std::string>>>();
    std::future<std::vector<std::string>> commandsWhenPassed = passed->get_future();
    ASSERT_TRUE(device->Request(
        "NetworkPass",
        [device] {
            INetworkSetting* network = device->GetFunctorMgr()->GetNetworkSettingFunctor();
            const int asked = network->AskModemForNetworkInfo();
            network->RefreshNetworkInfoSynchronously();
            return asked;
        },
        [this, passed](int result) {
            EXPECT_EQ(result, KIV_RAX_ERROR_SUCCESS);
            passed->set_value(sim->commands());
        }));
    ASSERT_EQ(commandsWhenPassed.wait_for(60s), std::future_status::ready);
    const std::vector<std::string> lines = commandsWhenPassed.get();
    EXPECT_EQ(sent(lines, "AT+CPBR=?"), 0) << "the pass waited for the whole parameter query";
    EXPECT_FALSE(device->GetFunctorMgr()->GetNetworkSettingFunctor()->GetNetworkInfo().m_OperatorName.empty());
}

// Once the last chunk of a slow SIM book is read, the configuration asks the book's
// parameters again (two slow commands): a request asked meanwhile goes to the modem
// before them, not after the whole query.
TEST_F(AdapterStartupTest, ARequestGoesBetweenTheBooksLastChunkAndItsConfiguration)
{
    CRaxDevice* device = startWithSlowPhonebook(2000ms);
    ASSERT_NE(device, nullptr);
    const auto lastChunkSent = [this] {
        for (const auto& line : sim->commands())
            if (line.find("CPBR=") != std::string::npos && line.size() > 3 && line.compare(line.size() - 3, 3, ",30") == 0)
                return true;
        return false;
    };
    for (int i = 0; i < 6000 && !lastChunkSent(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(lastChunkSent()) << "the book's last chunk was never read";
    ASSERT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY), 0u);

    auto answered = std::make_shared<std::promise<std::vector<std::string>>>();
    std::future<std::vector<std::string>> commandsWhenAnswered = answered->get_future();
    ASSERT_TRUE(device->Request(
        "RadioState",
        [device] {
            int functionality = 0;
            return device->GetFunctionality(functionality);
        },
        [this, answered](int) { answered->set_value(sim->commands()); }));
    ASSERT_EQ(commandsWhenAnswered.wait_for(60s), std::future_status::ready);
    const std::vector<std::string> lines = commandsWhenAnswered.get();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+CPBR=?"), 1) << "the request waited for the parameters";
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY, 1, 60s));
    Storebility book{};
    EXPECT_TRUE(device->GetRaxFunctorMgr()->PbSetting().GetPhonebookStorebility(book));
    EXPECT_EQ(book.m_Used, 20);
}

// A Start while the start-up still reads a slow phonebook returns at once (the
// new sequence follows the old one's step on the worker), a Shutdown from two
// threads returns in both only when the device is down, and a shut-down
// device refuses to start.
TEST_F(AdapterStartupTest, StartAndShutdownNeverWaitOnTheCallersThreadForTheModem)
{
    CRaxDevice* device = startWithSlowPhonebook();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY), 0u) << "the running read was not waited for";
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, 2, 60s));

    std::atomic<bool> firstDone{false};
    std::thread other([&] {
        device->Shutdown(0);
        firstDone = true;
    });
    device->Shutdown(0);
    const bool downHere = !device->IsOpened();
    other.join();
    EXPECT_TRUE(downHere) << "the second Shutdown returned before the device was down";
    EXPECT_TRUE(firstDone.load());
    EXPECT_EQ(device->Start(), KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
}

// A restart in the middle of a start-up (made as the first sequence reports
// the SIM ready, before its next step): the old sequence goes no further, the
// new one reaches ready, and ready is told once, after the new sequence's SIM
// checks.
TEST_F(AdapterStartupTest, ARestartDuringAStartUpEndsItAndTheNewOneReachesReady)
{
    startModem();
    auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
    ASSERT_NE(device, nullptr);
    held_ = controller().GetRaxDevice(std::wstring(kAtPort));
    std::atomic<int> restarted{0};
    recorder.whenHeard([&, once = std::make_shared<std::once_flag>()](KIV_RAX_CALLBACK code) {
        if (code == KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY)
            std::call_once(*once, [&] { restarted = device->Start(); });
    });
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(finished());
    EXPECT_EQ(restarted.load(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2026, 2029, 2026, 2015, 2028, 2027}));
    EXPECT_TRUE(device->IsStarted());
}

// The start-up has no thread of its own: its steps and events run on the
// device's worker, and while it waits for the PIN the worker is free for the
// services' requests. Shut down from two threads as the next start waits for
// the PIN again, both calls return with the device down.
TEST_F(AdapterStartupTest, TheStartUpRunsOnTheWorkerBetweenTheServicesRequests)
{
    struct Threads : IRaxCallBack {
        std::mutex lock;
        std::vector<std::thread::id> ids;
        void OnCallBackRaised(KIV_RAX_CALLBACK, std::wstring) override
        {
            std::lock_guard<std::mutex> hold(lock);
            ids.push_back(std::this_thread::get_id());
        }
    } startupThreads;
    startModem("[sim]\npin_lock = on\npin = 2468\n");
    auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
    ASSERT_NE(device, nullptr);
    held_ = controller().GetRaxDevice(std::wstring(kAtPort));
    for (auto code : {KIV_RAX_CALLBACK_DEVICE_STARTUP_ONLINE, KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN,
                      KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY, KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY})
        device->AddCallBack(code, &startupThreads);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, 1, 20s));

    auto worker = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> workerId = worker->get_future();
    ASSERT_TRUE(device->Request(
        "RadioState",
        [device] {
            int functionality = 0;
            return device->GetFunctionality(functionality);
        },
        [worker](int) { worker->set_value(std::this_thread::get_id()); }));
    ASSERT_EQ(workerId.wait_for(20s), std::future_status::ready) << "the request waited behind the PIN";
    const std::thread::id workerThread = workerId.get();

    device->UserInputPin(L"2468");
    ASSERT_TRUE(finished());
    {
        std::lock_guard<std::mutex> hold(startupThreads.lock);
        ASSERT_EQ(startupThreads.ids.size(), 4u);
        for (const auto& id : startupThreads.ids) EXPECT_EQ(id, workerThread);
    }
    for (auto code : {KIV_RAX_CALLBACK_DEVICE_STARTUP_ONLINE, KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN,
                      KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY, KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY})
        device->RemoveCallBack(code, &startupThreads);

    // The SIM asks again after a restart: both shutdowns return with the device down.
    sim->withState([](modemsim::ModemState& s) { s.security.sim.pinVerified = false; });
    ASSERT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, 2, 20s));
    std::atomic<bool> downThere{false};
    std::thread other([&] {
        device->Shutdown(0);
        downThere = !device->IsOpened();
    });
    device->Shutdown(0);
    const bool downHere = !device->IsOpened();
    other.join();
    EXPECT_TRUE(downHere);
    EXPECT_TRUE(downThere.load());
    EXPECT_FALSE(device->IsStarted());
    device->UserInputPin(L"2468"); // nobody asks any more
    EXPECT_EQ(device->Start(), KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY), 1u);
}

TEST_F(AdapterStartupTest, WrongPinThenRightPin)
{
    int pinLeftAtSecondRequest = -1;
    CRaxDevice* device = nullptr;
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, 1, [&] { device->UserInputPin(L"1111"); });
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, 2, [&] {
        int puk = 0;
        device->GetFunctorMgr()->GetSimSettingFunctor()->GetPinPukLeftTimes(pinLeftAtSecondRequest, puk);
        device->UserInputPin(L"2468");
    });
    device = openAndStart("[sim]\npin_lock = on\npin = 2468\npuk = 86420135\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    EXPECT_EQ(pinLeftAtSecondRequest, 2) << "the wrong PIN cost one attempt";
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2021, 2021, 2026, 2015, 2028, 2027}));
    EXPECT_TRUE(simCard().pinVerified);
}

TEST_F(AdapterStartupTest, PukWithNewPin)
{
    CRaxDevice* device = nullptr;
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK, 1, [&] { device->UserInputPuk(L"86420135", L"1357"); });
    device = openAndStart("[sim]\npin_lock = on\npin = 2468\npuk = 86420135\npin_retries = 0\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2023, 2026, 2015, 2028, 2027}));
    EXPECT_EQ(simCard().pin, "1357");
}

TEST_F(AdapterStartupTest, NetworkLockCodeUnlocksTheModem)
{
    CRaxDevice* device = nullptr;
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET, 1, [&] { device->UserInputLockNet(L"00000000"); });
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET, 2, [&] { device->UserInputLockNet(L"12345678"); });
    // A platform that reads the lock through the "PN" facility and the PIN state.
    device = openAndStart("[sim]\nnet_lock = on\nnet_code = 12345678\n", 3, "FEATURE_Support_LockNet=1\nFEATURE_COMM_DEVICE_TYPE=3\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    const auto codes = startupCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2024), 2) << "a wrong code is asked for again";
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<int>(codes.end() - 3, codes.end()), (std::vector<int>{2015, 2028, 2027}))
        << "ready, then the stores";
    EXPECT_FALSE(simCard().netLock);
}

// Regression: a SIM the modem reports as network-locked (+CPIN: PH-NET PIN) went on
// as ready without the lock feature switch, and failed as unusable with it when the
// vendor lock mode disagreed. Either way the code is asked for, again after a wrong one.
class ReportedNetworkLockTest : public AdapterStartupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReportedNetworkLockTest, AsksForTheCodeUntilTheModemIsUnlocked)
{
    CRaxDevice* device = nullptr;
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET, 1, [&] { device->UserInputLockNet(L"00000000"); });
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_LOCKNET, 2, [&] { device->UserInputLockNet(L"12345678"); });
    device = openAndStart("[sim]\nnet_lock = on\nnet_code = 12345678\n", 3, GetParam());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    const auto codes = startupCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2024), 2) << "a wrong code is asked for again";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2026), 1) << "ready only once unlocked";
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<int>(codes.end() - 3, codes.end()), (std::vector<int>{2015, 2028, 2027}))
        << "ready, then the stores";
    EXPECT_FALSE(simCard().netLock);
}

INSTANTIATE_TEST_SUITE_P(LockFeatureSwitch, ReportedNetworkLockTest,
                         ::testing::Values("", "FEATURE_Support_LockNet=1\n"));

TEST_F(AdapterStartupTest, NoSimFailsAfterTheAttemptLimit)
{
    CRaxDevice* device = openAndStart("[sim]\ncard = absent\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED, 1, 20s));
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2018, 2029, 2018, 2029, 2018, 2016}));
    EXPECT_FALSE(device->IsStarted());
}

TEST_F(AdapterStartupTest, SimBusyForAWhileIsWaitedFor)
{
    // The radio starts off; switching it on powers the card up, busy for a while.
    CRaxDevice* device = openAndStart("[settings]\ncfun = 0\n[sim]\nbusy_after_power_on = 200\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2026, 2015, 2028, 2027}));
}

TEST_F(AdapterStartupTest, SimBusyTooLongReportsSimFailureAndRetries)
{
    CRaxDevice* device = openAndStart("[settings]\ncfun = 0\n[sim]\nbusy_after_power_on = 4000\n", 100);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(finished());
    const auto codes = startupCodes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], 2029);
    EXPECT_EQ(codes[1], 2020) << "the first attempt gives up on the busy SIM";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2026), 1) << "SIM ready only once it is";
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<int>(codes.end() - 3, codes.end()), (std::vector<int>{2015, 2028, 2027}))
        << "ready, then the stores";
}

TEST_F(AdapterStartupTest, UserDecliningThePinEndsWithFailure)
{
    CRaxDevice* device = nullptr;
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, 1, [&] { device->UserInputPin(L""); });
    device = openAndStart("[sim]\npin_lock = on\npin = 2468\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED));
    EXPECT_EQ(startupCodes(), (std::vector<int>{2029, 2021, 2016}));
    EXPECT_EQ(simCard().pinRetries, 3) << "no PIN was sent";
}

// An answer given before the sequence waits for it is not lost.
TEST_F(AdapterStartupTest, AnswerGivenInsideTheRequestEventIsKept)
{
    struct Answerer : IRaxCallBack {
        CRaxDevice* device = nullptr;
        void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring) override
        {
            if (id == KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN) device->UserInputPin(L"2468");
        }
    } answerer;
    root.write("sdk.config.ini", "");
    startModem("[sim]\npin_lock = on\npin = 2468\n");
    auto* device = dynamic_cast<CRaxDevice*>(initAndWaitForModem());
    ASSERT_NE(device, nullptr);
    answerer.device = device;
    device->AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, &answerer);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_EQ(device->Start(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(finished());
}

TEST_F(AdapterStartupTest, ModemRemovedWhileWaitingForThePin)
{
    CRaxDevice* device = nullptr;
    onEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, 1, [&] { sim->unplug(); });
    device = openAndStart("[sim]\npin_lock = on\npin = 2468\n");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_REMOVED));
    EXPECT_FALSE(device->IsOpened());
    EXPECT_FALSE(device->IsStarted());
    device->UserInputPin(L"2468"); // too late: nobody waits any more
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY), 0u);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED), 0u);
}

} // namespace
} // namespace adaptertest
