#pragma once
// Standard executors of short messages in PDU mode (3GPP TS 27.005): message
// format (+CMGF), message service (+CSMS), packet/circuit preference
// (+CGSMS), new-message indications (+CNMI, +CNMA), stores (+CPMS), service
// centre (+CSCA), reading (+CMGR), listing (+CMGL), deleting (+CMGD), the
// prompted writing and sending (+CMGW, +CMGS) and the vendor mark of a SIM
// message (+ZTAG).
//
// Results as for every executor: PEM_ERROR_SUCCESS when the modem answered
// "OK" (outputs hold the fields that parsed; the caller zeroes them first),
// PEM_ERROR_FALSE for any other final result ("+CMS ERROR: " included) or a
// failed transaction (outputs untouched), PEM_ERROR_INVALID_PARAMETER for a
// missing output or a text that may not go into a command line (nothing is
// sent). The PDU of a prompted command must be hexadecimal digits only, of
// even length: anything else (0x1A, ESC or a line end would end or cancel
// the prompt early) is refused before the command line is written.
#include <array>

#include "at/AtParseRecords.h"
#include "at/transport/AtPromptBlocks.h"
#include "pem/PemSms.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// The message service record of +CSMS.
typedef struct AT_CSMS_PARA_T {
    s32 service;
    s32 mt;
    s32 mo;
    s32 bm;
} AT_CSMS_PARA_T;

// A store request of +CPMS: mem3 empty sends two names. The answer's counters
// go to *result (total3 is left as the caller set it).
typedef struct AT_CPMS_PARA_T {
    char mem1[KV_SMS_MEM_NAME_SIZE];
    char mem2[KV_SMS_MEM_NAME_SIZE];
    char mem3[KV_SMS_MEM_NAME_SIZE];
    _KV_SMS_STOREBILITY_T* result;
} AT_CPMS_PARA_T;

// The service centre: typeFlag -1 sends the address alone, else the type
// text follows unquoted.
#define AT_CSCA_ADDRESS_SIZE 20
#define AT_CSCA_TYPE_SIZE 12
typedef struct AT_CSCA_PARA_T {
    char address[AT_CSCA_ADDRESS_SIZE];
    char type[AT_CSCA_TYPE_SIZE];
    s32 typeFlag;
} AT_CSCA_PARA_T;

// The answer of +CMGS (message reference) or +CMGW (storage index) and what
// follows it (cut to the text's size, terminated).
#define AT_SMS_PROMPT_TEXT_SIZE 256
typedef struct AT_SMS_PROMPT_RES_T {
    s32 number;
    char text[AT_SMS_PROMPT_TEXT_SIZE];
} AT_SMS_PROMPT_RES_T;

// AT+CMGF=<mode> (0 PDU, 1 text) / AT+CMGF?.
int CMGF_Set(s32 mode);
int CMGF_Read(s32* mode);
// AT+CSMS=<service>: the service into record->service, the answer's mt, mo,
// bm after it. AT+CSMS?: all four.
int CSMS_Set(s32 service, AT_CSMS_PARA_T* record);
int CSMS_Read(AT_CSMS_PARA_T* record);
// AT+CGSMS=<mode> / AT+CGSMS?.
int CGSMS_Set(s32 mode);
int CGSMS_Read(s32* mode);
// AT+CNMI=<mode>,<mt>,<bm>,<ds>,<bfr> / AT+CNMI?.
int CNMI_Set(_KV_NEW_SMS_INDICATION_T indication);
int CNMI_Read(_KV_NEW_SMS_INDICATION_T* indication);
// AT+CNMI=?: the values of each parameter the modem takes.
int CNMI_Test(std::array<unsigned, 5>* support);
// AT+CNMA.
int CNMA_Exec(void);
// AT+CPMS="<mem1>","<mem2>"[,"<mem3>"] (50 s): the names into the result
// record, then used1, total1, used2, total2, used3 from the answer. Names
// are letters only, at most 11.
int CPMS_Set(AT_CPMS_PARA_T request);
// AT+CPMS?: the three names and six counts.
int CPMS_Read(_KV_SMS_STOREBILITY_T* storage);
// AT+CPMS=?.
int CPMS_Test(void);
// AT+CSCA="<address>"[,<type>]. The address is '+' and digits, the type digits.
int CSCA_Set(AT_CSCA_PARA_T centre);
// AT+CSCA?: address and type text.
int CSCA_Read(AT_CSCA_PARA_T* centre);
// AT+CMGR=<index>: the message.
int CMGR_Set(s32 index, AT_SMS_ITEM_T* item);
// AT+CMGL=<status>: the messages (at most AT_SMS_LIST_MAX).
int CMGL_Set(s32 status, AT_SMS_LIST_T* list);
// AT+CMGD=<index>,<flag>.
int CMGD_Set(s32 index, s32 flag);
// AT+CMGD=?: the indexes in use.
int CMGD_Test(AT_CMGD_LIST_T* list);
// AT+CMGW=<pduLength>,<stat>, then the PDU and 0x1A after the prompt: the
// storage index into result.
int CMGW_Set(const AT_CMGW_BLOCK_T* block, AT_SMS_PROMPT_RES_T* result);
// AT+CMGS=<pduLength>, then the PDU and 0x1A after the prompt (120 s): the
// message reference into result.
int CMGS_Set(const AT_CMGS_BLOCK_T* block, AT_SMS_PROMPT_RES_T* result);
// AT+ZTAG=<index>,<state>.
int ZTAG_Set(s32 index, s32 state);

PEM_END_C

#ifdef __cplusplus
#include <cstddef>
#include <vector>
namespace pem::at::exec {
// AT+CMGD=?: the indexes in use, at most limit (CMGD_Test keeps 80).
int listMessageIndexes(std::vector<s32>& indexes, std::size_t limit);
} // namespace pem::at::exec
#endif
