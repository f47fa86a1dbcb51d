#ifndef PEM_VOICE_USB_H
#define PEM_VOICE_USB_H

/* Voice over USB (PemVousb.so): call audio between the modem's voice port and
 * the default sound device, speaker and microphone levels, mutes.
 *
 * Expected order: KV_GetVousbInitStatus, KV_InitVousb with the voice port's
 * name and, when it returns 0, KV_VousbStart; KV_VousbSetCallState on every
 * call state change; levels and mutes at any time; KV_UninitVousb at the end.
 * Results are PemErrorCode values (pem/PemErrors.h). */
#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

/* Call states passed to KV_VousbSetCallState. */
enum KvVousbCallState {
    KV_VOUSB_CALL_IDLE = 0,
    KV_VOUSB_CALL_DIALLING = 1,
    KV_VOUSB_CALL_INCOMING = 2,
    KV_VOUSB_CALL_CONNECTED = 3
};

PEM_BEGIN_C

/* Opens the sound streams and the voice port ("/dev/voicettyUSB0").
 * 0; 1 when a stream cannot be opened (nothing stays set up) or when the port
 * cannot be opened (the set-up still counts); 601 when already set up. */
PEM_EXPORT s32 KV_InitVousb(const char* voicePort);
/* Stops the audio threads, closes streams and port. 0, or 33 when not set up. */
PEM_EXPORT s32 KV_UninitVousb(void);
/* Starts the play and send threads. 0, 1 when a thread cannot start, 33. */
PEM_EXPORT s32 KV_VousbStart(void);
/* Stops the threads; streams and port stay open. 0, or 35 when not set up. */
PEM_EXPORT s32 KV_VousbTerminate(void);
/* Mutes the microphone mixer while dialling or ringing (states 1 and 2) and
 * restores it otherwise; switches the speaker mixer on. 0, or 33. */
PEM_EXPORT s32 KV_VousbSetCallState(s32 callState);
/* 1 when set up, else 0 (not a result code). */
PEM_EXPORT s32 KV_GetVousbInitStatus(void);
/* Levels 0-100 of the "Master" (speaker) and "Capture" (microphone) mixer
 * elements. 0 whatever the mixer did; 33 when not set up; 13 for a null
 * pointer. */
PEM_EXPORT s32 KV_VousbGetSpeakerLevel(s32* level);
PEM_EXPORT s32 KV_VousbSetSpeakerLevel(s32 level);
PEM_EXPORT s32 KV_VousbGetMicLevel(s32* level);
PEM_EXPORT s32 KV_VousbSetMicLevel(s32 level);
/* The low byte of flag, not 0, mutes: the speaker leaves the port unread,
 * the microphone sends nothing. 0, or 33. */
PEM_EXPORT s32 KV_VousbSetSpeakerMute(s32 flag);
PEM_EXPORT s32 KV_VousbSetMicMute(s32 flag);
/* No work on this platform; 0. */
PEM_EXPORT s32 KV_VousbLoadMicSpeakerVolumeDll(void);
PEM_EXPORT s32 KV_VousbFreeMicSpeakerVolumeDll(void);

PEM_END_C

#endif
