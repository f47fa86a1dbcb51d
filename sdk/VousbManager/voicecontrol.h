#pragma once
// Speaker and microphone levels on the sound card's mixer, and the muting of
// the microphone element while a call is being set up.
#include "VousbManager/Mixer.h"

#include <memory>

namespace vousb {

// Replaces the mixer used from now on (the ALSA mixer until then) and
// returns the previous one. Tests install a stand-in.
std::unique_ptr<Mixer> SetMixer(std::unique_ptr<Mixer> mixer);

// Levels 0-100; mixer failures leave the element alone. A get answers the
// last level read when the element could not be read.
void SoundMainSetMicLevel(int level);
void SoundMainSetSpeakerLevel(int level);
int SoundMainGetMicLevel();
int SoundMainGetSpeakerLevel();

// Flag 1 switches the "Capture" element to 0 and remembers its level; any
// other flag puts the remembered level back. Only the first of several mutes
// is remembered, and a restore without a mute before it does nothing.
void SoundMainSetMicMuted(int flag);
// Flag 1 switches "Master" to 0; any other flag writes its current level
// again, which switches it on when that level is not 0.
void SoundMainSetEarphoneMuted(int flag);

} // namespace vousb
