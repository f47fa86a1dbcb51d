#pragma once
// Vendor network executors of the WCDMA, LTE and Icera modems: signal
// (+ZRSSI), cell (+ZCELLINFO), network type (+ZPAS), operator display
// (+ZDON), mode and band preferences (+ZSNT, +ZDSNT, +ZBANDI, +ZPREFBAND,
// %IPSYS), the Icera network state and home network (%NWSTATE, %IHPLMN) and
// the Icera packet context commands (%IPDPACT, %IPDPCFG).
//
// Every executor returns PEM_ERROR_SUCCESS when the modem answered "OK" and
// the whole answer was read; PEM_ERROR_FALSE for any other final result, a
// failed transaction, or an answer that does not have the documented shape
// (then the outputs are left untouched: no output is ever filled in part);
// PEM_ERROR_INVALID_PARAMETER for a missing output or a text that may not go
// into the command line (nothing is sent). Callers choose the family; these
// executors never look at the configuration.
#include "at/AtRecords.h"
#include "at/vendor/VendorRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// AT+ZRSSI: rssi, ecio, rscp in answer order; kind is left as it was.
int ZRSSI_Exec(_KV_RES_ZRSSI_T* pZrssi);
// AT+ZRSSI? (LTE): by the number of values, kind 0 and rssi; kind 1, rscp
// and ecio; kind 2, rsrp, lteSecond and sinr (values after the third ignored).
int ZRSSI_LTE_Read(_KV_RES_ZRSSI_T* pZrssi);
// The number of values of a +ZRSSI answer (commas plus one); 0 for NULL.
int GetZrssiResParasCount(const AT_RES_T* response);

// AT+ZCELLINFO?: eci, pci, the cell text (at most 11 characters), extra.
int ZCELLINFO_Read(_KV_RES_ZCELLINFO_T* pCell);
// AT+ZPAS?: network type and service domain.
int ZPAS_Read(_KV_RES_ZPAS_T* pZpas);
// AT+ZDON?: seven texts, or the home texts alone when the answer starts ",,,".
int ZDON_Read(_KV_RES_ZDON_T* pZdon);

// AT+ZSNT? / AT+ZSNT=<cm_mode>,<net_sel_mode>,<pref_acq>.
int ZSNT_Read(s32* pCmMode, s32* pNetSelMode, s32* pPrefAcq);
int ZSNT_Set(s32 cmMode, s32 netSelMode, s32 prefAcq);
// AT+ZDSNT? / AT+ZDSNT=<mode>.
int ZDSNT_Read(s32* pMode);
int ZDSNT_Set(s32 mode);
// AT+ZBANDI? / AT+ZBANDI=<band>.
int ZBANDI_Read(s32* pBand);
int ZBANDI_Set(s32 band);
// AT+ZPREFBAND?: count of values, the first seven stored.
// AT+ZPREFBAND="<band>".
int ZPREFBAND_Read(_KV_RES_ZPREFBAND_T* pBands);
int ZPREFBAND_Set(s32 band);

// AT%IPSYS? / AT%IPSYS=<mode>,<domain>.
int IPSYS_Read(s32* pMode, s32* pDomain);
int IPSYS_Set(s32 mode, s32 domain);
// AT%NWSTATE: state, PLMN, technology and radio release (texts restored).
int NWSTATE_Exec(_KV_RES_NWSTATE_T* pState);
// AT%IHPLMN?: home MCC and MNC, each into a buffer of KV_IHPLMN_TEXT_SIZE bytes.
#define KV_IHPLMN_TEXT_SIZE 68
int IHPLMN_Read(char* pHomeMcc, char* pHomeMnc);
// AT%IPDPACT?: the two first numbers of the answer.
int IPDPACT_Read(s32 values[2]);
// AT%IPDPACT=<v1>,<v2>,<text1>,<text2>, and AT%IPDPCFG=<v1>,<v2>,<v3>,<text1>,<text2>,
// (texts unquoted, so they may hold no comma, semicolon, quote or control byte).
int IPDPACT_Set(const _KV_IPDPACT_PARA_T* pPara);
int IPDPCFG_Set(_KV_IPDPCFG_PARA_T para);

PEM_END_C
