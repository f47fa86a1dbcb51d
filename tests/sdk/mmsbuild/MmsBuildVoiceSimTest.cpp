// Voice over USB through PemMms.so against the simulated modem's voice port,
// with ALSA's default device a file: start, terminate, start again, uninit
// while the audio runs. The level and mute controls are not in this build.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemVoiceUsb.h"

namespace {

constexpr int kVoicePortNumber = 3;

class MmsBuildVoiceTest : public pemtest::TempRootTest {
protected:
    bool received(std::size_t bytes) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sim->received(port).size() < bytes) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    const modemsim::PortId port{modemsim::Role::Voice, kVoicePortNumber};
    std::unique_ptr<modemsim::Simulator> sim;
};

TEST_F(MmsBuildVoiceTest, StartTerminateAndUninitWhileRunning)
{
    root.write("vousb-capture.raw", std::string(3200, '\x11'));
    modemsim::Profile profile;
    profile.set("ports.voice", std::to_string(kVoicePortNumber));
    profile.set("voice.coding", "pcm");
    sim = std::make_unique<modemsim::Simulator>(root.path(), profile);
    sim->start();

    pemtest::SdkLibrary lib("PemMms.so");
    const auto init = lib.fn<decltype(&KV_InitVousb)>("KV_InitVousb");
    const auto start = lib.fn<decltype(&KV_VousbStart)>("KV_VousbStart");
    const auto terminate = lib.fn<decltype(&KV_VousbTerminate)>("KV_VousbTerminate");
    const auto uninit = lib.fn<decltype(&KV_UninitVousb)>("KV_UninitVousb");

    EXPECT_EQ(terminate(), PEM_ERROR_NOT_STARTED);
    ASSERT_EQ(init("/dev/voicettyUSB3"), PEM_ERROR_SUCCESS);
    ASSERT_EQ(start(), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(received(640));
    EXPECT_EQ(terminate(), PEM_ERROR_SUCCESS);

    ASSERT_EQ(start(), PEM_ERROR_SUCCESS);
    const std::size_t before = sim->received(port).size();
    EXPECT_TRUE(received(before + 640));
    EXPECT_EQ(uninit(), PEM_ERROR_SUCCESS); // stops the audio threads before closing the port
    EXPECT_EQ(uninit(), PEM_ERROR_NOT_INITIALIZED);

    for (const char* absent : {"KV_VousbSetMicMute", "KV_VousbGetSpeakerLevel"})
        EXPECT_THROW(lib.fn<void (*)()>(absent), std::runtime_error) << absent;
}

} // namespace
