#pragma once
// The alphabet named by an SMS or cell broadcast data coding scheme
// (3GPP TS 23.038, sections 4 and 5).
#include <pem/PemTypes.h>

enum class SmsAlphabet { Gsm7, EightBit, Ucs2, Unreadable };

// SMS: general data coding groups by bits 3-2 (compressed text is
// unreadable), message waiting groups, the data class group by bit 2;
// reserved values read as GSM 7-bit.
SmsAlphabet SMS_AlphabetOfDcs(u8 dcs);

// Cell broadcast coding groups; reserved values read as GSM 7-bit.
SmsAlphabet SMS_AlphabetOfCbsDcs(u8 dcs);
