/*
 * Forwards SIM toolkit texts to the shared SIM text encoder and alpha text decoder, using the
 * default language.
 */
#include "codec/StkCodec.h"

#include "codec/AlphaId.h"
#include "codec/CodecTable.h"
#include "codec/SimTextEncoder.h"

std::string STK_EncodeInput(std::wstring_view text) { return CODE_EncodeSimText(text); }

std::optional<std::wstring> STK_DecodeMenuInfo(std::string_view hex) {
    return CODE_Usc2orGsm7ToAscDecode(hex, CODE_LANGUAGE_DEFAULT);
}
