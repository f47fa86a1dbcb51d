// The voice path in mu-law mode (the default) against the simulated voice
// port: captured audio reaches the port, the port's audio reaches the sound
// device, mutes stop their direction, and start and stop leave nothing behind.
#include "ProcessResources.h"
#include "VoicePathFixture.h"
#include "VousbManager/SoundCode.h"

#include <gtest/gtest.h>

namespace {

using vousbtest::VoicePathTest;
using vousbtest::waitUntil;

constexpr std::size_t kRecorded = 800; // five 20 ms frames

std::string muLaw(const std::vector<std::int16_t>& samples) {
    std::string out(samples.size(), '\0');
    vousb::PCMData2MulawData(samples.data(), samples.size(), reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

std::string decoded(const std::string& codes) {
    std::vector<std::int16_t> samples;
    for (char c : codes) samples.push_back(vousb::MulawData2PCMData(static_cast<std::uint8_t>(c)));
    return vousbtest::littleEndian(samples);
}

class VousbPathMuLaw : public VoicePathTest {
protected:
    void SetUp() override {
        VoicePathTest::SetUp();
        recording = vousbtest::captureSamples(kRecorded);
        root.write("vousb-capture.raw", vousbtest::littleEndian(recording));
        startModem("mulaw");
    }
    std::vector<std::int16_t> recording;
};

TEST_F(VousbPathMuLaw, AudioFlowsBothWays) {
    ASSERT_EQ(KV_InitVousb(vousbtest::kVoicePort), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitUntil([&] { return received().size() >= 2 * kRecorded && somethingPlayed(); }));
    ASSERT_EQ(KV_UninitVousb(), PEM_ERROR_SUCCESS);

    // Microphone to port: one mu-law byte a sample, in order; silence once the
    // recording has run out.
    const std::string rx = received();
    EXPECT_EQ(rx.substr(0, kRecorded), muLaw(recording));
    EXPECT_EQ(rx.find_first_not_of('\xFF', kRecorded), std::string::npos);

    // Port to speaker: the decoded port audio, one unbroken stretch of it.
    const std::string far = decoded(sent());
    const std::string out = played();
    ASSERT_GT(out.size(), 2 * vousb::kPlayThreshold);
    std::size_t at = far.find(out.substr(0, 64));
    while (at != std::string::npos && at % 2 != 0) at = far.find(out.substr(0, 64), at + 1);
    ASSERT_NE(at, std::string::npos) << "played audio not found in what the port sent";
    EXPECT_EQ(far.substr(at, out.size()), out);
}

TEST_F(VousbPathMuLaw, MutesStopTheirDirection) {
    ASSERT_EQ(KV_InitVousb(vousbtest::kVoicePort), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbSetMicMute(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitUntil([&] { return somethingPlayed(); }));
    EXPECT_EQ(received(), "") << "a muted microphone sends nothing";

    // Only the low byte counts: 256 unmutes. The recording was not consumed
    // while muted.
    ASSERT_EQ(KV_VousbSetMicMute(256), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbSetSpeakerMute(1), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitUntil([&] { return received().size() >= kRecorded; }));
    EXPECT_EQ(received().substr(0, kRecorded), muLaw(recording));
}

TEST_F(VousbPathMuLaw, AMutedSpeakerPlaysNothing) {
    ASSERT_EQ(KV_InitVousb(vousbtest::kVoicePort), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbSetSpeakerMute(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS);
    // Fifty frames sent: an unmuted play thread would have played many times.
    ASSERT_TRUE(waitUntil([&] { return received().size() >= 50 * vousb::kFrameSamples; }));
    ASSERT_EQ(KV_UninitVousb(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(played(), "");
}

TEST_F(VousbPathMuLaw, StartAndStopLeaveNothingBehind) {
    const int fds = vousbtest::openDescriptors();
    const int threads = vousbtest::runningThreads();
    for (int round = 0; round < 3; ++round) {
        sim->clearTranscript();
        ASSERT_EQ(KV_InitVousb(vousbtest::kVoicePort), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS);
        EXPECT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS) << "a running pair is kept";
        EXPECT_EQ(vousbtest::runningThreads(), threads + 2);
        ASSERT_TRUE(waitUntil([&] { return !received().empty(); }));

        EXPECT_EQ(KV_VousbTerminate(), PEM_ERROR_SUCCESS);
        // A joined thread can still be listed for a moment while the kernel ends it.
        EXPECT_TRUE(waitUntil([&] { return vousbtest::runningThreads() == threads; }));
        EXPECT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS) << "streams and port stay open";
        EXPECT_EQ(KV_UninitVousb(), PEM_ERROR_SUCCESS);
        EXPECT_TRUE(waitUntil([&] { return vousbtest::runningThreads() == threads; }));
        EXPECT_EQ(vousbtest::openDescriptors(), fds);
    }
}

TEST_F(VousbPathMuLaw, APulledModemEndsTheCallCleanly) {
    ASSERT_EQ(KV_InitVousb(vousbtest::kVoicePort), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KV_VousbStart(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(waitUntil([&] { return !received().empty(); }));
    sim->unplug(); // reads and writes on the port fail from now on
    const int threads = vousbtest::runningThreads();
    EXPECT_EQ(KV_UninitVousb(), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(waitUntil([&] { return vousbtest::runningThreads() == threads - 2; }));
}

} // namespace
