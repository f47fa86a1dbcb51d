#ifndef PEM_SIM_TOOLKIT_H
#define PEM_SIM_TOOLKIT_H

/* The SIM toolkit (PemSdk.so, PemVousb.so): one callback names each
 * proactive command or menu as it arrives (KvCatEventId); the client reads
 * the record behind it with KV_GetCATEventResult, giving the record's exact
 * size, and answers with a menu choice, back or a terminal response. Texts
 * are in the toolkit's hex coding (the codec library's toolkit functions
 * decode and encode them).
 *
 * Results are PemErrorCode values: 3 not attached, 9 SIM not ready, 13 a
 * wrong id, size or record, 1 the modem refused. */
#include "pem/PemErrors.h"
#include "pem/PemToolkit.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

enum KvCatEventId {
    KV_CAT_DISPLAY_TEXT = 16, /* _AT_STK_TEXT_PARA_T */
    KV_CAT_NOTICE_TEXT = 17,  /* _AT_STK_TEXT_PARA_T */
    KV_CAT_GET_INKEY = 18,    /* _AT_STK_TEXT_PARA_T */
    KV_CAT_GET_INPUT = 19,    /* _AT_STK_INPUT_PARA_T */
    KV_CAT_MAIN_MENU = 20,    /* _AT_STK_MENU_LIST_PARA_T (Icera: _AT_STK_ICERA_MENU_T) */
    KV_CAT_SUB_MENU = 21,     /* _AT_STK_MENU_LIST_PARA_T */
    KV_CAT_SESSION_END = 22   /* no record */
};

/* KV_CATSendMenuCommand menu types. */
enum KvCatMenuType { KV_CAT_MENU_MAIN = 1, KV_CAT_MENU_SUB = 2 };

typedef void (*KV_CATEventCallback)(u32 eventID);

PEM_EXPORT s32 KV_SetCATEventCallback(KV_CATEventCallback pCallback);
PEM_EXPORT s32 KV_GetCATEventResult(s32 eventID, s32 eventLen, void* pData);
PEM_EXPORT s32 KV_CATGetMainMenu(void);
PEM_EXPORT s32 KV_CATSendMenuCommand(s32 menuType, s32 menuID);
PEM_EXPORT s32 KV_CATSendMenuBackCommand(s32 menuID);
PEM_EXPORT s32 KV_CATSendTerminalResponse(s32 refID, s32 dataLen, const void* pData);

PEM_END_C

#endif
