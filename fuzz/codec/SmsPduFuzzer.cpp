// Feeds PDU octets of any length to the SMS decoders (as the hex text the
// modem would report, and as raw text) and checks the bounds the exported
// layer relies on: text of one part at most 160 characters, numbers within
// their buffers.
#include "codec/HexText.h"
#include "codec/SmsPduDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void decode(std::string_view pdu) {
    SMS_PDU_INFO_T info;
    (void)SMS_DecodePdu(pdu, info);
    check(info.text.size() <= SMS_TEXT_MAX_CHARS);
    check(info.originator.size() < KV_SMS_NUMBER_SIZE);
    check(info.serviceCentre.size() <= SMS_NUMBER_MAX_DIGITS);
    check(info.sequence <= info.total);

    (void)SMS_DecodePdu_Class0(pdu, info);
    check(info.text.size() <= SMS_TEXT_MAX_CHARS);
    check(info.originator.size() < KV_SMS_NUMBER_SIZE);

    if (const auto page = SMS_DecodePdu_CellBroadcast(pdu)) check(page->size() <= pdu.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const u8> octets(data, size);
    decode(CODE_Bytes2String(octets));
    decode(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
