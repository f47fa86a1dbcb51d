/*
 * The form is chosen once for the whole text, so a single character outside the default GSM tables
 * turns all of it into UCS-2.
 */
#include "codec/SimTextEncoder.h"

#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/HexText.h"
#include "codec/Ucs2Text.h"

std::string CODE_EncodeSimText(std::wstring_view text) {
    if (CODE_IsPureGsm7Code(text, CODE_LANGUAGE_DEFAULT))
        return CODE_Bytes2String(CODE_Ucs2ToGsm7(text, CODE_LANGUAGE_DEFAULT));
    std::string hex = "80";
    CODE_Stringto2Bytes(text, hex);
    return hex;
}
