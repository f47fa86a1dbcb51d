#pragma once
// The far end's audio: frames of a noise signal that never repeats within a
// test, so a stretch of it played back can be found again in the transcript.
#include "modemsim/State.h"

#include <cstdint>
#include <string>

namespace modemsim {

inline constexpr std::size_t kVoiceFrameSamples = 160; // 20 ms at 8000 Hz

class VoiceSignal {
public:
    // One frame in the given coding: 160 mu-law bytes or 320 PCM bytes.
    std::string nextFrame(VoiceStream::Coding coding);

private:
    std::uint32_t next();
    std::uint32_t state_ = 0x2545F491u;
};

} // namespace modemsim
