/*
 * Stands in for the sound card's mixer by keeping levels and switches in a MixerState that the
 * test also holds. Writes look up the element by name and change the state; reads copy both levels
 * out.
 */
#pragma once
// A mixer without a sound card: two elements whose levels and switches the
// test reads back.
#include "VousbManager/Mixer.h"

#include <cstring>
#include <memory>

namespace vousbtest {

struct MixerElement {
    long level = 0;
    bool on = false;
    int writes = 0;
};

struct MixerState {
    MixerElement master{6, true};
    MixerElement capture{6, true};
};

class FakeMixer final : public vousb::Mixer {
public:
    explicit FakeMixer(std::shared_ptr<MixerState> state) : state_(std::move(state)) {}

    bool setAudioValue(const char* element, long value) override {
        MixerElement* e = find(element);
        if (!e) return false;
        e->level = value;
        // Level 0 also switches the element off, and any other value switches it on.
        e->on = value != 0;
        ++e->writes;
        return true;
    }
    bool getAudioValue(long& master, long& capture) override {
        master = state_->master.level;
        capture = state_->capture.level;
        return true;
    }

private:
    MixerElement* find(const char* name) {
        if (std::strcmp(name, vousb::kMasterElement) == 0) return &state_->master;
        if (std::strcmp(name, vousb::kCaptureElement) == 0) return &state_->capture;
        return nullptr;
    }
    // Shared ownership lets the test read the levels even after the mixer has been replaced.
    std::shared_ptr<MixerState> state_;
};

} // namespace vousbtest
