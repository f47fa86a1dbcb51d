/*
 * Generates noise samples with a shift-register generator and packs them into frames.
 */
#include "VoiceFrames.h"

namespace modemsim {

std::uint32_t VoiceSignal::next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

std::string VoiceSignal::nextFrame(VoiceStream::Coding coding)
{
    std::string frame;
    if (coding == VoiceStream::Coding::MuLaw) {
        // Every byte is a valid mu-law code.
        for (std::size_t i = 0; i < kVoiceFrameSamples; ++i)
            frame += static_cast<char>(next() & 0xFF);
    } else {
        for (std::size_t i = 0; i < kVoiceFrameSamples; ++i) {
            const std::uint32_t sample = next() & 0xFFFF;
            // Samples go out low byte first: 0x1234 becomes 0x34, 0x12.
            frame += static_cast<char>(sample & 0xFF);
            frame += static_cast<char>(sample >> 8);
        }
    }
    return frame;
}

} // namespace modemsim
