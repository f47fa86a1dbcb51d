// The exported KV_Vousb functions; each forwards to its service unchanged.
#include "VousbManager/VousbInterface.h"
#include "pem/PemVoiceUsb.h"

// The string's address is handed on without a check or a copy here, so KVS_InitVousb alone sets
// the rules for it.
s32 KV_InitVousb(const char* voicePort) { return KVS_InitVousb(voicePort); }
s32 KV_UninitVousb(void) { return KVS_UninitVousb(); }
s32 KV_VousbStart(void) { return KVS_VousbStart(); }
s32 KV_VousbTerminate(void) { return KVS_VousbTerminate(); }
s32 KV_VousbSetCallState(s32 callState) { return KVS_VousbSetCallState(callState); }
s32 KV_GetVousbInitStatus(void) { return KVS_GetVousbInitStatus(); }
// The pointer goes through untested, and the returned status is the service's own.
s32 KV_VousbGetSpeakerLevel(s32* level) { return KVS_VousbGetSpeakerLevel(level); }
s32 KV_VousbSetSpeakerLevel(s32 level) { return KVS_VousbSetSpeakerLevel(level); }
s32 KV_VousbGetMicLevel(s32* level) { return KVS_VousbGetMicLevel(level); }
s32 KV_VousbSetMicLevel(s32 level) { return KVS_VousbSetMicLevel(level); }
// The flag is not reduced to 0 or 1 on the way; the service sees the caller's exact value.
s32 KV_VousbSetSpeakerMute(s32 flag) { return KVS_VousbSetSpeakerMute(flag); }
s32 KV_VousbSetMicMute(s32 flag) { return KVS_VousbSetMicMute(flag); }
s32 KV_VousbLoadMicSpeakerVolumeDll(void) { return KVS_VousbLoadMicSpeakerVolumeDll(); }
s32 KV_VousbFreeMicSpeakerVolumeDll(void) { return KVS_VousbFreeMicSpeakerVolumeDll(); }
