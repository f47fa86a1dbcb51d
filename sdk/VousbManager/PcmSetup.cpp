/*
 * Configures an opened ALSA stream in two stages and turns failures into log lines. The hardware
 * stage settles format, rate, period and buffer with the device and installs them; the software
 * stage then derives its thresholds from the sizes that were granted, so it cannot run first.
 * Granted rate and times are written back into the caller's structures. A failing step logs one
 * line with its source line number and ends the negotiation with false.
 */
#include "VousbManager/PcmSetup.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Public/KV_LOG.h"

namespace vousb {
namespace {

// Has the signature ALSA asks of an error handler. A nonzero err adds its description after a
// colon; with 0 the last two strings are empty.
void alsaMessage(const char* file, int line, const char* function, int err, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // Expanded here because the arguments arrive as a va_list; text beyond 511 characters is cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "ALSA %s:%d (%s) %s%s%s", file ? file : "", line,
                    function ? function : "", text, err ? ": " : "", err ? snd_strerror(err) : "");
}

} // namespace

void routeAlsaMessagesToLog()
{
    // The handler is global to the ALSA library, so it is set once however many threads or streams
    // come through here.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(alsaMessage); });
}

void reportPcmError(const char* command, const char* step, int number, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::size_t n = std::strlen(text);
    // Drops one trailing newline, so messages written with or without it look alike in the log.
    // The n > 0 test keeps an empty text from being indexed at -1.
    if (n > 0 && text[n - 1] == '\n') text[--n] = '\0';
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_ERROR, "%s: %s:%d: %s", command, step, number, text);
}

namespace {

// Expects a variable named label in scope and leaves the enclosing function. The do-while makes it
// a single statement, so it can follow an if without braces, and __LINE__ names the line of the
// failing step.
#define PCM_FAIL(...)                                                  \
    do {                                                               \
        reportPcmError(label.command, label.step, __LINE__, __VA_ARGS__); \
        return false;                                                  \
    } while (0)

bool setHardware(snd_pcm_t* pcm, PcmFormat& format, PcmTiming& timing, const PcmLabel& label,
                 snd_pcm_uframes_t& periodSize, snd_pcm_uframes_t& bufferSize) {
    snd_pcm_hw_params_t* hw;
    // Taken from the stack, so no return path has to free it.
    snd_pcm_hw_params_alloca(&hw);
    // Starts from every configuration the device offers; each call below narrows that set, so an
    // earlier choice limits the later ones.
    if (snd_pcm_hw_params_any(pcm, hw) < 0)
        PCM_FAIL("Broken configuration for this PCM: no configurations available");
    if (snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0)
        PCM_FAIL("Access type not available");
    if (snd_pcm_hw_params_set_format(pcm, hw, format.format) < 0)
        PCM_FAIL("Sample format non available");
    if (snd_pcm_hw_params_set_channels(pcm, hw, format.channels) < 0)
        PCM_FAIL("Channels count non available");

    // Saved because the next call overwrites format.rate with the granted rate.
    const unsigned requested = format.rate;
    if (snd_pcm_hw_params_set_rate_near(pcm, hw, &format.rate, nullptr) < 0)
        PCM_FAIL("Rate %uHz not available", requested);
    // Warns when the rate is off by about 5 percent, but carries on with it. For 8000 Hz, a
    // granted 7600 warns (7600 * 1.05 = 7980) and 8400 does not (8400 * 0.95 = 7980).
    if (format.rate * 1.05 < requested || format.rate * 0.95 > requested) {
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_WARNING,
                        "Warning: rate is not accurate (requested = %iHz, got = %iHz)", static_cast<int>(requested),
                        static_cast<int>(format.rate));
        KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_WARNING, "please, try the plug plugin (-Dplug:%s)",
                        label.pcmName);
    }

    // With no request at all, takes the largest buffer the device allows, up to half a second.
    if (timing.buffer_time == 0 && timing.buffer_frames == 0) {
        if (snd_pcm_hw_params_get_buffer_time_max(hw, &timing.buffer_time, nullptr) < 0)
            PCM_FAIL("Unable to read the largest buffer time");
        if (timing.buffer_time > 500000) timing.buffer_time = 500000;
    }
    // Defaults to four periods per buffer: 500000 microseconds gives a period of 125000, which is
    // 1000 frames at 8000 Hz. If only buffer_frames was set, the quarter is taken in frames.
    if (timing.period_time == 0 && timing.period_frames == 0) {
        if (timing.buffer_time > 0)
            timing.period_time = timing.buffer_time / 4;
        else
            timing.period_frames = timing.buffer_frames / 4;
    }
    // A time wins over a frame count. The call replaces the request with the nearest value the
    // device grants, and the buffer is then fitted around that period.
    const int periodResult =
        timing.period_time != 0
            ? snd_pcm_hw_params_set_period_time_near(pcm, hw, &timing.period_time, nullptr)
            : snd_pcm_hw_params_set_period_size_near(pcm, hw, &timing.period_frames, nullptr);
    if (periodResult < 0) PCM_FAIL("Period not available");
    const int bufferResult =
        timing.buffer_time != 0
            ? snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &timing.buffer_time, nullptr)
            : snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &timing.buffer_frames);
    if (bufferResult < 0) PCM_FAIL("Buffer not available");

    // Up to here only the parameter set was changed; this applies it to the device.
    if (const int err = snd_pcm_hw_params(pcm, hw); err < 0)
        PCM_FAIL("Unable to install hw params: %s", snd_strerror(err));
    // Read back in frames, the unit the software stage needs, whichever unit was requested.
    snd_pcm_hw_params_get_period_size(hw, &periodSize, nullptr);
    snd_pcm_hw_params_get_buffer_size(hw, &bufferSize);
    // A ring of a single period leaves no second period to work on while the device uses the
    // first.
    if (periodSize == bufferSize)
        PCM_FAIL("Can't use period equal to buffer size (%lu == %lu)", periodSize, bufferSize);
    return true;
}

// The transfer alignment and sleep minimum are obsolete in current ALSA (the
// calls remain and answer neutral values); they are kept for older libraries.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool setSoftware(snd_pcm_t* pcm, const PcmFormat& format, const PcmTiming& timing,
                 const PcmLabel& label, snd_pcm_uframes_t periodSize, snd_pcm_uframes_t bufferSize) {
    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    // Loads the current values, so settings not touched below keep them.
    if (snd_pcm_sw_params_current(pcm, sw) < 0) PCM_FAIL("unable to read sw params:");
    snd_pcm_uframes_t xferAlign = 0;
    if (snd_pcm_sw_params_get_xfer_align(sw, &xferAlign) < 0) PCM_FAIL("Unable to obtain xfer align\n");

    // Upper limit for the start threshold: one period when no alignment is reported, otherwise the
    // buffer rounded down to a multiple of it.
    const snd_pcm_uframes_t n = xferAlign != 0 ? bufferSize / xferAlign * xferAlign : periodSize;
    // Turns the delay into frames. The default of 1 microsecond at 8000 Hz gives 0.008, cut to 0
    // and raised to 1, so playback starts with the first frame; 250000 gives 2000, lowered to n if
    // that is smaller.
    auto startThreshold = static_cast<snd_pcm_uframes_t>(
        static_cast<double>(format.rate) * timing.start_delay / 1000000);
    if (startThreshold < 1) startThreshold = 1;
    if (startThreshold > n) startThreshold = n;

    // The caller is woken when a full period can be transferred. A stop threshold equal to the
    // buffer halts the stream on an underrun or overrun.
    if (snd_pcm_sw_params_set_sleep_min(pcm, sw, 0) < 0 ||
        snd_pcm_sw_params_set_avail_min(pcm, sw, periodSize) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm, sw, startThreshold) < 0 ||
        snd_pcm_sw_params_set_stop_threshold(pcm, sw, bufferSize) < 0 ||
        snd_pcm_sw_params_set_xfer_align(pcm, sw, xferAlign) < 0)
        PCM_FAIL("unable to set sw params:");
    if (const int err = snd_pcm_sw_params(pcm, sw); err < 0)
        PCM_FAIL("unable to install sw params: %s", snd_strerror(err));
    return true;
}

#pragma GCC diagnostic pop
#undef PCM_FAIL

} // namespace

bool configurePcm(snd_pcm_t* pcm, PcmFormat& format, PcmTiming& timing, const PcmLabel& label) {
    snd_pcm_uframes_t periodSize = 0;
    snd_pcm_uframes_t bufferSize = 0;
    // The && keeps the software stage from running on a stream whose hardware setup failed.
    return setHardware(pcm, format, timing, label, periodSize, bufferSize) &&
           setSoftware(pcm, format, timing, label, periodSize, bufferSize);
}

} // namespace vousb
