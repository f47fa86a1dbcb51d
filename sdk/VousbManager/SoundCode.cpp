/*
 * Converts between 16-bit linear samples and mu-law bytes with two 256-entry tables built at
 * compile time. Encoding looks up the segment of the biased magnitude and packs it with the sign
 * and four mantissa bits; decoding is a plain lookup. The static_asserts check sample entries
 * during the build.
 */
#include "VousbManager/SoundCode.h"

#include <array>

namespace vousb {
namespace {

constexpr int cBias = 0x84;
constexpr int cClip = 32635;

// Entry i: position of the highest set bit of i (0 for 0 and 1).
constexpr std::array<std::int8_t, 256> makeCompressTable() {
    std::array<std::int8_t, 256> t{};
    for (int i = 2; i < 256; ++i) {
        int bit = 0;
        while ((i >> (bit + 1)) != 0) ++bit;
        t[i] = static_cast<std::int8_t>(bit);
    }
    return t;
}

// The G.711 mu-law expansion of every code.
constexpr std::array<std::int16_t, 256> makeDecompressTable() {
    std::array<std::int16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const int u = ~c & 0xFF;
        const int magnitude = ((((u & 0x0F) << 3) + cBias) << ((u & 0x70) >> 4)) - cBias;
        t[c] = static_cast<std::int16_t>((u & 0x80) ? -magnitude : magnitude);
    }
    return t;
}

constexpr auto MuLawCompressTable = makeCompressTable();
constexpr auto MuLawDecompressTable = makeDecompressTable();

static_assert(MuLawCompressTable[8] == 3 && MuLawCompressTable[255] == 7);
static_assert(MuLawDecompressTable[0x00] == -32124 && MuLawDecompressTable[0x80] == 32124);
static_assert(MuLawDecompressTable[0x7F] == 0 && MuLawDecompressTable[0xFF] == 0);

} // namespace

std::uint8_t LinearToMuLawSample(std::int16_t sample) {
    const int sign = sample < 0 ? 0x80 : 0;
    int magnitude = sample < 0 ? -static_cast<int>(sample) : sample;
    // Keeps the biased value at or below 32767, so biased >> 7 fits the 256-entry table. -32768
    // becomes 32768 as an int and is clipped here too.
    if (magnitude > cClip) magnitude = cClip;
    const int biased = magnitude + cBias;
    const int exponent = MuLawCompressTable[(biased >> 7) & 0xFF];
    // Sample 1000 gives biased 1132, exponent 3 and mantissa 1, so the code is ~0x31 = 0xCE, which
    // decodes to 988.
    const int mantissa = (biased >> (exponent + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | (exponent << 4) | mantissa));
}

void PCMData2MulawData(const std::int16_t* samples, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = LinearToMuLawSample(samples[i]);
}

std::int16_t MulawData2PCMData(std::uint8_t code) { return MuLawDecompressTable[code]; }

} // namespace vousb
