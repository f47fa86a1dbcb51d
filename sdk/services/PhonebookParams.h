#pragma once
// The SIM book's parameters (g_PbSimParam) and the decisions they make:
// which command family speaks to the book and whether names travel as UCS-2.
#include "pem/PemPhonebook.h"

namespace pem::services::phonebook {

// The process-wide parameters of the SIM book.
_KV_PB_INFO_T& simParams();

// The parameter query: AT+CPBS="SM" and AT+CPBS? (used, total); the card
// probes (not on Icera devices); the test command for the range and lengths.
void queryParams(_KV_PB_INFO_T& params);

// The extended family: an LTE modem offering it, or another modem offering
// it with a USIM.
bool usesExtendedFamily(const _KV_PB_INFO_T& params);
// Standard commands switch the character set to UCS-2 around them.
inline bool switchesToUcs2(const _KV_PB_INFO_T& params) { return params.isExtended == 0; }

} // namespace pem::services::phonebook
