#pragma once
// The server's indication producers and their registration with the SDK.
#include "pem/PemTypes.h"

namespace pem::mc {

void ServerUSSDCallBack(u32 enableResponse, u32 dataLen, char* pData, u32 dcs);
void ServerCATEventCallback(u32 eventID);
void ServerCallStateCallBack(u32 state);
void ServerCallEventCallBack(u32 event);
void ServerNewSmsCallBack(u32 storage, u32 type, u32 index);
void ServerSessionStateCallback(u32 state, u32 reason);
void ServerGpsDataChangeCallBack(s32 a, s32 b, s32 c, s32 d, s32 e, s32 f, s32 g);
void ServerGpsErrorCallBack(s32 error);
void ServerGpsEventCallBack(s32 event);
void ServerGpsMeasureCallBack(s32 eph, s32 alm, s32 count, s32* prn, s32* cno);

// Registers every producer with the service layer (a later registration by
// anyone else replaces it, as for every SDK callback).
void InitServerCallback();

} // namespace pem::mc
