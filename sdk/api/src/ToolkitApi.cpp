// Exported SIM toolkit family: each function hands its arguments to the
// service function of the same operation.
#include "pem/PemSimToolkit.h"
#include "services/CAT_Service.h"

s32 KV_SetCATEventCallback(KV_CATEventCallback pCallback) { return KVS_SetCATEventCallback(pCallback); }
s32 KV_GetCATEventResult(s32 eventID, s32 eventLen, void* pData) { return KVS_GetCATEventResult(eventID, eventLen, pData); }
s32 KV_CATGetMainMenu(void) { return KVS_CATGetMainMenu(); }
s32 KV_CATSendMenuCommand(s32 menuType, s32 menuID) { return KVS_CATSendMenuCommand(menuType, menuID); }
s32 KV_CATSendMenuBackCommand(s32 menuID) { return KVS_CATSendMenuBackCommand(menuID); }
s32 KV_CATSendTerminalResponse(s32 refID, s32 dataLen, const void* pData)
{
    return KVS_CATSendTerminalResponse(refID, dataLen, pData);
}
