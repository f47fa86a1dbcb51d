/*
 * Brings the voice path up and down and forwards level and mute requests to the mixer and thread
 * code. Set-up opens both sound streams, then the voice port, and raises the set-up flag that the
 * start, stop, level, mute and call-state calls test before acting. Set-up, close, start and stop
 * share one mutex; the others only read the flag and do not wait for it.
 */
#include "VousbManager/VousbInterface.h"

#include "Public/KV_LOG.h"
#include "VousbManager/aplay.h"
#include "VousbManager/comm.h"
#include "VousbManager/soundthread.h"
#include "VousbManager/voicecontrol.h"
#include "pem/PemErrors.h"

#include <mutex>

namespace {

constexpr const char* kSoundDevice = "default";

// Set-up, close, start and stop run one at a time, whichever thread calls.
std::mutex lifecycleMutex;

using pem::log::Trace;

// The threads are joined first because they use the streams and the port without a lock; closing
// those earlier would take the handles away during a read or write.
void stopAndClose() {
    vousb::SendRecord_StopSendProc();
    vousb::closeAudioDevice();
    vousb::CloseDevice();
}

} // namespace

s32 KVS_InitVousb(const char* voicePort) {
    const Trace trace("KVS_InitVousb");
    const std::lock_guard lock(lifecycleMutex);
    if (vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_INITIALIZED);
    vousb::Set_Init(false);
    // Capture has to be opened first, since playback asks for the timing capture was granted. If
    // capture fails, playback is not tried.
    if (vousb::getAudioGrab(kSoundDevice) != 1 || vousb::getAudioPlay(kSoundDevice) != 1) {
        vousb::closeAudioDevice(); // a capture stream opened before the playback refusal
        return trace.result(PEM_ERROR_FALSE);
    }
    const bool portOpened = vousb::OpenDevice(voicePort) == 1;
    // The flag goes up even when the port did not open: the caller gets PEM_ERROR_FALSE, the
    // streams stay open, and another set-up answers PEM_ERROR_INITIALIZED until KVS_UninitVousb
    // has run.
    vousb::Set_Init(true);
    return trace.result(portOpened ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

s32 KVS_UninitVousb(void) {
    const Trace trace("KVS_UninitVousb");
    const std::lock_guard lock(lifecycleMutex);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    stopAndClose();
    vousb::Set_Init(false);
    return trace.result(PEM_ERROR_SUCCESS);
}

s32 KVS_VousbStart(void) {
    const Trace trace("KVS_VousbStart");
    const std::lock_guard lock(lifecycleMutex);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    return trace.result(vousb::SendRecord_StartSendProc() == 1 ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

// Ends the threads only. The streams, the port and the set-up flag stay as they are, so
// KVS_VousbStart can start the threads again.
s32 KVS_VousbTerminate(void) {
    const Trace trace("KVS_VousbTerminate");
    const std::lock_guard lock(lifecycleMutex);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_STARTED);
    vousb::SendRecord_StopSendProc();
    return trace.result(PEM_ERROR_SUCCESS);
}

s32 KVS_VousbSetCallState(s32 callState) {
    const Trace trace("KVS_VousbSetCallState");
    trace.in("callState", callState);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    // States 1 and 2 mute the microphone's mixer element; any other value restores it. This is
    // separate from the flag KVS_VousbSetMicMute sets for the send thread, so neither undoes the
    // other.
    const bool ringing = callState == 1 || callState == 2;
    vousb::SoundMainSetMicMuted(ringing ? 1 : 0);
    vousb::SoundMainSetEarphoneMuted(0);
    return trace.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetVousbInitStatus(void) { return vousb::SoundMain_GetIsInited() ? 1 : 0; }

namespace {

// The set-up check comes before the null check, so a null level before set-up answers
// PEM_ERROR_NOT_INITIALIZED.
s32 getLevel(const char* name, s32* level, int (*read)()) {
    const Trace trace(name);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    if (!level) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *level = read();
    trace.out("level", *level);
    return trace.result(PEM_ERROR_SUCCESS);
}

s32 setLevel(const char* name, s32 level, void (*write)(int)) {
    const Trace trace(name);
    trace.in("level", level);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    write(level);
    return trace.result(PEM_ERROR_SUCCESS);
}

s32 setMute(const char* name, s32 flag, void (*apply)(bool)) {
    const Trace trace(name);
    trace.in("flag", flag);
    if (!vousb::SoundMain_GetIsInited()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    // Only the low byte counts: 1 and 255 mute, while 256 has a zero low byte and unmutes.
    apply((flag & 0xFF) != 0);
    return trace.result(PEM_ERROR_SUCCESS);
}

} // namespace

s32 KVS_VousbGetSpeakerLevel(s32* level) {
    return getLevel("KVS_VousbGetSpeakerLevel", level, vousb::SoundMainGetSpeakerLevel);
}
s32 KVS_VousbSetSpeakerLevel(s32 level) {
    return setLevel("KVS_VousbSetSpeakerLevel", level, vousb::SoundMainSetSpeakerLevel);
}
s32 KVS_VousbGetMicLevel(s32* level) {
    return getLevel("KVS_VousbGetMicLevel", level, vousb::SoundMainGetMicLevel);
}
s32 KVS_VousbSetMicLevel(s32 level) {
    return setLevel("KVS_VousbSetMicLevel", level, vousb::SoundMainSetMicLevel);
}
s32 KVS_VousbSetSpeakerMute(s32 flag) {
    return setMute("KVS_VousbSetSpeakerMute", flag, vousb::SoundMain_SetEarphoneMuted);
}
s32 KVS_VousbSetMicMute(s32 flag) {
    return setMute("KVS_VousbSetMicMute", flag, vousb::SoundMain_SetMicMuted);
}

// Needs no set-up: neither this call nor its Free counterpart tests the flag.
s32 KVS_VousbLoadMicSpeakerVolumeDll(void) {
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, KVLOG_LEVEL_FUNCTION, "FUN:KVS_VousbLoadMicSpeakerVolumeDll",
                        PEM_ERROR_SUCCESS);
}
s32 KVS_VousbFreeMicSpeakerVolumeDll(void) {
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, KVLOG_LEVEL_FUNCTION, "FUN:KVS_VousbFreeMicSpeakerVolumeDll",
                        PEM_ERROR_SUCCESS);
}
