/*
 * Runs the two audio threads: one moves captured frames to the voice port, the other gathers port
 * bytes and plays them once enough is held. They share no audio data, only atomic settings, and
 * each sleeps on its own stop signal so that a stop request cuts its pause short. Starting and
 * stopping touch the thread objects without a lock, so callers must run them one at a time.
 */
#include "VousbManager/soundthread.h"

#include "Public/KV_LOG.h"
#include "VousbManager/PlayBuffer.h"
#include "VousbManager/SoundCode.h"
#include "VousbManager/StopSignal.h"
#include "VousbManager/VoiceFormat.h"
#include "VousbManager/aplay.h"
#include "VousbManager/comm.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>

namespace vousb {
namespace {

std::atomic<bool> g_SoundMain_bIsInited{false};
std::atomic<bool> g_SoundMain_bIsEarphoneMuted{false};
std::atomic<bool> g_SoundMain_bIsMicMuted{false};

std::atomic<std::chrono::microseconds::rep> g_frameUs{20000};
std::atomic<std::chrono::microseconds::rep> g_turnUs{1000};

StopSignal gb_playthread_exit;
StopSignal gb_sendthread_exit;
std::thread playthread;
std::thread sendthread;

std::chrono::microseconds framePause() { return std::chrono::microseconds(g_frameUs.load()); }
std::chrono::microseconds turnPause() { return std::chrono::microseconds(g_turnUs.load()); }

// Captures one 20 ms frame and writes it to the port in the port's coding.
void sendExportData() {
    // Zero-filled, so samples the capture does not deliver go out as silence.
    std::array<std::int16_t, kFrameSamples> pcm{};
    audioGrab(pcm.data(), static_cast<int>(kPcmFrameBytes));
    if (configuredPortCoding() == PortCoding::MuLaw) {
        std::array<std::uint8_t, kFrameSamples> mulaw{};
        PCMData2MulawData(pcm.data(), pcm.size(), mulaw.data());
        WriteDataToDevice(mulaw.data(), static_cast<int>(mulaw.size()));
    } else {
        WriteDataToDevice(pcm.data(), static_cast<int>(kPcmFrameBytes));
    }
}

// One frame per frame period. The pause counts from the previous frame's
// due time, so the time a blocking capture waited is not added on top of it:
// the loop keeps pace with the microphone and catches up after a stall (a
// stall of more than kMaxCatchUp frames is not caught up).
void sendThread() {
    constexpr int kMaxCatchUp = 10;
    auto due = std::chrono::steady_clock::now();
    do {
        // A muted turn still advances due below, so unmuting does not set off a burst of late
        // frames.
        if (!g_SoundMain_bIsMicMuted) sendExportData();
        due += framePause();
        const auto now = std::chrono::steady_clock::now();
        // At 20 ms per frame the limit is 200 ms: a loop 100 ms behind runs without sleeping until
        // it has caught up, while one 300 ms behind starts afresh from now.
        if (due < now - kMaxCatchUp * framePause()) due = now;
    } while (!gb_sendthread_exit.sleepUntil(due));
}

void playThread() {
    std::array<std::uint8_t, kPortReadBytes> in{};
    // At most 320 bytes are discarded here, as the next read reuses the array before anything is
    // added to held.
    ReadDataFromDevice(in.data(), static_cast<int>(in.size())); // what waited before the call
    PlayBuffer held(configuredPortCoding());

    while (!gb_playthread_exit.requested()) {
        if (g_SoundMain_bIsEarphoneMuted) {
            gb_playthread_exit.sleepFor(framePause());
            continue;
        }
        // Asks for no more than the buffer can take, because add() drops the excess.
        const int want = static_cast<int>(std::min(in.size(), held.room()));
        const int n = ReadDataFromDevice(in.data(), want);
        // A stop during this pause leaves the bytes just read, and whatever was held, unplayed.
        if (gb_playthread_exit.sleepFor(framePause())) break;
        if (n <= 0) continue;
        held.add(in.data(), static_cast<std::size_t>(n));
        // In mu-law mode ten reads of 160 bytes hold 1600 samples, which is not yet due; the
        // eleventh makes 1760 and plays 3520 bytes.
        if (held.due()) {
            audioPlay(held.pcm(), static_cast<int>(held.pcmBytes()));
            held.clear();
        }
        gb_playthread_exit.sleepFor(turnPause());
    }
}

void join(std::thread& t) {
    // False for a thread never started or already joined, so stopping twice does no harm.
    if (t.joinable()) t.join();
}

} // namespace

bool SoundMain_GetIsInited() { return g_SoundMain_bIsInited; }
void Set_Init(bool inited) { g_SoundMain_bIsInited = inited; }

void SoundMain_SetEarphoneMuted(bool muted) {
    g_SoundMain_bIsEarphoneMuted = muted;
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_INFO, "SoundMain_SetEarphoneMuted %d", muted ? 1 : 0);
}

void SoundMain_SetMicMuted(bool muted) {
    g_SoundMain_bIsMicMuted = muted;
    KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_INFO, "SoundMain_SetMicMuted %d", muted ? 1 : 0);
}

int SendRecord_StartSendProc() {
    try {
        if (!playthread.joinable()) {
            // The signal stays set after a stop; without this reset the new thread would leave at
            // its first check.
            gb_playthread_exit.reset();
            playthread = std::thread(playThread);
        }
        if (!sendthread.joinable()) {
            gb_sendthread_exit.reset();
            sendthread = std::thread(sendThread);
        }
    } catch (const std::system_error&) {
        return 0;
    }
    return 1;
}

int SendRecord_StopSendProc() {
    // Both requests go out before either join, so the threads wind down side by side.
    gb_playthread_exit.request();
    gb_sendthread_exit.request();
    join(playthread);
    join(sendthread);
    return 1;
}

void SetThreadTiming(const ThreadTiming& timing) {
    g_frameUs = timing.frame.count();
    g_turnUs = timing.turn.count();
}

} // namespace vousb
