/*
 * Sets and reads the speaker and microphone levels through the ALSA simple mixer. Each call opens
 * its own mixer handle, walks the card's elements to find the wanted name, checks that the element
 * has a volume in the right direction, and closes the handle on return. Nothing is kept between
 * calls, so the levels live in the card alone. Failures to open, and a missing volume, leave a
 * line in the log.
 */
#include "VousbManager/Mixer.h"

#include "Public/KV_LOG.h"
#include "VousbManager/PcmSetup.h"
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstring>

namespace vousb {
namespace {

// Top of the scale that callers use; ALSA maps 0 to 9 onto the element's own range once it is set
// on the element.
constexpr long kMixerMax = 9;

struct MixerCloser {
    void operator()(snd_mixer_t* m) const { snd_mixer_close(m); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerCloser>;

// A mixer handle attached to the card "default" with its simple elements
// loaded; null after a line in the SDK log.
MixerHandle openMixer() {
    // Comes first so that messages ALSA prints while opening already go to the log.
    vousb::routeAlsaMessagesToLog();
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "snd_mixer_open failed");
        return nullptr;
    }
    // Owned from here on, so each early return below closes the mixer.
    MixerHandle mixer(raw);
    if (snd_mixer_attach(raw, "default") < 0) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "snd_mixer_attach failed");
        return nullptr;
    }
    // The simple element class must be registered before the load, which creates the elements that
    // the callers walk.
    if (snd_mixer_selem_register(raw, nullptr, nullptr) < 0) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "snd_mixer_selem_register failed");
        return nullptr;
    }
    if (snd_mixer_load(raw) < 0) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "snd_mixer_load failed");
        return nullptr;
    }
    return mixer;
}

bool named(snd_mixer_elem_t* elem, const char* name) {
    // The type is tested first because the simple element calls after it are valid only for that
    // type.
    return snd_mixer_elem_get_type(elem) == SND_MIXER_ELEM_SIMPLE && snd_mixer_selem_is_active(elem) &&
           std::strcmp(snd_mixer_selem_get_name(elem), name) == 0;
}

bool hasVolume(snd_mixer_elem_t* elem, bool playback) {
    const bool has = playback ? snd_mixer_selem_has_playback_volume(elem) : snd_mixer_selem_has_capture_volume(elem);
    if (!has) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "%s",
                        playback ? "no playback volume" : "no capture volume");
    }
    return has;
}

void writeElement(snd_mixer_elem_t* elem, bool playback, long value) {
    const int on = value != 0 ? 1 : 0;
    if (playback) {
        // The range goes first, because the volume that follows is read on that scale.
        snd_mixer_selem_set_playback_volume_range(elem, 0, kMixerMax);
        snd_mixer_selem_set_playback_volume_all(elem, value);
        snd_mixer_selem_set_playback_switch_all(elem, on);
    } else {
        snd_mixer_selem_set_capture_volume_range(elem, 0, kMixerMax);
        snd_mixer_selem_set_capture_volume_all(elem, value);
        snd_mixer_selem_set_capture_switch_all(elem, on);
    }
}

class AlsaMixer final : public Mixer {
public:
    bool setAudioValue(const char* element, long value) override {
        MixerHandle mixer = openMixer();
        if (!mixer) return false;
        const bool playback = std::strcmp(element, kMasterElement) == 0;
        // Any other name is refused, since the direction is known only for these two.
        if (!playback && std::strcmp(element, kCaptureElement) != 0) return false;
        for (auto* e = snd_mixer_first_elem(mixer.get()); e; e = snd_mixer_elem_next(e)) {
            if (!named(e, element)) continue;
            // The first active element of that name decides; the search does not go on to another.
            if (!hasVolume(e, playback)) return false;
            writeElement(e, playback, value);
            return true;
        }
        return false;
    }

    bool getAudioValue(long& master, long& capture) override {
        MixerHandle mixer = openMixer();
        if (!mixer) return false;
        // Walks the whole list, as the two elements can come in either order. Finding neither
        // still returns true.
        for (auto* e = snd_mixer_first_elem(mixer.get()); e; e = snd_mixer_elem_next(e)) {
            if (named(e, kMasterElement)) {
                // A false from here can come after the other level has already been written.
                if (!hasVolume(e, true)) return false;
                // Without this the level would come back in the element's own units instead of 0
                // to 9.
                snd_mixer_selem_set_playback_volume_range(e, 0, kMixerMax);
                snd_mixer_selem_get_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &master);
            } else if (named(e, kCaptureElement)) {
                if (!hasVolume(e, false)) return false;
                snd_mixer_selem_set_capture_volume_range(e, 0, kMixerMax);
                snd_mixer_selem_get_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, &capture);
            }
        }
        return true;
    }
};

} // namespace

std::unique_ptr<Mixer> makeAlsaMixer() { return std::make_unique<AlsaMixer>(); }

} // namespace vousb
