#pragma once
// G.711 mu-law coding of the voice port's audio (bias 132, clip 32635).
#include <cstddef>
#include <cstdint>

namespace vousb {

// One 16-bit linear sample to its mu-law code.
std::uint8_t LinearToMuLawSample(std::int16_t sample);

// Encodes count samples into count mu-law bytes.
void PCMData2MulawData(const std::int16_t* samples, std::size_t count, std::uint8_t* out);

// One mu-law code to its 16-bit linear sample (table lookup).
std::int16_t MulawData2PCMData(std::uint8_t code);

} // namespace vousb
