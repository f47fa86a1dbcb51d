#pragma once
// The two command families that read and write the SIM book: the standard
// one (+CPBR, +CPBW; number and name) and the modem's extended one
// (+ZCPBR, +ZCPBW; up to six texts an entry).
#include "at/AtParseRecords.h"
#include "pem/PemTypes.h"

namespace pem::services::phonebook {

// The extended family's test command: range and lengths as CPBR_Test gives
// them; PEM_ERROR_SUCCESS when the modem offers the family.
int extendedRangeAndLengths(s32* values);

// One chunk first..last into list (cleared first), the character set
// switched around a standard read when ucs2. PEM_ERROR_SUCCESS on "OK".
int readChunk(bool extended, bool ucs2, s32 first, s32 last, AT_PB_LIST_T& list);
// Writes the record: 0 written; 1 (standard) or 31 (extended) refused; 13 a
// text that may not go into a command line.
int writeItem(bool extended, bool ucs2, const AT_PB_ITEM_T& item);
// Empties the location: 0; 1 (standard) or 31 (extended) refused.
int deleteIndex(bool extended, bool ucs2, s32 index);

// AT+CSCS="UCS2" or "IRA"; the result is not used.
void setCharset(bool ucs2);

} // namespace pem::services::phonebook
