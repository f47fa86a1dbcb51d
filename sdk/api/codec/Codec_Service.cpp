// Codec services for phonebook names, SIM toolkit text, USSD answers and the
// service provider name. Each output with a size needs the computed size plus
// one for the terminator; a smaller buffer is refused before anything is
// written.
#include "api/codec/Codec_Service.h"

#include "Public/KV_LOG.h"
#include "api/codec/CodecText.h"
#include "codec/AlphaId.h"
#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/HexText.h"
#include "codec/PbCodec.h"
#include "codec/StkCodec.h"
#include "codec/TextOut.h"
#include "codec/UssdCodec.h"
#include "codec/Utf8Text.h"
#include "pem/PemErrors.h"

namespace {

using pem::codec::boundedText;
using pem::codec::traceText;
using pem::log::Trace;

// Longest input text read from a caller (hex or wide).
constexpr size_t kInputLimit = 4096;

// Ends a call with PEM_ERROR_FALSE through its trace, so a refusal is logged like any other
// result.
int refuse(const Trace& trace) { return trace.result(PEM_ERROR_FALSE); }

// Writes the decoded text when it and its terminator fit dstSize.
int putWide(const Trace& trace, const std::optional<std::wstring>& text, wchar_t* out, size_t dstSize,
            const char* outName) {
    // The missing text is tested first, because the copy dereferences it. The copy measures the
    // real decoded text, so this check holds even if the size computed earlier was too small.
    if (!text || !CODE_CopyText(*text, out, dstSize)) return refuse(trace);
    // Traced only after the copy, so a refused call logs no output value.
    trace.out(outName, traceText(*text));
    return trace.result(PEM_ERROR_SUCCESS);
}

// Counterpart of putWide for encoded text. The encoder has already produced a string, so only the
// fit in dstSize can fail here.
int putHex(const Trace& trace, const std::string& hex, char* out, size_t dstSize, const char* outName) {
    if (!CODE_CopyText(hex, out, dstSize)) return refuse(trace);
    trace.out(outName, hex);
    return trace.result(PEM_ERROR_SUCCESS);
}

}  // namespace

namespace pem::codec {

// Defined outside the unnamed namespace because the SMS services link to it as well.
std::string traceText(std::wstring_view text) { return CODE_WideToUtf8(text); }

}  // namespace pem::codec

// Tells through pIsGsm whether the name fits the GSM 7-bit alphabet, and writes the encoded name
// in the form asciiMode selects. The two are independent: asciiMode does not change the flag, and
// the flag does not change the encoding.
int KVS_EncodePBItem(const wchar_t* pSrcPbItem, char* pDstEncodeItem, u32 dstSize, u8* pIsGsm, u8 asciiMode) {
    Trace trace("KVS_EncodePBItem");
    const auto name = boundedText(pSrcPbItem, kInputLimit);
    if (name) trace.in("pSrcPbItem", traceText(*name));
    if (!name || pDstEncodeItem == nullptr || pIsGsm == nullptr) return refuse(trace);
    // The alphabet is tested with the default language; the language set through
    // KVS_SetSmsLanguage is not consulted.
    const bool fits = CODE_IsPureGsm7Code(*name, CODE_LANGUAGE_DEFAULT);
    *pIsGsm = fits ? 1 : 0;
    // Without asciiMode each character is counted as four output characters: a name of 3 needs 12,
    // so dstSize must be at least 13. With asciiMode the length depends on the text and is
    // computed by CODE_PreEncodeGsmUcs.
    const size_t size = asciiMode ? CODE_PreEncodeGsmUcs(*name) : 4 * name->size();
    if (dstSize < size + 1) return refuse(trace);
    return putHex(trace, PB_EncodeItem(*name, asciiMode != 0), pDstEncodeItem, dstSize, "pDstEncodeItem");
}

// The type is handed to PB_DecodeItem only; the size check does not depend on it.
int KVS_DecodePBItem(const char* pSrEncodeItem, wchar_t* pDstDecodeItem, u32 dstSize, u8 type) {
    Trace trace("KVS_DecodePBItem");
    const auto hex = boundedText(pSrEncodeItem, kInputLimit);
    if (hex) trace.in("pSrEncodeItem", std::string(*hex));
    // The order matters: the hex text may be read for its size only once it is known to exist. The
    // added one is the terminator, so a dstSize of 0 is refused even for an empty text.
    if (!hex || pDstDecodeItem == nullptr || dstSize < CODE_PreDecodeGsmUcs(*hex) + 1) return refuse(trace);
    return putWide(trace, PB_DecodeItem(*hex, type), pDstDecodeItem, dstSize, "pDstDecodeItem");
}

// Stores the length just as PB_PreEncodeItem gives it, while the other size queries in this group
// add one for the terminator.
int KVS_PreEncodePBItem(const wchar_t* pSrcPbItem, s32* iSrcLen) {
    Trace trace("KVS_PreEncodePBItem");
    const auto name = boundedText(pSrcPbItem, kInputLimit);
    if (name) trace.in("pSrcPbItem", traceText(*name));
    if (!name || iSrcLen == nullptr) return refuse(trace);
    *iSrcLen = static_cast<s32>(PB_PreEncodeItem(*name));
    trace.out("iSrcLen", *iSrcLen);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Gives the smallest dstSize, in wide characters, that passes the size check of KVS_DecodePBItem
// for the same text. Both use CODE_PreDecodeGsmUcs, so a change to one formula must be made in the
// other.
int KVS_PreDecodePBItem(const char* pSrEncodeItem, u32* pDecodeBufSize) {
    Trace trace("KVS_PreDecodePBItem");
    const auto hex = boundedText(pSrEncodeItem, kInputLimit);
    if (hex) trace.in("pSrEncodeItem", std::string(*hex));
    if (!hex || pDecodeBufSize == nullptr) return refuse(trace);
    *pDecodeBufSize = static_cast<u32>(CODE_PreDecodeGsmUcs(*hex) + 1);
    trace.out("pDecodeBufSize", *pDecodeBufSize);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Hands over the three bytes in order without checking them and reports success whatever they are.
int KVS_SetPBType(_KV_PB_TYPE_T type) {
    PB_SetPBType({type.value[0], type.value[1], type.value[2]});
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, 4, "FUN:KVS_SetPBType", PEM_ERROR_SUCCESS);
}

int KVS_EncodeStkInfo(const wchar_t* pSrcStkInfo, char* pDstEncodeStkInfo, u32 dstSize) {
    Trace trace("KVS_EncodeStkInfo");
    const auto text = boundedText(pSrcStkInfo, kInputLimit);
    if (text) trace.in("pSrcStkInfo", traceText(*text));
    // The size is checked before STK_EncodeInput runs, and putHex checks the finished string
    // again.
    if (!text || pDstEncodeStkInfo == nullptr || dstSize < CODE_PreEncodeGsmUcs(*text) + 1) return refuse(trace);
    return putHex(trace, STK_EncodeInput(*text), pDstEncodeStkInfo, dstSize, "pDstEncodeStkInfo");
}

int KVS_DecodeStkInfo(const char* pSrcEncodeInfo, wchar_t* pDstDecodeInfo, u32 dstSize) {
    Trace trace("KVS_DecodeStkInfo");
    const auto hex = boundedText(pSrcEncodeInfo, kInputLimit);
    if (hex) trace.in("pSrcEncodeInfo", std::string(*hex));
    // This is the same size rule as for phonebook names, so KVS_PreDecodeStkInfo and
    // KVS_PreDecodePBItem give equal sizes for equal input.
    if (!hex || pDstDecodeInfo == nullptr || dstSize < CODE_PreDecodeGsmUcs(*hex) + 1) return refuse(trace);
    return putWide(trace, STK_DecodeMenuInfo(*hex), pDstDecodeInfo, dstSize, "pDstDecodeInfo");
}

// Gives the dstSize KVS_EncodeStkInfo asks for, terminator included: a computed length of 20 is
// reported as 21.
int KVS_PreEncodeStkInfo(const wchar_t* pSrcStkInfo, u32* pEncodeBufSize) {
    Trace trace("KVS_PreEncodeStkInfo");
    const auto text = boundedText(pSrcStkInfo, kInputLimit);
    if (text) trace.in("pSrcStkInfo", traceText(*text));
    if (!text || pEncodeBufSize == nullptr) return refuse(trace);
    *pEncodeBufSize = static_cast<u32>(CODE_PreEncodeGsmUcs(*text) + 1);
    trace.out("pEncodeBufSize", *pEncodeBufSize);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_PreDecodeStkInfo(const char* pSrcEncodeInfo, u32* pDecodeBufSize) {
    Trace trace("KVS_PreDecodeStkInfo");
    const auto hex = boundedText(pSrcEncodeInfo, kInputLimit);
    if (hex) trace.in("pSrcEncodeInfo", std::string(*hex));
    if (!hex || pDecodeBufSize == nullptr) return refuse(trace);
    *pDecodeBufSize = static_cast<u32>(CODE_PreDecodeGsmUcs(*hex) + 1);
    trace.out("pDecodeBufSize", *pDecodeBufSize);
    return trace.result(PEM_ERROR_SUCCESS);
}

// The data coding value takes part in both the size and the decoding, so both calls below must get
// the same one.
int KVS_DecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, wchar_t* pDstUssdInfo, u32 dstSize) {
    Trace trace("KVS_DecodeUssdResponse");
    const auto text = boundedText(pSrcEncodeInfo, kInputLimit);
    if (text) trace.in("pSrcEncodeInfo", std::string(*text));
    // Traced even when the text could not be read, so the log of a refused call still shows it.
    trace.in("iDataCodeType", iDataCodeType);
    if (!text || pDstUssdInfo == nullptr || dstSize < USSD_PreDecodeUssdResponse(*text, iDataCodeType) + 1)
        return refuse(trace);
    return putWide(trace, USSD_DecodeUssdResponse(*text, iDataCodeType), pDstUssdInfo, dstSize, "pDstUssdInfo");
}

// The size holds only for the iDataCodeType given here; KVS_DecodeUssdResponse must be called with
// the same value.
int KVS_PreDecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, u32* pDecodeBufSize) {
    Trace trace("KVS_PreDecodeUssdResponse");
    const auto text = boundedText(pSrcEncodeInfo, kInputLimit);
    if (text) trace.in("pSrcEncodeInfo", std::string(*text));
    trace.in("iDataCodeType", iDataCodeType);
    if (!text || pDecodeBufSize == nullptr) return refuse(trace);
    *pDecodeBufSize = static_cast<u32>(USSD_PreDecodeUssdResponse(*text, iDataCodeType) + 1);
    trace.out("pDecodeBufSize", *pDecodeBufSize);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_ParseSPNName(const char* pSrcSpnInfo, wchar_t* pDestSpnNmae) {
    Trace trace("KVS_ParseSPNName");
    const auto hex = boundedText(pSrcSpnInfo, kInputLimit);
    if (hex) trace.in("pSrcSpnInfo", std::string(*hex));
    if (!hex || pDestSpnNmae == nullptr) return refuse(trace);
    // The caller passes no size, so the buffer is taken to hold KV_SPN_TEXT_SIZE, 513 characters.
    // A name of up to 512 fits with its terminator; a longer one is refused, not cut.
    return putWide(trace, CODE_Usc2orGsm7ToAscDecode(*hex, CODE_LANGUAGE_DEFAULT), pDestSpnNmae, KV_SPN_TEXT_SIZE,
                   "pDestSpnNmae");
}

int KVS_SpnFriendOperlistInvert(const char* pSrcSpnFriendOperlist, char* pDestFriendOperlist) {
    Trace trace("KVS_SpnFriendOperlistInvert");
    const auto hex = boundedText(pSrcSpnFriendOperlist, kInputLimit);
    if (hex) trace.in("pSrcSpnFriendOperlist", std::string(*hex));
    if (!hex || pDestFriendOperlist == nullptr) return refuse(trace);
    const std::string swapped = CODE_InvertNumbers(*hex);
    // The size passed is the result's own, so the fit check cannot fail and the caller must
    // provide the room. An input of 5 characters gives 6, which takes 7 bytes with the terminator.
    return putHex(trace, swapped, pDestFriendOperlist, swapped.size() + 1, "pDestFriendOperlist");
}
