#pragma once
// The SIM toolkit records shared by the toolkit notice handlers and the
// toolkit executors, and the readers that fill them from a finished
// transaction or a notice. The toolkit service copies the records out after
// the event or executor that filled them.
#include "at/AtRecords.h"
#include "pem/PemToolkit.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Proactive command types of the star-command family.
enum AtStkIceraType {
    AT_STK_ICERA_DISPLAY_TEXT = 21,
    AT_STK_ICERA_GET_INPUT = 23,
    AT_STK_ICERA_SELECT_ITEM = 24,
    AT_STK_ICERA_SET_UP_MENU = 25
};

extern _AT_STK_TEXT_PARA_T g_DisplayText_para;
extern _AT_STK_TEXT_PARA_T g_DisplayTextZSMSR_para;
extern _AT_STK_TEXT_PARA_T g_GetInputKey_para;
extern _AT_STK_INPUT_PARA_T g_GetInput_para;
extern _AT_STK_MENU_LIST_PARA_T g_MainMenu_para;
extern _AT_STK_MENU_LIST_PARA_T g_SubMenu_para;
extern _AT_STK_ICERA_MENU_T g_tstmenu_rsp;

// A menu joined as "<count>,\"<title>\";<id>,\"<text>\";...": the header and
// at most 20 item lines. itemCount is the header's count, at most 20. Texts
// longer than their field are cut. 1 for a NULL argument, else 0.
int GetStkMenu(_AT_STK_MENU_LIST_PARA_T* menu, const AT_RES_T* response);
// The star-command main menu: header "<h1>,<h2>,<h3>,<h4>,\"<title>\",<h6>,<h7>",
// then lines "<id>,\"<text>\",<v2>,<v3>,<v4 hex>". 1 for a NULL argument, else 0.
int GetStkIceraMenu(_AT_STK_ICERA_MENU_T* menu, const AT_RES_T* response);
// The answer to *TSTGC for a command type (AtStkIceraType) into the shared
// records; other types change nothing. scratch may be NULL. 1 for a NULL
// response, else 0.
int ProcessReq_IceraSTK_ProParam(s32 type, const AT_RES_T* response, void* scratch);

PEM_END_C
