// The KV_Vousb exports without a modem: set-up results, the guards before a
// set-up, levels on the mixer's 0-9 scale and the call-state mute.
#include "ProcessResources.h"
#include "Public/CLog.h"
#include "VousbFixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using vousbtest::VousbTest;

constexpr const char* kMissingPort = "/dev/voicettyUSB7";

class VousbControl : public VousbTest {
protected:
    // Set up with streams on the test device; the port does not exist.
    void setUpWithoutPort() {
        // The result alone does not tell how far the set-up got, because a failed sound device
        // gives PEM_ERROR_FALSE too. The status of 1 shows that the streams are open and only the
        // port is absent.
        ASSERT_EQ(KV_InitVousb(kMissingPort), PEM_ERROR_FALSE);
        ASSERT_EQ(KV_GetVousbInitStatus(), 1);
    }
};

TEST_F(VousbControl, EveryFunctionRefusesBeforeASetUp) {
    // Both getters below share this variable, so the -1 still there at the end shows that a
    // refused call leaves the caller's value alone.
    s32 level = -1;
    const std::pair<const char*, std::function<s32()>> calls[] = {
        {"uninit", [] { return KV_UninitVousb(); }},
        {"start", [] { return KV_VousbStart(); }},
        {"call state", [] { return KV_VousbSetCallState(1); }},
        {"get speaker", [&] { return KV_VousbGetSpeakerLevel(&level); }},
        {"set speaker", [] { return KV_VousbSetSpeakerLevel(50); }},
        {"get mic", [&] { return KV_VousbGetMicLevel(&level); }},
        {"set mic", [] { return KV_VousbSetMicLevel(50); }},
        {"speaker mute", [] { return KV_VousbSetSpeakerMute(1); }},
        {"mic mute", [] { return KV_VousbSetMicMute(1); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_EQ(call(), PEM_ERROR_NOT_INITIALIZED) << name;
    }
    EXPECT_EQ(KV_VousbTerminate(), PEM_ERROR_NOT_STARTED);
    EXPECT_EQ(level, -1);
    // Counting writes also catches a call that sets an element to the level it already had, which
    // comparing levels would miss.
    EXPECT_EQ(mixer->master.writes + mixer->capture.writes, 0);
    EXPECT_EQ(KV_GetVousbInitStatus(), 0);
    // These two succeed without a set-up, unlike the calls in the table.
    EXPECT_EQ(KV_VousbLoadMicSpeakerVolumeDll(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KV_VousbFreeMicSpeakerVolumeDll(), PEM_ERROR_SUCCESS);
}

TEST_F(VousbControl, AMissingPortStillCountsAsSetUp) {
    setUpWithoutPort();
    EXPECT_EQ(KV_InitVousb(kMissingPort), PEM_ERROR_INITIALIZED);
    // A null name gets the same answer as a repeated one: once set up, the call reports that state
    // and does not complain about the argument.
    EXPECT_EQ(KV_InitVousb(nullptr), PEM_ERROR_INITIALIZED);
    EXPECT_EQ(KV_UninitVousb(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KV_GetVousbInitStatus(), 0);
    EXPECT_EQ(KV_UninitVousb(), PEM_ERROR_NOT_INITIALIZED);
}

TEST_F(VousbControl, LogsEntryAndResultOfEachService) {
    KVSETWRITEFLAG(1); // levels 0 to 5
    setUpWithoutPort();
    EXPECT_EQ(KV_VousbSetMicMute(1), PEM_ERROR_SUCCESS);
    KVSETWRITEFLAG(0);
    std::string log;
    // The log's file name is matched by its ending only, and the text of all matching files is
    // joined before the search.
    for (const auto& e : std::filesystem::directory_iterator(root.path())) {
        if (e.path().filename().string().ends_with("KvsInterface.txt")) log += root.read(e.path().filename());
    }
    EXPECT_NE(log.find("FUN:KVS_InitVousb Result:1,PEM_ERROR_FALSE"), std::string::npos) << log;
    EXPECT_NE(log.find("FUN:KVS_VousbSetMicMute Result:0,PEM_ERROR_SUCCESS"), std::string::npos) << log;
}

struct ScaleCase {
    s32 level;
    long mixerLevel;
    s32 readBack;
};

// The expected values fit a level limited to 0-100, then level * 9 / 100 for the mixer and mixer *
// 100 / 9 on the way back, both rounded down. So 50 gives 4 and reads back as 44, 12 gives 1 and
// reads back as 11, while 11 already falls to 0 and switches the element off.
TEST_F(VousbControl, LevelsMapToTheMixerScale) {
    setUpWithoutPort();
    const ScaleCase cases[] = {{100, 9, 100}, {50, 4, 44}, {12, 1, 11}, {11, 0, 0},
                               {0, 0, 0},     {-5, 0, 0},  {250, 9, 100}};
    for (const auto& c : cases) {
        ASSERT_EQ(KV_VousbSetSpeakerLevel(c.level), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV_VousbSetMicLevel(c.level), PEM_ERROR_SUCCESS);
        EXPECT_EQ(mixer->master.level, c.mixerLevel) << "level " << c.level;
        EXPECT_EQ(mixer->capture.level, c.mixerLevel) << "level " << c.level;
        EXPECT_EQ(mixer->master.on, c.mixerLevel != 0) << "level " << c.level;
        // Fresh values in each round keep a getter that writes nothing from passing on the result
        // of the round before.
        s32 speaker = -1, mic = -1;
        ASSERT_EQ(KV_VousbGetSpeakerLevel(&speaker), PEM_ERROR_SUCCESS);
        ASSERT_EQ(KV_VousbGetMicLevel(&mic), PEM_ERROR_SUCCESS);
        EXPECT_EQ(speaker, c.readBack) << "level " << c.level;
        EXPECT_EQ(mic, c.readBack) << "level " << c.level;
    }
    EXPECT_EQ(KV_VousbGetSpeakerLevel(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KV_VousbGetMicLevel(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(VousbControl, RingingMutesTheMicrophoneUntilTheCallIsUp) {
    setUpWithoutPort();
    // The state is set directly, with levels other than the initial 6, so the 7 and 5 expected at
    // the end can only come from what the mixer held when the call began.
    mixer->capture = {7, true};
    mixer->master = {5, false};

    EXPECT_EQ(KV_VousbSetCallState(KV_VOUSB_CALL_DIALLING), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mixer->capture.level, 0);
    EXPECT_FALSE(mixer->capture.on);
    // The fake switches an element on only when a non-zero level is written, so the speaker has to
    // be given a level here; the check for 5 at the end shows that it was its own.
    EXPECT_TRUE(mixer->master.on) << "the speaker is switched on in every state";

    // A second ringing state must not replace the saved level by the muted 0.
    EXPECT_EQ(KV_VousbSetCallState(KV_VOUSB_CALL_INCOMING), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KV_VousbSetCallState(KV_VOUSB_CALL_CONNECTED), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mixer->capture.level, 7);
    EXPECT_TRUE(mixer->capture.on);
    EXPECT_EQ(mixer->master.level, 5);
}

// No ringing state came first, so there is no muted microphone to restore, and idle must not
// overwrite the 7. The speaker is at 0 here, and writing 0 leaves it switched off.
TEST_F(VousbControl, IdleBeforeAnyCallLeavesTheMicrophoneAlone) {
    setUpWithoutPort();
    mixer->capture = {7, true};
    mixer->master = {0, false};
    EXPECT_EQ(KV_VousbSetCallState(KV_VOUSB_CALL_IDLE), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mixer->capture.level, 7);
    EXPECT_TRUE(mixer->capture.on);
    EXPECT_FALSE(mixer->master.on) << "a speaker at level 0 stays off";
}

TEST_F(VousbControl, WithoutASoundCardTheMixerFailsQuietly) {
    auto alsa = vousb::makeAlsaMixer();
    // Two different values show that a failed read leaves both output arguments as they were.
    long master = 3, capture = 4;
    EXPECT_FALSE(alsa->setAudioValue(vousb::kMasterElement, 5));
    EXPECT_FALSE(alsa->getAudioValue(master, capture));
    EXPECT_EQ(master, 3);
    EXPECT_EQ(capture, 4);

    // Replaces the fixture's fake mixer; TearDown removes this one again.
    vousb::SetMixer(std::move(alsa));
    setUpWithoutPort();
    s32 level = -1;
    // From here on a mixer failure no longer shows in the results: setting a level and changing
    // the call state still succeed, and the getter reports success with level 0 instead of leaving
    // the -1.
    EXPECT_EQ(KV_VousbSetSpeakerLevel(50), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KV_VousbGetSpeakerLevel(&level), PEM_ERROR_SUCCESS);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(KV_VousbSetCallState(KV_VOUSB_CALL_DIALLING), PEM_ERROR_SUCCESS);
}

// A sound device that cannot be set up fails the set-up and leaves nothing
// open, whether it fails at the first stream, at the second, or while a
// stream is being configured.
// Regression: the failures were also written to the host program's
// standard error (by the SDK and by the sound library); they go to the log.
TEST_F(VousbControl, AFailedSoundDeviceUndoesTheSetUp) {
    for (const char* config : {"broken-default", "playback-broken", "format-refused"}) {
        useAlsaConfig(config);
        // Descriptors are counted before the captures start and again after both have ended,
        // because a running capture holds descriptors of its own and would upset the comparison.
        const int fds = vousbtest::openDescriptors();
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(KV_InitVousb(kMissingPort), PEM_ERROR_FALSE) << config;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << config;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << config;
        // Status 0 is what separates this failure from a missing port, which returns the same
        // PEM_ERROR_FALSE but leaves the status at 1.
        EXPECT_EQ(KV_GetVousbInitStatus(), 0) << config;
        EXPECT_EQ(vousbtest::openDescriptors(), fds) << config;
        EXPECT_EQ(KV_VousbStart(), PEM_ERROR_NOT_INITIALIZED) << config;
    }
    // With a working device the set-up goes through in the same process, so the three failures
    // left no state that blocks a later attempt. PEM_ERROR_FALSE now comes from the missing port
    // only.
    useAlsaConfig("file-default");
    EXPECT_EQ(KV_InitVousb(kMissingPort), PEM_ERROR_FALSE);
    EXPECT_EQ(KV_GetVousbInitStatus(), 1);
}

} // namespace
