// Attach, open, start and close through the general service against the
// simulated modem.
#include <atomic>
#include <thread>

#include "ServiceFixture.h"
#include "at/exec/Standard_Network_AtWrapper.h"

namespace {

using namespace pemtest::services;
using modemsim::ModemState;

class GeneralServiceTest : public ServiceSimTest {};

// A modem another program left in UCS-2 sends operator names as hexadecimal;
// the start-up sets the plain-text character set the SDK reads.
TEST_F(GeneralServiceTest, StartUpSetsThePlainTextCharacterSet)
{
    startModem("");
    sim->withState([](ModemState& s) {
        s.security.settings.charset = "UCS2";
        s.network.operators.at(0).longName = "PEM Telecom";
    });
    open();
    auto list = std::make_unique<AT_COPS_LIST_T>();
    ASSERT_EQ(COPS_Test(list.get()), PEM_ERROR_SUCCESS);
    ASSERT_GE(list->count, 1);
    EXPECT_STREQ(list->items[0].longName, "00500045004D002000540065006C00650063006F006D");

    ASSERT_EQ(KVS_StartDevice(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(countCommands("AT+CSCS=\"IRA\""), 1u);
    ASSERT_EQ(COPS_Test(list.get()), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(list->items[0].longName, "PEM Telecom");
}

TEST_F(GeneralServiceTest, LadderMovesWithAttachOpenCloseDetach)
{
    startModem("");
    EXPECT_EQ(KVS_SdkAttach(), PEM_ERROR_SDK_ATTAACHED);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_ATTACHED));

    open();
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_DEVICE_OPENED));
    EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_DEVICE_OPENED);
    EXPECT_EQ(KVS_SdkDetach(), PEM_ERROR_DEVICE_NOT_CLOSED);
    EXPECT_TRUE(KVS_IsSdkAttached());

    char name[256] = {};
    EXPECT_EQ(KVS_GetCurrentDevice(255, name), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(name, kAtPort);
    char cut[6] = {};
    EXPECT_EQ(KVS_GetCurrentDevice(5, cut), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(cut, "/dev/");
    // The modem was probed with the bare AT, then its echo switched off.
    const auto commands = sim->commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands.front(), "AT");
    EXPECT_EQ(commands.back(), "ATE0");

    EXPECT_EQ(KVS_CloseDevice(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_ATTACHED));
    EXPECT_EQ(KVS_CloseDevice(), PEM_ERROR_DEVICE_NOT_OPENED);
    EXPECT_EQ(KVS_GetCurrentDevice(255, name), PEM_ERROR_DEVICE_NOT_OPENED);
    EXPECT_EQ(KVS_SdkDetach(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KVS_SdkDetach(), PEM_ERROR_NOT_ATTACHED);
    EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_NOT_ATTACHED);
}

TEST_F(GeneralServiceTest, OpensOnlyAPresentAtPort)
{
    startModem("");
    EXPECT_EQ(KVS_OpenDevice(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_OpenDevice("/dev/diagttyUSB2"), PEM_ERROR_DEVICE_NOT_EXIST);
    EXPECT_EQ(KVS_OpenDevice("/dev/atttyUSB3"), PEM_ERROR_DEVICE_NOT_EXIST);
    EXPECT_TRUE(sim->commands().empty());
    // The port's file under the system root names the same port.
    EXPECT_EQ(KVS_OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
    char name[256] = {};
    EXPECT_EQ(KVS_GetCurrentDevice(255, name), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(name, kAtPort);
}

TEST_F(GeneralServiceTest, SilentModemIsClosedAgainAfterTwentyProbes)
{
    startModem("", 2ms);
    sim->setNoAnswer("AT");
    EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_COMM_FAILURE);
    EXPECT_FALSE(KVS_IsDeviceOpened());
    EXPECT_EQ(countCommandsReaching("AT", 20), 20u);
}

// A close while an open probes a silent modem ends the open at once (the
// program's quit and removal do this), instead of after all twenty probes.
TEST_F(GeneralServiceTest, CloseDuringTheOpenOfASilentModemEndsItAtOnce)
{
    startModem("", 100ms); // each probe waits 5 s: 20 of them would take 100 s
    sim->setNoAnswer("AT");
    std::atomic<int> opened{-1};
    std::thread opener([&] { opened = KVS_OpenDevice(kAtPort); });
    while (countCommands("AT") == 0) std::this_thread::sleep_for(5ms);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(KVS_CloseDevice(), PEM_ERROR_DEVICE_NOT_OPENED);
    opener.join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_EQ(opened.load(), PEM_ERROR_COMM_FAILURE);
    EXPECT_FALSE(KVS_IsDeviceOpened());
    EXPECT_LT(countCommands("AT"), 3u);

    sim->setNoAnswer("AT", false);
    EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_SUCCESS) << "a later open is not cancelled by the old close";
}

// Regression: a failed ATE0 was reported, but the device stayed marked open.
TEST_F(GeneralServiceTest, AModemThatKeepsItsEchoIsClosedAgain)
{
    startModem("");
    sim->setHandler("E", modemsim::Form::Execute,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::error(); });
    EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_FALSE);
    EXPECT_FALSE(KVS_IsDeviceOpened());
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_ATTACHED));
    char name[256] = {};
    EXPECT_EQ(KVS_GetCurrentDevice(255, name), PEM_ERROR_DEVICE_NOT_OPENED);
    // The port was closed: the next open starts afresh and succeeds.
    sim->setHandler("E", modemsim::Form::Execute,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::ok(); });
    EXPECT_EQ(KVS_OpenDevice(kAtPort), PEM_ERROR_SUCCESS);
}

struct StartCase {
    const char* profile;
    int result;
    u32 ladder;
};

class StartDeviceTest : public ServiceSimTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartDeviceTest, MapsTheSimStateToTheStartResult)
{
    startModem(GetParam().profile);
    EXPECT_EQ(openAndStart(), GetParam().result);
    EXPECT_EQ(_KVS_GetKvsState(), GetParam().ladder);
    EXPECT_EQ(sim->commands().at(2), "AT+CFUN=1");
}

INSTANTIATE_TEST_SUITE_P(
    SimStates, StartDeviceTest,
    ::testing::Values(StartCase{"", PEM_ERROR_SUCCESS, KVS_STATE_PIN_READY},
                      StartCase{"[sim]\npin_lock = on\n", PEM_ERROR_SIM_PIN_REQUIRED, KVS_STATE_DEVICE_ONLINE},
                      StartCase{"[sim]\npin_lock = on\npin_retries = 0\n", PEM_ERROR_SIM_PUK_REQUIRED,
                                KVS_STATE_DEVICE_ONLINE},
                      StartCase{"[sim]\ncard = absent\n", PEM_ERROR_SIM_NOT_INSERTED, KVS_STATE_DEVICE_ONLINE},
                      StartCase{"[sim]\ncard = failure\n", PEM_ERROR_SIM_FAILURE, KVS_STATE_DEVICE_ONLINE},
                      StartCase{"[sim]\nnet_lock = on\n", PEM_ERROR_SIM_UNKNOWN, KVS_STATE_DEVICE_ONLINE},
                      StartCase{"[settings]\ncfun = 4\n[sim]\npin_lock = on\n", PEM_ERROR_SIM_PIN_REQUIRED,
                                KVS_STATE_DEVICE_ONLINE}));

TEST_F(GeneralServiceTest, StartWithoutDeviceIsRefused)
{
    startModem("");
    EXPECT_EQ(KVS_StartDevice(), PEM_ERROR_DEVICE_NOT_OPENED);
}

TEST_F(GeneralServiceTest, SimThatStaysBusyGivesUpAfterTwentyAnswers)
{
    startModem("[settings]\ncfun = 0\n[sim]\nbusy_after_power_on = 3600000\n");
    EXPECT_EQ(openAndStart(), PEM_ERROR_FALSE);
    EXPECT_EQ(countCommands("AT+CPIN?"), 20u);
}

TEST_F(GeneralServiceTest, StartWaitsForABusySim)
{
    startModem("[settings]\ncfun = 0\n[sim]\npin_lock = on\nbusy_after_power_on = 3600000\n");
    pem::services::setServiceTiming({1ms, 20ms, 10ms});
    open();
    int result = -1;
    std::thread start([&] { result = KVS_StartDevice(); });
    // Three busy answers, then the card finishes its start-up.
    while (countCommands("AT+CPIN?") < 3 && sim->waitForCommands(sim->commands().size() + 1)) {
    }
    sim->withState([](ModemState& s) { s.simStartup.finish(s.security.sim); });
    start.join();
    EXPECT_EQ(result, PEM_ERROR_SIM_PIN_REQUIRED);
    EXPECT_GE(countCommands("AT+CPIN?"), 3u); // two busy answers at least, then the PIN
}

// Regression: a modem closed while a command was in flight and opened again
// at once (a fast replug of the program's own making, a close during the SMS
// start-up) failed its start with "not online": the cut command's answer,
// queued in the terminal while the port was closed, answered the open's first
// probe, and every later command took its predecessor's answer.
TEST_F(GeneralServiceTest, AnAnswerLeftFromBeforeTheCloseAnswersNothingAfterTheReopen)
{
    startModem("");
    ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
    const struct {
        const char* name;
        std::string late; // what the modem sent while the port was closed
    } rows[] = {
        {"information and OK", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n"},
        {"an error", "\r\n+CMS ERROR: 314\r\n"},
        {"two finals", "\r\nOK\r\n\r\nOK\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(KVS_CloseDevice(), PEM_ERROR_SUCCESS);
        sim->injectRaw(sim->primaryPort(), row.late);
        sim->clearTranscript();
        EXPECT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
        EXPECT_EQ(KVS_IsDeviceOnline(), 1);
        EXPECT_EQ(countCommands("AT"), 1u) << "the first probe took its own answer";
        s32 power = -1;
        EXPECT_EQ(KVS_GetPower(&power), PEM_ERROR_SUCCESS) << "each command takes its own answer";
        EXPECT_EQ(power, 1);
    }
}

TEST_F(GeneralServiceTest, DeviceCheckClosesTheDeviceWhenThePortIsGone)
{
    startModem("");
    open();
    ASSERT_EQ(_CheckDevice_CreateThread(), 1);
    sim->unplug();
    for (int i = 0; i < 2000 && KVS_IsDeviceOpened(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(KVS_IsDeviceOpened());
    EXPECT_EQ(_CheckDevice_CancelThread(), 1);
    EXPECT_EQ(_CheckDevice_CancelThread(), 0);
}

} // namespace
