#pragma once
// Making and releasing the message records of every kind.
#include "pem/PemMms.h"

namespace pem::mms {

// Size of a kind's record (0 for a kind outside 1..7).
size_t messageRecordSize(int kind);
// A new record of the kind with its initial values, or none.
void* fnMMS_AllocMessageMem(int kind);
// Releases the record's texts and body that are present, then the record.
void fnMMS_FreeMessageMem(void* record, int kind);
// A malloc'd copy of the text (none for none).
char* copyText(const char* text);
wchar_t* copyWide(const wchar_t* text);

} // namespace pem::mms
