#pragma once
// Handlers of the notices of calls, messages, USSD and the SIM toolkit: an
// incoming call and the call's progress, a new message or status report (by
// index or with its PDU), a class-0 message, a cell broadcast, the CDMA
// message notices, a USSD answer and the toolkit's proactive commands. Each
// handler parses its notice and passes the values to the one function a
// service registered for it; with none registered the values are dropped.
//
// Handlers run on the transport's unsolicited-result thread. Each returns 1
// for a NULL record and for a notice whose fields do not fit their buffers
// (nothing is passed on), else 0; the star-command toolkit handlers also
// return 1 for a command type they do not know. Missing fields pass as 0 or
// empty. RegUSSDCallBack and RegCATCallBack store what they are given (NULL
// stops the calls); the other registration functions store only a non-NULL
// function. All return 0.
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Call events passed to the call-event function.
enum AtCallEvent {
    AT_CALL_EVENT_NO_CARRIER = 0,
    AT_CALL_EVENT_CONNECTED = 1,
    AT_CALL_EVENT_RING_STOPPED = 2,
    AT_CALL_EVENT_RINGBACK = 3,
    AT_CALL_EVENT_ANSWERED = 4,
    AT_CALL_EVENT_ENDED = 5,
    AT_CALL_EVENT_RING = 6
};

// SIM toolkit events passed to the toolkit function.
enum AtCatEvent {
    AT_CAT_EVENT_DISPLAY_TEXT = 16,
    AT_CAT_EVENT_NOTICE_TEXT = 17,
    AT_CAT_EVENT_GET_KEY = 18,
    AT_CAT_EVENT_GET_INPUT = 19,
    AT_CAT_EVENT_MAIN_MENU = 20,
    AT_CAT_EVENT_SELECT_ITEM = 21,
    AT_CAT_EVENT_SESSION_END = 22
};

// Store codes of the new-message function.
enum AtNewSmsStorage { AT_NEW_SMS_SIM = 0, AT_NEW_SMS_PHONE = 1, AT_NEW_SMS_OTHER = 2 };
enum AtNewSmsType { AT_NEW_SMS_MESSAGE = 0, AT_NEW_SMS_REPORT = 1 };

#define AT_CALLER_NUMBER_SIZE 33
#define AT_NOTICE_PDU_SIZE 704
#define AT_USSD_TEXT_SIZE 800
#define AT_CDMA_CALLER_SIZE 20
#define AT_CDMA_YEAR_SIZE 10
#define AT_CDMA_TIME_SIZE 5
#define AT_CDMA_MESSAGE_SIZE 700
#define AT_SMS_FULL_TEXT_SIZE 10

typedef void (*CallEventCallBack)(s32 event);
typedef void (*CallIncomingCallBack)(s32 numberLength, char* number);
typedef void (*SaveHangupIdCallBack)(s32 hangupId);
typedef void (*NewSmsCallBack)(s32 storageType, s32 smsType, s32 index);
// A PDU as hexadecimal text with the length the modem gave.
typedef void (*SmsPduCallBack)(s32 length, char* pdu);
typedef void (*CdmaNewSmsCallBack)(char* strCallerID, char* strYear, char* strMonth, char* strDay, char* strHour,
                                   char* strMinute, char* strSecond, s32 dLang, s32 dFormat, s32 dLength,
                                   s32 dPrt, s32 dPrv, s32 dType, s32 dTag, char* strMsg);
typedef void (*CdmaSmsValueCallBack)(s32 value);
typedef void (*CdmaSmsFullCallBack)(char* storage);
// dataLength is the text's length plus 1.
typedef void (*UssdEventCallBack)(s32 status, s32 dataLength, char* text, s32 dcs);
typedef void (*CatEventCallBack)(s32 event);

int RegCallEventCallBack(CallEventCallBack callback);
int RegCallIncomingCallBack(CallIncomingCallBack callback);
int RegSaveHangupIdCallBack(SaveHangupIdCallBack callback);
int RegNewSmsCallBack(NewSmsCallBack callback);
int RegNewClass0SmsCallBack(SmsPduCallBack callback);
int RegCellBroadcastCallBack(SmsPduCallBack callback);
int RegNewSmsReportCallBack(SmsPduCallBack callback);
int RegCdmaNewSmsCallBack(CdmaNewSmsCallBack callback);
int RegCdmaNewSmsReportCallBack(CdmaNewSmsCallBack callback);
int RegCdmaSendSmsSuccessfullyCallBack(CdmaSmsValueCallBack callback);
int RegCdmaSendSmsFailedCallBack(CdmaSmsValueCallBack callback);
int RegCdmaSmsFullCallBack(CdmaSmsFullCallBack callback);
int RegUSSDCallBack(UssdEventCallBack callback);
int RegCATCallBack(CatEventCallBack callback);

// Calls ------------------------------------------------------------------
int VOICE_NO_CARRIER_Notify(AT_RES_T* result);
int VOICE_CONNECT_Notify(AT_RES_T* result);
int STOPRING_Notify(AT_RES_T* result);
int RINGBACK_Notify(AT_RES_T* result);
int ANSWER_Notify(AT_RES_T* result);
// "HANGUP: <id>": the id, then call event 5.
int HANGUP_Notify(AT_RES_T* result);
// "+CRING: " / "+CLIP: " "<number>",<type>[,<subaddr>,<satype>,<alpha>]: the
// number (at most 32 characters), then call event 6.
int CRING_Notify(AT_RES_T* result);
int RING_Notify(AT_RES_T* result);
// "^CONN:<id>,<type>" call event 1; "^CEND:<id>,<duration>,<end>,<cause>" call event 5.
int CONN_Notify(AT_RES_T* result);
int CEND_Notify(AT_RES_T* result);

// Messages -----------------------------------------------------------------
// "+CMTI: \"<mem>\",<index>": store 0 for "SM", else 1; message.
int CMTI_Notify(AT_RES_T* result);
// "+CDSI: \"<mem>\",<index>": store 0 "SM", 1 "ME", else 2; status report.
int CDSI_Notify(AT_RES_T* result);
// "<length>,<pdu>" or "<length>" CR LF "<pdu>" (PDU at most 703 characters).
int ZCLAS_Notify(AT_RES_T* result);
int CBM_Notify(AT_RES_T* result);
int CDS_Notify(AT_RES_T* result);
// Nothing leads here: +CMT is not one of the notices the modem is asked for.
int CMT_Notify(AT_RES_T* result);
// "^HCMT: <caller>,<year>,<month>,<day>,<hour>,<minute>,<second>,<lang>,
// <format>,<length>,<prt>,<prv>,<type>,<tag>" CR LF "<message>" 0x1A.
int HCMT_Notify(AT_RES_T* result);
int HCDS_Notify(AT_RES_T* result);
// "^HCMGSS: <mr>" / "^HCMGSF: <error>".
int HCMGSS_Notify(AT_RES_T* result);
int HCMGSF_Notify(AT_RES_T* result);
// "^SMMEMFULL: <mem>" (at most 9 characters).
int SMMEMFULL_Notify(AT_RES_T* result);

// USSD ----------------------------------------------------------------------
// "+CUSD: <status>[,\"<text>\"[,<dcs>]]" (text at most 799 characters).
int CUSD_Notify(AT_RES_T* result);

// SIM toolkit ----------------------------------------------------------------
// Each fills its shared record (AtStk.h) before the event.
int ZDIST_Notify(AT_RES_T* result);  // "<value>,\"<text>\""        -> g_DisplayText_para, event 16
int ZSMSR_Notify(AT_RES_T* result);  // "\"<text>\""                -> g_DisplayTextZSMSR_para, event 17
int ZGINK_Notify(AT_RES_T* result);  // "\"<text>\",<value>"        -> g_GetInputKey_para, event 18
int ZGINP_Notify(AT_RES_T* result);  // "\"<text>\",<v1>,<v2>,<v3>" -> g_GetInput_para, event 19
int ZPSTM_Notify(AT_RES_T* result);  // a menu (GetStkMenu)         -> g_MainMenu_para, event 20
int ZSTI_Notify(AT_RES_T* result);   // a menu (GetStkMenu)         -> g_SubMenu_para, event 21
int ZEND_Notify(AT_RES_T* result);   // session end, event 22
// "+TSTC: <type hex>": 15 event 16, 17 event 19, 18 event 21, 19 event 20.
int TSTC_Notify(AT_RES_T* result);
// "+TSTUD: <type hex>,...": a notice text into g_DisplayTextZSMSR_para, event 17.
int TSTUD_Notify(AT_RES_T* result);

PEM_END_C
