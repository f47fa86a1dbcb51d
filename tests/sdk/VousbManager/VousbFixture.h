#pragma once
// Fixture of the tests that set up the voice path: a private root with the
// capture file the test sound device reads, a stand-in mixer, and a voice
// path that is closed again whatever the test did.
#include "FakeMixer.h"
#include "TempRoot.h"
#include "VousbManager/voicecontrol.h"
#include "pem/PemVoiceUsb.h"

#include <cstdlib>
#include <string>

namespace vousbtest {

// "<source>/tests/sdk/VousbManager/alsa/<name>.conf"
inline std::string alsaConfig(const std::string& name) {
    return std::string(PEM_VOUSB_ALSA_DIR) + "/" + name + ".conf";
}

class VousbTest : public pemtest::TempRootTest {
protected:
    void SetUp() override {
        if (const char* c = std::getenv("ALSA_CONFIG_PATH")) alsaConfigPath_ = c;
        root.write("vousb-capture.raw", "");
        vousb::SetMixer(std::make_unique<FakeMixer>(mixer));
    }
    void TearDown() override {
        if (KV_GetVousbInitStatus()) KV_UninitVousb();
        vousb::SetMixer(nullptr);
        setenv("ALSA_CONFIG_PATH", alsaConfigPath_.c_str(), 1);
    }
    // Points ALSA's default device at another test configuration.
    static void useAlsaConfig(const std::string& name) {
        setenv("ALSA_CONFIG_PATH", alsaConfig(name).c_str(), 1);
    }

    std::shared_ptr<MixerState> mixer = std::make_shared<MixerState>();

private:
    std::string alsaConfigPath_;
};

} // namespace vousbtest
