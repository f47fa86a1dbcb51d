#pragma once
// The voice path against the simulated modem's voice port: the simulator
// streams the far end's frames and records what the computer sends; the test
// sound device captures from "vousb-capture.raw" and plays into
// "vousb-playback.raw". Frame pauses on both sides are shortened.
#include "VousbFixture.h"
#include "VousbManager/VoiceFormat.h"
#include "VousbManager/soundthread.h"
#include "modemsim/Simulator.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vousbtest {

inline constexpr int kVoicePortNumber = 3;
inline constexpr const char* kVoicePort = "/dev/voicettyUSB3";

// Polls until pred holds; false after the time-out.
inline bool waitUntil(const std::function<bool()>& pred,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::string littleEndian(const std::vector<std::int16_t>& samples) {
    std::string out;
    for (std::int16_t s : samples) {
        out += static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF);
        out += static_cast<char>(static_cast<std::uint16_t>(s) >> 8);
    }
    return out;
}

// A capture recording that is easy to recognise: a ramp without zeros.
inline std::vector<std::int16_t> captureSamples(std::size_t count) {
    std::vector<std::int16_t> s(count);
    for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<std::int16_t>(100 + 37 * static_cast<int>(i));
    return s;
}

class VoicePathTest : public VousbTest {
protected:
    // coding: the simulator's "mulaw" or "pcm".
    void startModem(const std::string& coding) {
        modemsim::Profile profile;
        profile.set("ports.voice", std::to_string(kVoicePortNumber));
        profile.set("voice.coding", coding);
        profile.set("voice.frame_ms", "2");
        sim = std::make_unique<modemsim::Simulator>(root.path(), profile);
        sim->start();
        vousb::SetThreadTiming({std::chrono::microseconds(2000), std::chrono::microseconds(0)});
    }
    void TearDown() override {
        VousbTest::TearDown();
        if (sim) sim->stop();
        vousb::SetThreadTiming({});
    }

    std::string received() const { return sim->received(port); }
    std::string sent() const { return sim->sent(port); }
    std::string played() const { return root.read("vousb-playback.raw"); }
    // The playback file fills once more than the device's buffer was played.
    bool somethingPlayed() const { return root.exists("vousb-playback.raw") && !played().empty(); }

    const modemsim::PortId port{modemsim::Role::Voice, kVoicePortNumber};
    std::unique_ptr<modemsim::Simulator> sim;
};

} // namespace vousbtest
