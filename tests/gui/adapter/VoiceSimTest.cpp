// The voice functor's voice path through the real voice-over-USB library:
// set up on the modem's last voice port, audio frames flowing both ways on
// the simulated voice port, the sound device a pair of files.
#include "AdapterFixture.h"

#include "Core/RaxDevice.h"

namespace adaptertest {
namespace {

using AdapterVoiceTest = AdapterSimTest;

TEST_F(AdapterVoiceTest, VoicePathCarriesFramesBothWays)
{
    std::string capture;
    for (int i = 0; i < 8000; ++i) capture.push_back(static_cast<char>(i * 7));
    root.write("vousb-capture.raw", capture);
    startModem("[ports]\nat = 0\nmodem = 1\nvoice = 3\n[voice]\nframe_ms = 5\n");
    IAbstractDevice* device = initAndWaitForModem();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
    IVoiceFunctor* voice = device->GetFunctorMgr()->GetVoiceFunctor();
    EXPECT_EQ(voice->CloseVousb(), 0) << "nothing set up yet";

    ASSERT_EQ(voice->OpenVousb(), KIV_RAX_ERROR_SUCCESS);
    const modemsim::PortId port{modemsim::Role::Voice, 3};
    for (int i = 0; i < 500 && sim->received(port).size() < 320; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_GE(sim->received(port).size(), 320u) << "the microphone's frames reach the modem";
    for (int i = 0; i < 500 && !(root.exists("vousb-playback.raw") && !root.read("vousb-playback.raw").empty()); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(root.read("vousb-playback.raw").empty()) << "the modem's frames are played";

    EXPECT_EQ(voice->SetSpeakerVolume(40), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(voice->SetMicMuted(true), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(voice->OpenVousb(), KIV_RAX_ERROR_SUCCESS) << "already set up";
    EXPECT_EQ(voice->CloseVousb(), 0);
    EXPECT_EQ(voice->Close(), 0);
    device->Close();
}

} // namespace
} // namespace adaptertest
