#pragma once
// The SIM toolkit service: the client's one callback for the toolkit's
// events, the records behind them, and the menu choices, back commands and
// terminal responses sent to the modem, in both command families.
#include "pem/PemSimToolkit.h"

PEM_BEGIN_C

int KVS_SetCATEventCallback(KV_CATEventCallback pCallback);
int KVS_GetCATEventResult(s32 eventID, s32 eventLen, void* pData);
int KVS_CATGetMainMenu(void);
int KVS_CATSendMenuCommand(s32 menuType, s32 menuID);
int KVS_CATSendMenuBackCommand(s32 menuID);
int KVS_CATSendTerminalResponse(s32 refID, s32 dataLen, const void* pData);

PEM_END_C
