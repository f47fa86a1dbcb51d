// When received audio is played, and what is played, in both port codings.
#include "VousbManager/PlayBuffer.h"
#include "VousbManager/SoundCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using vousb::PlayBuffer;
using vousb::PortCoding;

// Both sizes stand for the same 160 samples: one byte each in mu-law, two in 16-bit PCM.
TEST(VousbFormat, FrameSizeFollowsTheCoding) {
    EXPECT_EQ(vousb::portFrameBytes(PortCoding::MuLaw), 160u);
    EXPECT_EQ(vousb::portFrameBytes(PortCoding::Pcm16), 320u);
}

// Fills the buffer with port reads of `read` bytes until `total` bytes came.
void feed(PlayBuffer& buffer, std::size_t total, std::size_t read, std::uint8_t value) {
    const std::vector<std::uint8_t> chunk(read, value);
    for (std::size_t done = 0; done < total; done += read) buffer.add(chunk.data(), std::min(read, total - done));
}

// The threshold counts bytes as received, not decoded samples, so it is 1600 in both codings: ten
// mu-law frames of 160 or five PCM frames of 320. The comparison is strict, so byte 1601 makes the
// buffer due.
TEST(VousbPlayBuffer, PlaysOnlyAboveTheThreshold) {
    for (PortCoding coding : {PortCoding::MuLaw, PortCoding::Pcm16}) {
        PlayBuffer buffer(coding);
        feed(buffer, 1600, 320, 0xCE);
        EXPECT_FALSE(buffer.due()) << "exactly 1600 held";
        buffer.add(std::vector<std::uint8_t>(1, 0xCE).data(), 1);
        EXPECT_TRUE(buffer.due());
        buffer.clear();
        EXPECT_EQ(buffer.held(), 0u);
        EXPECT_FALSE(buffer.due());
    }
}

TEST(VousbPlayBuffer, DecodesMuLawToLittleEndianSamples) {
    PlayBuffer buffer(PortCoding::MuLaw);
    const std::uint8_t codes[] = {0xCE, 0x4E, 0xFF};
    buffer.add(codes, 3);
    ASSERT_EQ(buffer.held(), 3u);
    ASSERT_EQ(buffer.pcmBytes(), 6u);
    const std::uint8_t* pcm = buffer.pcm();
    for (int i = 0; i < 3; ++i) {
        // The low byte comes first: 0xCE decodes to 988, which is 0x03DC, and is stored as DC 03.
        // The cast to 16 bits brings back the sign of negative samples such as -988 for 0x4E.
        const auto sample = static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
        EXPECT_EQ(sample, vousb::MulawData2PCMData(codes[i]));
    }
}

TEST(VousbPlayBuffer, KeepsPcmBytesAsTheyCame) {
    PlayBuffer buffer(PortCoding::Pcm16);
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03};
    buffer.add(bytes, 3);
    EXPECT_EQ(buffer.held(), 3u);
    EXPECT_EQ(buffer.pcmBytes(), 3u); // the odd byte is the player's to drop
    EXPECT_EQ(buffer.pcm()[2], 0x03);
}

TEST(VousbPlayBuffer, NeverTakesMoreThanItsRoom) {
    PlayBuffer buffer(PortCoding::Pcm16);
    // Six reads of 320 bytes make 1920, so the seventh fits only in part: 128 of its bytes fill
    // the room of 2048, and what follows is dropped.
    feed(buffer, 4096, 320, 0x11);
    EXPECT_EQ(buffer.held(), 2048u);
    EXPECT_EQ(buffer.room(), 0u);
}

} // namespace
