#pragma once
// Call executors: dial, answer, hang up (+CHUP, H), hold and multiparty
// (+CHLD), caller id (+CLIP), DTMF (+VTS), microphone and speaker (+CMUT,
// +CLVL, +CMVL), earphone detection (+ZDET), call waiting (+CCWA), call
// forwarding (+CCFC), emergency numbers (+ZECC), the call list (+CLCC), the
// Icera call set-up (%IGSC, %ICSCALL) and the CDMA call commands.
//
// Results: PEM_ERROR_SUCCESS when the modem answered "OK", PEM_ERROR_FALSE
// otherwise (outputs untouched); ATA_Exec and ATH_Exec fail only when the
// transaction itself fails. PEM_ERROR_INVALID_PARAMETER for a missing output
// or a number that is not a dial string (nothing sent). A dial string holds
// 1 to 40 of 0-9 * # + and the pauses p P w W ",".
#include "pem/PemTypes.h"
#include "pem/PemVoice.h"

PEM_BEGIN_C

// ATD<number>; (50 s).
int ATD_Exec(const char* number);
int ATA_Exec(void);
int CHUP_Exec(void);
int CHLD_Set(s32 action);
int CLIP_Set(u8 mode);
int CLIP_Read(void);
int IGSC_Set(s8 value);
int ICSCALL_Set(s8 first, s8 second);
// AT+VTS=<tone> (20 s); the tone one of 0-9 * # A-D.
int VTS_Set(char tone);
int CMUT_Set(s32 mute);
int CMUT_Read(s32* mute);
int CLVL_Set(s32 level);
int CLVL_Read(s32* level);
int CMVL_Set(s32 level);
int CMVL_Read(s32* level);
int ZDET_Read(s32* state);
int CCWA_Read(s32* value);
// AT+CCWA=<n>,<mode>,<class>: the answer lines into *result.
int CCWA_Set(s32 presentation, s32 mode, s32 serviceClass, _KV_RES_CCWA_T* result);
// "+CCWA=<presentation>,<mode>" without a class, the answer unread: 0 on OK.
int CCWA_SetMode(s32 presentation, s32 mode);
// AT+CCFC=<reason>,<mode>,"<number>",<type>,<class> (25 s): the answer lines
// into *request.pResCcfcRead (when given).
int CCFC_Set(_KV_CCFC_PARA_T request);
int ZECC_Read(_KV_RES_ZECC_T* list);

// AT+CLCC: the calls into *list; an "OK" without a call is PEM_ERROR_FALSE.
int CLCC_Exec(_KV_RES_CALLSTAT_T* list);
int ATH_Exec(void);
int ATH_Set(void);
int CHV_Exec(void);
int CDV_Exec(const char* number);
int DDSETEX_Set(s32 value);
int CVOICE_Set(s32 value);
// AT^CVOICE?: the first three of the answer's four values.
int CVOICE_Read(s32* first, s32* second, s32* third);
int DTMF_Set(s32 call, char tone, s32 onLength, s32 offLength);
int ORIG_Exec(s32* first, s32* second);

PEM_END_C

#ifdef __cplusplus
#include <string_view>
namespace pem::at::exec {
// Readers of the joined answers (lines separated by ';').
// "<id>,<dir>,<stat>,<mode>,<mpty>[,\"<number>\",<type>[,<v8>,<v9>]]" per call.
bool readCallList(std::string_view data, _KV_RES_CALLSTAT_T& list);
// "<status>,<class>" per line.
void readCallWaiting(std::string_view data, _KV_RES_CCWA_T& list);
// "<status>,<class>[,\"<number>\",<type>]" per line.
void readForwarding(std::string_view data, _KV_RES_CCFC_T& list);
// "\"<n1>\",\"<n2>\",...": the non-empty pieces in order.
void readEmergencyNumbers(std::string_view data, _KV_RES_ZECC_T& list);
// A dial string as the executors take it.
bool isDialString(const char* number);
} // namespace pem::at::exec
#endif
