#pragma once
// The two ALSA streams of the voice path: capture (microphone, blocking) and
// playback (speaker, non-blocking), both S16_LE mono at 8000 Hz. One pair per
// process; the set-up runs while no audio thread does.
namespace vousb {

// Opens and configures the capture stream on the named PCM. 1, or -1 after a
// line on standard error (nothing stays open).
int getAudioGrab(const char* pcmName);
// The same for the playback stream; it asks for the buffer and period times
// the capture stream was granted.
int getAudioPlay(const char* pcmName);
// Drains and closes whichever stream is open and frees ALSA's configuration
// cache.
void closeAudioDevice();

// Captures bytes / 2 samples into buffer. An over-run re-prepares the stream
// and reads once more; whatever is not read stays as the caller left it.
// Returns bytes.
int audioGrab(void* buffer, int bytes);
// Plays bytes / 2 samples (an odd last byte is dropped). An under-run or a
// full buffer re-prepares the stream and writes again, a few times at most.
// Returns 2 x the samples taken (0 when none were).
int audioPlay(const void* buffer, int bytes);

} // namespace vousb
