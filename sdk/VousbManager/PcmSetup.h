#pragma once
// Negotiation of one ALSA PCM stream: hardware parameters (interleaved
// S16_LE mono at the requested rate, ring buffer and period), then software
// parameters (start, stop and wake-up thresholds).
#include <alsa/asoundlib.h>

namespace vousb {

struct PcmFormat {
    snd_pcm_format_t format = SND_PCM_FORMAT_S16_LE;
    unsigned channels = 1;
    unsigned rate = 8000;
};

// Requests shared by the streams of one process. A zero time falls back to
// the matching frame count; a zero count and time pick defaults. The
// negotiation writes the granted times back, so a later stream asks for what
// the first one got.
struct PcmTiming {
    unsigned buffer_time = 0; // microseconds
    unsigned period_time = 0;
    snd_pcm_uframes_t buffer_frames = 0;
    snd_pcm_uframes_t period_frames = 0;
    int start_delay = 1; // microseconds before the stream starts
};

// Names that prefix the error lines ("aplay: set_play_params:<n>: ...").
struct PcmLabel {
    const char* command; // "arecord" or "aplay"
    const char* step;    // "set_params" or "set_play_params"
    const char* pcmName; // "default"
};

// Configures the stream. On failure one line goes to standard error and
// false comes back; the stream is left for the caller to close.
bool configurePcm(snd_pcm_t* pcm, PcmFormat& format, PcmTiming& timing, const PcmLabel& label);

// Sends the ALSA library's own error messages to the SDK log instead of the
// host program's standard error. Idempotent.
void routeAlsaMessagesToLog();

// "<command>: <step>:<number>: <text>" on standard error, ending with a
// newline.
void reportPcmError(const char* command, const char* step, int number, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

} // namespace vousb
