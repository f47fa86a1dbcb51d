#pragma once
// What the play thread holds between reads of the voice port: received audio
// as 16-bit little-endian linear PCM, played in one piece once more than
// kPlayThreshold is held (samples in mu-law mode, bytes in PCM mode).
#include "VousbManager/VoiceFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vousb {

class PlayBuffer {
public:
    explicit PlayBuffer(PortCoding coding);

    // Port bytes the buffer can still take.
    std::size_t room() const;
    // Adds bytes read from the port; mu-law bytes are decoded. Bytes beyond
    // room() are dropped.
    void add(const std::uint8_t* data, std::size_t size);

    // Held audio: samples in mu-law mode, bytes in PCM mode.
    std::size_t held() const { return held_; }
    bool due() const { return held_ > kPlayThreshold; }

    // The held audio as linear PCM bytes (an odd PCM byte count keeps its
    // last, incomplete sample; the player drops it).
    const std::uint8_t* pcm() const { return data_.data(); }
    std::size_t pcmBytes() const { return coding_ == PortCoding::MuLaw ? held_ * 2 : held_; }

    void clear() { held_ = 0; }

private:
    PortCoding coding_;
    std::vector<std::uint8_t> data_;
    std::size_t held_ = 0;
};

} // namespace vousb
