#pragma once
// The composing interface: the host's message (tCPS_NewMessage) to a SMIL
// presentation and an encoded message body. One composition at a time.
#include <cstdint>
#include <optional>
#include <string>

#include "pem/PemMms.h"

namespace pem::mms {

bool CPSGetModule();
void CPSReleaseModule();
// 0 when a new message was set up; -2 while a composition is open; -1
// without a composing host; otherwise the host's own error.
int fnCPS_NewMms();
void fnCPS_GoToOneSlide(int index);
void CPSEmptyNewMMStruct();
void fnCPS_Quit();

// Decimal text of the value; 120000 and above (taken unsigned) give 120000.
std::string CPSMakeInteger2String(int32_t value);
// File name of a part of the given type, or "" for a type outside the table.
std::string CPSMakeFileName(int index, const char* contentType);
// The SMIL document of the host's slides, or none.
std::optional<std::string> CPSCreateSmil();
// The content (owned: free with fnMMS_FreeContentUnion), or none.
MmsContent* CPSRes2StructLink();
// The encoded body (malloc), or none; length 0 when encoding failed.
uint8_t* fnCPS_GetMmsContentPdu(int32_t* length);

} // namespace pem::mms
