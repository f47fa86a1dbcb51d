// Feeds arbitrary text to the alphabet, alpha identifier, phonebook, toolkit
// and USSD decoders, and checks what the exported layer relies on: decoded
// texts never exceed their predicted sizes and encoders match theirs.
#include "codec/AlphaId.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/HexText.h"
#include "codec/PbCodec.h"
#include "codec/SeptetPacking.h"
#include "codec/StkCodec.h"
#include "codec/Ucs2Text.h"
#include "codec/UssdCodec.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

// Aborts on a broken size rule, which the fuzzer reports as a crash. The entry point takes the
// first byte as a selector and hands the rest to three passes: as text, as raw octets, and as wide
// characters to encode. The selector varies language and coding arguments, so one input reaches
// several decoder variants.
void check(bool condition) {
    if (!condition) std::abort();
}

void decodeText(std::string_view text, u8 selector) {
    const int language = selector % 4;
    // The prediction is an upper bound, not an exact size.
    if (const auto decoded = CODE_Usc2orGsm7ToAscDecode(text, language))
        check(decoded->size() <= CODE_PreDecodeGsmUcs(text));
    if (const auto name = PB_DecodeItem(text, selector & 1)) check(name->size() <= 2 * text.size() + 2);
    (void)STK_DecodeMenuInfo(text);
    // Prediction and decoding must get the same selector, or the bound would belong to another
    // coding.
    if (const auto ussd = USSD_DecodeUssdResponse(text, selector))
        check(ussd->size() <= USSD_PreDecodeUssdResponse(text, selector));
    (void)CODE_SerializeNumbers(text);
    // An odd length grows by one: 3 characters give 4.
    check(CODE_InvertNumbers(text).size() == text.size() + text.size() % 2);
}

void decodeOctets(std::span<const u8> octets, u8 selector) {
    (void)CODE_utAlphaIdToUcs2(octets, selector);
    check(CODE_Gsm7ToUcs2(octets, selector % 4).size() <= octets.size());
    // Seven octets hold 56 bits, or eight septets, so 7 octets must give 7 + 1 = 8 codes.
    check(CODE_Decode7bit(octets).size() == octets.size() + octets.size() / 7);
    check(CODE_DecodeUcs2(octets).size() <= octets.size() / 2);
}

void encodeWide(std::span<const u8> octets) {
    std::wstring text;
    // Pairs are joined high octet first, so 04 1F becomes 0x041F; a last unpaired octet is
    // dropped.
    for (size_t i = 0; i + 1 < octets.size(); i += 2) text.push_back(static_cast<wchar_t>(octets[i] << 8 | octets[i + 1]));
    const std::string hex = STK_EncodeInput(text);
    check(hex.size() == CODE_PreEncodeGsmUcs(text));
    // Empty text is exempt, as its encoding may decode to no value.
    check(STK_DecodeMenuInfo(hex).has_value() || text.empty());
    const auto codes = CODE_Ucs2ToGsm7(text, octets.empty() ? 0 : octets[0] % 4);
    check(CODE_Encode7bit(codes).size() <= codes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initializer runs this once, before the first decode, because the locale is
    // process-wide.
    static const bool localeSet = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)localeSet;
    if (size == 0) return 0;
    const u8 selector = data[0];
    const std::span<const u8> rest(data + 1, size - 1);
    decodeText(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), selector);
    decodeOctets(rest, selector);
    encodeWide(rest);
    return 0;
}
