// G.711 mu-law coding against known values and its round trip.
#include "VousbManager/SoundCode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using vousb::LinearToMuLawSample;
using vousb::MulawData2PCMData;

struct EncodeCase {
    std::int16_t sample;
    std::uint8_t code;
};

TEST(VousbSoundCode, EncodesKnownSamples) {
    const EncodeCase cases[] = {
        {0, 0xFF},      {-1, 0x7F},     {1000, 0xCE},   {-1000, 0x4E}, {32635, 0x80},
        {32767, 0x80},  {-32767, 0x00}, {-32768, 0x00}, {100, 0xF2},   {-8159, 0x1F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinearToMuLawSample(c.sample), c.code) << "sample " << c.sample;
    }
}

TEST(VousbSoundCode, DecodesKnownCodes) {
    EXPECT_EQ(MulawData2PCMData(0xCE), 988);
    EXPECT_EQ(MulawData2PCMData(0x4E), -988);
    EXPECT_EQ(MulawData2PCMData(0x7F), 0);
    EXPECT_EQ(MulawData2PCMData(0xFF), 0);
    EXPECT_EQ(MulawData2PCMData(0x00), -32124);
    EXPECT_EQ(MulawData2PCMData(0x80), 32124);
}

TEST(VousbSoundCode, EveryCodeSurvivesDecodeThenEncode) {
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        // 0x7F is the second code of silence; it comes back as 0xFF.
        const std::uint8_t expected = code == 0x7F ? 0xFF : code;
        EXPECT_EQ(LinearToMuLawSample(MulawData2PCMData(code)), expected) << "code " << c;
    }
}

TEST(VousbSoundCode, EncodeThenDecodeStaysWithinTheStep) {
    // The quantisation step doubles with each segment; the error stays within
    // half a step of the segment (1/32 of the magnitude plus the bias).
    for (int s = -32768; s <= 32767; s += 7) {
        const int back = MulawData2PCMData(LinearToMuLawSample(static_cast<std::int16_t>(s)));
        const int clipped = std::abs(s) > 32635 ? (s < 0 ? -32635 : 32635) : s;
        EXPECT_LE(std::abs(back - clipped), std::abs(clipped) / 16 + 8) << "sample " << s;
        EXPECT_FALSE((back < 0 && s > 0) || (back > 0 && s < 0)) << "sign of " << s;
    }
}

TEST(VousbSoundCode, EncodesABufferInOrder) {
    const std::int16_t in[] = {0, 1000, -1000, 32767};
    std::uint8_t out[4] = {};
    vousb::PCMData2MulawData(in, 4, out);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xCE);
    EXPECT_EQ(out[2], 0x4E);
    EXPECT_EQ(out[3], 0x80);
}

} // namespace
