#pragma once
// SIM toolkit executors of both command families. Standard vendor family:
// the main menu (+ZSTM), menu choices (+ZSELM, +ZSELI), back (+ZBK) and the
// terminal responses to display text, get key and get input (+ZDISTR,
// +ZINKR, +ZINPR). Star-command family: terminal profile (*TSTPD), main
// menu (*TSTMENU), a proactive command's parameters (*TSTGC), terminal
// response (*TSTCR), menu selection (*TSTMS) and further settings.
//
// Results: PEM_ERROR_SUCCESS when the modem answered "OK", PEM_ERROR_FALSE
// otherwise (records untouched), PEM_ERROR_INVALID_PARAMETER for a missing
// record or a text that may not go into the line (nothing sent). Unquoted
// texts may not hold a comma, a semicolon, a quote or a control byte.
#include "at/AtStk.h"
#include "pem/PemToolkit.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// AT+ZSTM: the main menu into *menu (read whole, then copied).
int ZSTM_Exec(_AT_STK_MENU_LIST_PARA_T* menu);
// AT+ZSELM=<item> / AT+ZSELI=<item> / AT+ZBK=<kind> / AT+ZDISTR.
int ZSELM_Set(s32 itemId);
int ZSELI_Set(s32 itemId);
int ZBK_Set(s32 kind);
int ZDISTR_Exec(void);
// AT+ZINKR=<value>,<key>: the typed key as the card's text, unquoted, not
// empty (13 otherwise).
int ZINKR_Set(s32 value, const char* key);
// AT+ZINPR=<value>,<text> (text unquoted, at most 511 characters).
int ZINPR_Set(s32 value, const char* text);

// AT*TSTPD=<length>,"<profile>" (profile hexadecimal digits).
int TSTPD_Set(s32 length, const char* profile);
// AT*TSTMENU: the main menu into *menu.
int TSTMENU_Exec(_AT_STK_ICERA_MENU_T* menu);
// AT*TSTGC=<type hex>: the command's parameters into the shared records.
int TSTGC_Set(s32 type);
// AT*TSTCR=<type>,<result>[,...] by type (AtStkIceraType); params may be NULL
// for types that take none.
int TSTCR_Set(s32 type, s32 result, const _AT_STK_TR_PARA_T* params);
// AT*TSTMS=<item>,1.
int TSTMS_Set(s32 itemId);
int TSTRT_Set(s32 value);
int TSTMODE_Set(s32 value);
int TSTRF_Set(s32 value);
int TSTTONE_Set(s32 a, s32 b, s32 c);
int TSTAUTO_Set(s32 a, s32 b, s32 c, s32 d);
// AT*TSTEV=<event hex>,"<text>".
int TSTEV_Set(s32 event, const char* text);

PEM_END_C
