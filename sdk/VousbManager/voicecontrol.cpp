/*
 * Reads and writes the mixer's master and capture levels, with the level calls converting between
 * 0-100 and the mixer's 0-9. Each entry point takes one mutex, which guards the mixer pointer, the
 * last levels read and the mute state; the two helpers expect it to be held.
 */
#include "VousbManager/voicecontrol.h"

#include "VousbManager/VolumeScale.h"

#include <mutex>

namespace vousb {
namespace {

std::mutex mixerMutex;
std::unique_ptr<Mixer> mixer;

// Last levels read (0-9), and the "Capture" level saved by a microphone mute.
long mMaster = 0;
long mCapture = 0;
long mLastCapture = 0;
bool mCaptureMuted = false;

Mixer& activeMixer() {
    // Built on first use, and again if SetMixer has installed a null pointer.
    if (!mixer) mixer = makeAlsaMixer();
    return *mixer;
}

void readLevels() { activeMixer().getAudioValue(mMaster, mCapture); }

} // namespace

std::unique_ptr<Mixer> SetMixer(std::unique_ptr<Mixer> next) {
    std::lock_guard lock(mixerMutex);
    std::swap(mixer, next);
    return next;
}

void SoundMainSetMicLevel(int level) {
    std::lock_guard lock(mixerMutex);
    activeMixer().setAudioValue(kCaptureElement, toMixerLevel(level));
}

void SoundMainSetSpeakerLevel(int level) {
    std::lock_guard lock(mixerMutex);
    activeMixer().setAudioValue(kMasterElement, toMixerLevel(level));
}

int SoundMainGetMicLevel() {
    std::lock_guard lock(mixerMutex);
    readLevels();
    return fromMixerLevel(mCapture);
}

int SoundMainGetSpeakerLevel() {
    std::lock_guard lock(mixerMutex);
    readLevels();
    return fromMixerLevel(mMaster);
}

void SoundMainSetMicMuted(int flag) {
    std::lock_guard lock(mixerMutex);
    readLevels();
    if (flag == 1) {
        // A repeated mute would read back the 0 written by the first and save it over the real
        // level.
        if (!mCaptureMuted) {
            mLastCapture = mCapture;
            mCaptureMuted = true;
        }
        activeMixer().setAudioValue(kCaptureElement, 0);
    } else if (mCaptureMuted) {
        // The saved level replaces one set through SoundMainSetMicLevel during the mute.
        activeMixer().setAudioValue(kCaptureElement, mLastCapture);
        mCaptureMuted = false;
    }
}

void SoundMainSetEarphoneMuted(int flag) {
    std::lock_guard lock(mixerMutex);
    readLevels();
    activeMixer().setAudioValue(kMasterElement, flag == 1 ? 0 : mMaster);
}

} // namespace vousb
