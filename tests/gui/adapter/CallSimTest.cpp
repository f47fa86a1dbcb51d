// Calls through the real SDK library against the simulated modem and
// network: one dialled and answered by the far end, one coming in and
// answered here; both hung up from this side.
#include "AdapterFixture.h"

#include "Core/RaxDevice.h"
#include "modemsim/CallState.h"

#include <future>
#include <thread>

namespace adaptertest {
namespace {

using modemsim::ModemState;

class AdapterCallTest : public AdapterSimTest {
protected:
    // A modem with a voice port; the sound device is a pair of files.
    IVoiceFunctor* startVoice(const std::string& calls = {})
    {
        root.write("vousb-capture.raw", std::string(3200, '\x10'));
        startModem("[ports]\nat = 0\nmodem = 1\nvoice = 3\n[voice]\nframe_ms = 5\n" + calls);
        auto* device = dynamic_cast<CRaxDevice*>(openOnline());
        if (device == nullptr) return nullptr;
        EXPECT_EQ(device->GetRaxFunctorMgr()->Voice().InitUIVoiceModule(), 1);
        EXPECT_TRUE(device->GetRaxFunctorMgr()->Voice().CheckPermissibilityOfDialing());
        return device->GetFunctorMgr()->GetVoiceFunctor();
    }

    // The GUI's part: the parked call notice handed back to the functor (it
    // may have come before the request returned), until the state is the one wanted.
    bool waitForState(IVoiceFunctor* voice, int state)
    {
        for (int i = 0; i < 500 && voice->GetCurrCallState() != state; ++i) {
            voice->NotifyVoiceInfo();
            if (voice->GetCurrCallState() != state) std::this_thread::sleep_for(10ms);
        }
        return voice->GetCurrCallState() == state;
    }

    std::vector<modemsim::Call> calls()
    {
        std::vector<modemsim::Call> out;
        sim->withState([&](ModemState& s) { out = s.calls.calls; });
        return out;
    }
};

// The call settings (four diverts, call waiting, five barrings, with pauses
// between) are read a query a job on the device's worker: a request sent
// meanwhile is answered before the settings are in, and the read goes on to
// the last barring.
TEST_F(AdapterCallTest, CallSettingsAreReadInStepsBetweenRequests)
{
    IVoiceFunctor* voice = startVoice();
    ASSERT_NE(voice, nullptr);
    root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_VoiceSetting=1\n");
    const DevicePtr device = controller().GetRaxDevice(std::wstring(kAtPort));
    sim->setDelay("+CCFC", 200ms);
    ASSERT_EQ(voice->InitVoiceSetting(true), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> answered = answer->get_future();
    ASSERT_TRUE(device->Request(
        "RadioState",
        [&device] {
            int functionality = 0;
            return device->GetFunctionality(functionality);
        },
        [answer](int result) { answer->set_value(result); }));
    ASSERT_EQ(answered.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(answered.get(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_1), 0u) << "the request waited for all settings";
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_1, 1, 20s));
    std::string asked;
    for (const auto& line : sim->commands())
        if (line.find("+CCFC=") != std::string::npos ||
            (line.find("+CLCK=") != std::string::npos && line.find("+CLCK=\"SC\"") == std::string::npos))
            asked += line.substr(line.find('+'), 9) + " ";
    EXPECT_EQ(asked, "+CCFC=0,2 +CCFC=1,2 +CCFC=2,2 +CCFC=3,2 +CLCK=\"AO +CLCK=\"OI +CLCK=\"OX +CLCK=\"AI +CLCK=\"IR ");
}

TEST_F(AdapterCallTest, OutgoingCallAnsweredThenHungUp)
{
    IVoiceFunctor* voice = startVoice("[calls]\nanswer = off\n");
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(voice->DoCall(L"0301234567"), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(voice->GetCurrCallState(), 1) << "dialling";
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].number, "0301234567");
    EXPECT_NE(voice->DoCall(L"0307654321"), KIV_RAX_ERROR_SUCCESS) << "a call is in progress";
    EXPECT_EQ(calls().size(), 1u) << "and the first is not hung up";

    modemsim::calls::answered(*sim);
    ASSERT_TRUE(waitForState(voice, 3));
    ASSERT_EQ(voice->DoHangup(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(voice->GetCurrCallState(), 0);
    EXPECT_TRUE(calls().empty());
}

TEST_F(AdapterCallTest, IncomingCallAnsweredThenHungUp)
{
    IVoiceFunctor* voice = startVoice();
    ASSERT_NE(voice, nullptr);
    modemsim::calls::incoming(*sim, "+4930123456");
    ASSERT_TRUE(waitForState(voice, 2));
    EXPECT_EQ(voice->GetIncomingNumber(), L"+4930123456");
    ASSERT_EQ(voice->DoAccept(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(voice->GetCurrCallState(), 3);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].state, modemsim::Call::Active);
    ASSERT_EQ(voice->DoHangup(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_TRUE(calls().empty());
}

// Regression: the functor kept the last of the call notices that came
// before the GUI handled them, so a call that rang and stopped in between
// never showed its caller.
TEST_F(AdapterCallTest, ABurstOfCallNoticesIsHandledWhole)
{
    IVoiceFunctor* voice = startVoice();
    ASSERT_NE(voice, nullptr);
    sim->injectRaw(sim->ports().front(), "\r\n+CLIP: \"+4930123456\",145,,,,0\r\n\r\nRING\r\n\r\nSTOPRING\r\n");
    std::this_thread::sleep_for(300ms); // all three reach the functor before the GUI comes
    voice->NotifyVoiceInfo();
    EXPECT_EQ(voice->GetIncomingNumber(), L"+4930123456") << "the ring was seen";
    EXPECT_EQ(voice->GetCurrCallState(), 0) << "and its end";
}

} // namespace
} // namespace adaptertest
