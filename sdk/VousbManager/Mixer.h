#pragma once
// The sound card's mixer as the voice path drives it: the elements "Master"
// (speaker) and "Capture" (microphone) on a scale of 0 to 9.
#include <memory>

namespace vousb {

inline constexpr const char* kMasterElement = "Master";
inline constexpr const char* kCaptureElement = "Capture";

class Mixer {
public:
    virtual ~Mixer() = default;
    // Sets every channel of the element to value (0-9) and switches it on,
    // or off for 0. False when the mixer or the element is missing or the
    // element has no volume of that direction.
    virtual bool setAudioValue(const char* element, long value) = 0;
    // Reads the front-left levels of "Master" and "Capture"; a missing
    // element leaves its value as it was. False when the mixer is missing.
    virtual bool getAudioValue(long& master, long& capture) = 0;
};

// The ALSA simple mixer of the card "default".
std::unique_ptr<Mixer> makeAlsaMixer();

} // namespace vousb
