/*
 * Picks the text form for a phonebook name and leaves the conversion to the shared codec
 * functions; apart from that it only keeps one process-wide phonebook type.
 */
#include "codec/PbCodec.h"

#include "codec/AlphaId.h"
#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/SimTextEncoder.h"
#include "codec/Ucs2Text.h"

#include <atomic>
#include <string>

namespace {

// Three bytes in one word, so a reader gets a whole triple and never a mix of two stores: {1, 2,
// 3} is held as 0x030201.
std::atomic<u32> gPbType{0};

}  // namespace

std::string PB_EncodeItem(std::wstring_view name, bool asciiMode) {
    return asciiMode ? CODE_EncodeSimText(name) : CODE_UCS2toASC(name);
}

std::optional<std::wstring> PB_DecodeItem(std::string_view hex, int type) {
    if (type == 1) return CODE_Usc2orGsm7ToAscDecode(hex, CODE_LANGUAGE_DEFAULT);
    // The marker is put back in front so that plain UCS-2 hex can go through the same decoder as
    // type 1.
    std::string marked = "80";
    marked.append(hex);
    return CODE_Usc2orGsm7ToAscDecode(marked, CODE_LANGUAGE_DEFAULT);
}

size_t PB_PreEncodeItem(std::wstring_view name) {
    return CODE_IsPureGsm7Code(name, CODE_LANGUAGE_DEFAULT) ? name.size() : 4 * name.size();
}

size_t PB_PreDecodeItem(std::string_view hex) { return CODE_PreDecodeGsmUcs(hex) + 1; }

void PB_SetPBType(const PbType& type) { gPbType.store(u32{type[0]} | u32{type[1]} << 8 | u32{type[2]} << 16); }

PbType PB_GetPBType() {
    const u32 v = gPbType.load();
    return {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16)};
}
