#include "codec/SmsDataCoding.h"

namespace {

// Bits 3-2 of the general data coding groups.
SmsAlphabet byAlphabetBits(u8 dcs) {
    switch ((dcs >> 2) & 0x03) {
    case 1: return SmsAlphabet::EightBit;
    case 2: return SmsAlphabet::Ucs2;
    default: return SmsAlphabet::Gsm7;  // 0, and 3 (reserved)
    }
}

}  // namespace

SmsAlphabet SMS_AlphabetOfDcs(u8 dcs) {
    switch (dcs >> 4) {
    case 0x0: case 0x1: case 0x2: case 0x3:
    case 0x4: case 0x5: case 0x6: case 0x7:
        return (dcs & 0x20) ? SmsAlphabet::Unreadable : byAlphabetBits(dcs);
    case 0xC: case 0xD: return SmsAlphabet::Gsm7;  // message waiting, store or discard
    case 0xE: return SmsAlphabet::Ucs2;            // message waiting, UCS-2
    case 0xF: return (dcs & 0x04) ? SmsAlphabet::EightBit : SmsAlphabet::Gsm7;
    default: return SmsAlphabet::Gsm7;             // reserved groups
    }
}

SmsAlphabet SMS_AlphabetOfCbsDcs(u8 dcs) {
    switch (dcs >> 4) {
    case 0x1: return (dcs & 0x0F) == 0x01 ? SmsAlphabet::Ucs2 : SmsAlphabet::Gsm7;
    case 0x4: case 0x5: case 0x6: case 0x7:
        return (dcs & 0x20) ? SmsAlphabet::Unreadable : byAlphabetBits(dcs);
    case 0x9: return byAlphabetBits(dcs);
    case 0xF: return (dcs & 0x04) ? SmsAlphabet::EightBit : SmsAlphabet::Gsm7;
    default: return SmsAlphabet::Gsm7;  // languages in the default alphabet, and reserved groups
    }
}
