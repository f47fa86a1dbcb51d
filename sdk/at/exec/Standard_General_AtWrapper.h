#pragma once
// Standard executors of the general and identity commands: AT, ATE, ATI,
// +GSN/+GMI/+GMR/+GMM, +CGMI/+CGMR/+CGMM, +CIMI, +CGSN, restricted SIM
// access (+CRSM) and +ZRSDL.
//
// Every executor returns PEM_ERROR_SUCCESS when the modem answered "OK" and
// the answer was taken over, PEM_ERROR_FALSE for any other final result or a
// failed transaction (outputs untouched), and PEM_ERROR_INVALID_PARAMETER for
// a missing output or a parameter that may not go into a command line
// (nothing is sent).
#include "pem/PemSimAccess.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Identity texts are written into caller buffers of this many bytes, cut to
// 254 characters and always terminated.
#define AT_IDENTITY_TEXT_SIZE 255

// The bare "AT".
int Echo(void);
// ATE0 (echo off) / ATE1 (on).
int ATE_Exec(s32 echo);

// Identity queries; text: AT_IDENTITY_TEXT_SIZE bytes.
int ATI_Exec(char* text);
int GSN_Exec(char* text);
int GMI_Exec(char* text);
int GMR_Exec(char* text);
int GMM_Exec(char* text);
int CGMI_Exec(char* text);
int CGMR_Exec(char* text);
int CGMM_Exec(char* text);
int CIMI_Exec(char* text);
int CGSN_Exec(char* text);

// AT+CRSM=<command>,<fileId>,<p1>,<p2>,<p3>,<data> (the data unquoted, so an
// empty data field leaves a trailing comma). On "OK" the status words and the
// response text go into *request.pResult; the text is written only when it
// fits responseSize bytes with its terminator. The data must be hexadecimal.
int CRSM_Set(_AT_CRSM_PARA_T request, u32 responseSize);

// AT+ZRSDL.
int ZRSDL_Exec(void);

PEM_END_C
