#pragma once
// Standard USSD executors (3GPP TS 27.007 +CUSD): send a request or answer
// the network, and cancel the session.
//
// On Icera devices the answer comes inside the send's own response: the
// executor hands that response to the +CUSD notice handler, so the USSD
// callback runs on the caller's thread before CUSD_Set returns. Elsewhere
// the answer arrives later as a "+CUSD: " notice.
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_CUSD_TEXT_SIZE 800

// One +CUSD request.
typedef struct AT_CUSD_PARA_T {
    s32 mode; // 1 send, 2 cancel
    char text[AT_CUSD_TEXT_SIZE];
    s32 dcs;
} AT_CUSD_PARA_T;

// AT+CUSD=1,<text>,15 with the first length bytes of text (at most 799; the
// text quoted on Icera devices). PEM_ERROR_INVALID_PARAMETER (nothing sent)
// for a text with control characters or '"', or, unquoted, ',' or ';'.
int CUSD_Set(s32 length, const char* text);
int CUSD_SetFor(s32 length, const char* text, int isIcera);
// AT+CUSD=2,,0 (Icera: AT+CUSD=2,"",0).
int CUSD_Cancel(void);
int CUSD_CancelFor(int isIcera);

PEM_END_C
