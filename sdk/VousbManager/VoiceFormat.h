#pragma once
// The audio format on the voice port and on the sound device: 8000 Hz mono,
// frames of 20 ms. On the port a sample is one mu-law byte or a 16-bit
// little-endian linear sample, chosen by the configuration.
#include <cstddef>

namespace vousb {

inline constexpr unsigned kSampleRate = 8000;
inline constexpr unsigned kChannels = 1;
inline constexpr std::size_t kFrameSamples = 160; // 20 ms
inline constexpr std::size_t kPcmFrameBytes = kFrameSamples * 2;

// Largest single read from the voice port (up to 40 ms of audio).
inline constexpr std::size_t kPortReadBytes = 320;

// Received audio is played once more than this much is held: samples in
// mu-law mode (200 ms), bytes in PCM mode (100 ms).
inline constexpr std::size_t kPlayThreshold = 1600;

enum class PortCoding { MuLaw, Pcm16 };

// Bytes of one 20 ms frame on the voice port.
constexpr std::size_t portFrameBytes(PortCoding coding) {
    return coding == PortCoding::MuLaw ? kFrameSamples : kPcmFrameBytes;
}

// The coding chosen by "config.ini" [VOICE_FEATURE] FEATURE_SUPPORT_MULAWDATA
// (read once per process).
PortCoding configuredPortCoding();

} // namespace vousb
