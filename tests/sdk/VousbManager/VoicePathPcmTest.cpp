// The voice path with mu-law coding switched off in "config.ini": 16-bit
// frames of 320 bytes travel unchanged in both directions.
#include "VoicePathFixture.h"

#include <gtest/gtest.h>

namespace {

using vousbtest::waitUntil;

class VousbPathPcm : public vousbtest::VoicePathTest {
protected:
    void SetUp() override {
        VoicePathTest::SetUp();
        // Read once per process, so before anything asks for the coding.
        root.write("config.ini", "[VOICE_FEATURE]\nFEATURE_SUPPORT_MULAWDATA=0\n");
        startModem("pcm");
    }
};

TEST_F(VousbPathPcm, LinearFramesTravelUnchanged) {
    const std::string recording = vousbtest::littleEndian(vousbtest::captureSamples(800));
    root.write("vousb-capture.raw", recording);
    ASSERT_EQ(KV_InitVousb(vousbtest::kVoicePort), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitUntil([&] { return received().size() >= 2 * recording.size() && somethingPlayed(); }));
    ASSERT_EQ(KV_UninitVousb(), PEM_ERROR_SUCCESS);

    // Two bytes a sample on the port: the recording exactly, then silence.
    const std::string rx = received();
    EXPECT_EQ(rx.substr(0, recording.size()), recording);
    EXPECT_EQ(rx.find_first_not_of('\0', recording.size()), std::string::npos);

    const std::string far = sent();
    const std::string out = played();
    ASSERT_GT(out.size(), vousb::kPlayThreshold);
    const std::size_t at = far.find(out.substr(0, 64));
    ASSERT_NE(at, std::string::npos) << "played audio not found in what the port sent";
    EXPECT_EQ(far.substr(at, out.size()), out);
}

} // namespace
