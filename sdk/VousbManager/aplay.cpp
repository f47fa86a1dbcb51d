/*
 * Opens, feeds and closes one capture and one playback ALSA stream, held in two file-level
 * handles. Both are opened through openStream, which yields an empty handle on failure; reads and
 * writes on an empty handle do nothing. The handles and the shared timing have no lock, so opening
 * and closing must not overlap with a running audio thread.
 */
#include "VousbManager/aplay.h"

#include "VousbManager/PcmSetup.h"
#include "VousbManager/VoiceFormat.h"

#include <chrono>
#include <memory>
#include <thread>

namespace vousb {
namespace {

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

PcmHandle handle;  // capture
PcmHandle handle1; // playback

// Granted by the first negotiation and asked for by every later one.
PcmTiming timing;

constexpr auto kOverrunPause = std::chrono::milliseconds(20);
constexpr int kPlayAttempts = 4;

PcmHandle openStream(const char* pcmName, snd_pcm_stream_t stream, int mode, const PcmLabel& label) {
    routeAlsaMessagesToLog();
    snd_pcm_t* raw = nullptr;
    if (const int err = snd_pcm_open(&raw, pcmName, stream, mode); err < 0) {
        reportPcmError(label.command, label.step, __LINE__, "audio open error: %s", snd_strerror(err));
        return nullptr;
    }
    // From here the handle owns the stream, so each early return below also closes it.
    PcmHandle pcm(raw);
    snd_pcm_info_t* info;
    snd_pcm_info_alloca(&info);
    if (const int err = snd_pcm_info(pcm.get(), info); err < 0) {
        reportPcmError(label.command, label.step, __LINE__, "info error: %s", snd_strerror(err));
        return nullptr;
    }
    PcmFormat format{SND_PCM_FORMAT_S16_LE, kChannels, kSampleRate};
    const PcmLabel setup{label.command, stream == SND_PCM_STREAM_CAPTURE ? "set_params" : "set_play_params",
                         pcmName};
    if (!configurePcm(pcm.get(), format, timing, setup)) return nullptr;
    return pcm;
}

void drainAndClose(PcmHandle& pcm) {
    if (!pcm) return;
    snd_pcm_drain(pcm.get());
    pcm.reset();
}

} // namespace

int getAudioGrab(const char* pcmName) {
    // Closes the old stream before opening the new one; assignment alone would keep the device
    // held during the open.
    handle.reset();
    handle = openStream(pcmName, SND_PCM_STREAM_CAPTURE, 0, {"arecord", "getAudioGrab", pcmName});
    return handle ? 1 : -1;
}

int getAudioPlay(const char* pcmName) {
    handle1.reset();
    handle1 = openStream(pcmName, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK, {"aplay", "getAudioPlay", pcmName});
    return handle1 ? 1 : -1;
}

void closeAudioDevice() {
    if (!handle && !handle1) return;
    drainAndClose(handle);
    drainAndClose(handle1);
    snd_config_update_free_global();
}

int audioGrab(void* buffer, int bytes) {
    // Without a stream the buffer is left untouched and bytes is still returned, so a caller that
    // zeroed it gets silence.
    if (!handle || bytes < 2) return bytes;
    // A mono 16-bit frame is two bytes, so 320 bytes ask for 160 frames.
    const auto frames = static_cast<snd_pcm_uframes_t>(bytes / 2);
    if (snd_pcm_readi(handle.get(), buffer, frames) < 0) {
        snd_pcm_prepare(handle.get());
        std::this_thread::sleep_for(kOverrunPause);
        snd_pcm_readi(handle.get(), buffer, frames);
    }
    return bytes;
}

int audioPlay(const void* buffer, int bytes) {
    if (!handle1 || bytes < 2) return 0;
    const auto frames = static_cast<snd_pcm_uframes_t>(bytes / 2);
    for (int attempt = 0; attempt < kPlayAttempts; ++attempt) {
        const snd_pcm_sframes_t written = snd_pcm_writei(handle1.get(), buffer, frames);
        // A partial write ends the loop: if 500 of 800 frames are taken, the result is 1000 and
        // the rest is not offered again here.
        if (written >= 0) return static_cast<int>(written * 2);
        snd_pcm_prepare(handle1.get());
    }
    return 0;
}

} // namespace vousb
