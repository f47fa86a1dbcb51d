#pragma once
// The voice-over-USB services behind the KV_Vousb exports: set-up and close
// of the audio path, its threads, the call-state mixer rule, levels, mutes.
// Each writes its interface trace ("FUN:KVS_...", then the result line).
#include "pem/PemTypes.h"

PEM_BEGIN_C
s32 KVS_InitVousb(const char* voicePort);
s32 KVS_UninitVousb(void);
s32 KVS_VousbStart(void);
s32 KVS_VousbTerminate(void);
s32 KVS_VousbSetCallState(s32 callState);
s32 KVS_GetVousbInitStatus(void);
s32 KVS_VousbGetSpeakerLevel(s32* level);
s32 KVS_VousbSetSpeakerLevel(s32 level);
s32 KVS_VousbGetMicLevel(s32* level);
s32 KVS_VousbSetMicLevel(s32 level);
s32 KVS_VousbSetSpeakerMute(s32 flag);
s32 KVS_VousbSetMicMute(s32 flag);
s32 KVS_VousbLoadMicSpeakerVolumeDll(void);
s32 KVS_VousbFreeMicSpeakerVolumeDll(void);
PEM_END_C
