#pragma once
// Parsers of the multi-line answers: each reads the text of a final "OK"
// response and fills the executor's output record. Only fields that parse
// are written (the caller zeroes the record). Result: 0; 1 when a field did
// not fit its buffer (that record is read up to the field before it) or, for
// ^HCMGR, when the UCS-2 body cannot be decoded; PEM_ERROR_BK_INVALID_ARG for
// NULL arguments.
#include "at/AtParseRecords.h"
#include "at/AtRecords.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

int CMGR_SetATResProcess(const AT_RES_T* response, AT_SMS_ITEM_T* item);
int CCMGR_SetATResProcess(const AT_RES_T* response, AT_CCMGR_ITEM_T* item);
int HCMGR_SetATResProcess(const AT_RES_T* response, _KV_CDMA_SMS_ITEM_T* item);
int CMGL_SetATResProcess(const AT_RES_T* response, AT_SMS_LIST_T* list);
int HCMGL_SetATResProcess(const AT_RES_T* response, AT_HCMGL_LIST_T* list);

// +CPBR and +CMGD=? answers differ on Icera modems: the plain names ask the
// configuration ([FEATURE] DeviceTypeIsIcera), the ...For forms take it.
int CPBR_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list);
int CPBR_SetATResProcessFor(const AT_RES_T* response, AT_PB_LIST_T* list, int isIcera);
int CPBF_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list);
int ZCPBR_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list);
int CDMA_CPBR_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list);

int COPS_TestATResProcess(const AT_RES_T* response, AT_COPS_LIST_T* list);
// The operators of a +COPS=? answer as real modems send it: groups spread
// over several lines (with or without the name on each), stray brackets,
// names holding brackets or commas, an access technology behind a stray
// closing bracket, every text as UCS-2 hex although the character set is
// IRA; the trailing lists of supported modes and formats are not operators
// and are left out. An operator is a group with a state, two names and a
// numeric code of 5 digits or more (kept as given while it fits); names too
// long for their field are cut at a character boundary. 0; PEM_ERROR_BK_INVALID_ARG
// for a NULL argument.
int COPS_ReadOperatorScan(const char* text, u32 length, AT_COPS_LIST_T* list);
int CMGD_TestATResProcess(const AT_RES_T* response, AT_CMGD_LIST_T* list);
int CMGD_TestATResProcessFor(const AT_RES_T* response, AT_CMGD_LIST_T* list, int isIcera);
// Whether "+CMGD=?" answers are read as the Icera store range.
int CMGD_ReadsIceraRange(void);

PEM_END_C

#ifdef __cplusplus
#include <cstddef>
#include <string_view>
#include <vector>
namespace pem::at {
// The indexes of a +CMGD=? answer (as CMGD_TestATResProcessFor), at most limit.
std::vector<s32> messageIndexes(std::string_view answer, bool isIcera, std::size_t limit);
} // namespace pem::at
#endif
