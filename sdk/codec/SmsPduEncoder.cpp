/*
 * Builds one hex PDU for each part of a text that has already been split. SMS_EncodePdu checks the
 * request, prepares the fields that are the same in every part, and then joins them in a loop with
 * what userData returns for that part. A refusal at any point gives no parts at all, so a caller
 * never gets half a message.
 */
#include "codec/SmsPduEncoder.h"

#include "codec/HexText.h"
#include "codec/SeptetPacking.h"
#include "codec/SmsFields.h"
#include "codec/SmsPdu.h"

namespace {

constexpr u8 kSubmitFirstOctet = 0x11;  // SMS-SUBMIT, relative validity period
constexpr u8 kStatusReportRequest = 0x20;
constexpr u8 kDcsGsm7 = 0x00;
constexpr u8 kDcsUcs2 = 0x08;
constexpr size_t kPduMaxHex = KV_SMS_PDU_SIZE - 1;

std::string hex(u8 octet) { return CODE_Bytes2String(std::span<const u8>(&octet, 1)); }

// TP-UDL and TP-UD of one part.
std::string userData(const SmsSplit& split, size_t index, const SmsEncodeOptions& options) {
    const bool concatenated = split.parts.size() > 1;
    const std::vector<u8> shifts = split.shiftElements();
    std::vector<u8> header;
    if (concatenated || !shifts.empty()) {
        // The length octet does not count itself. A concatenation element takes five octets and
        // each shift element three.
        header.push_back(static_cast<u8>(SMS_PartHeaderOctets(concatenated, shifts.size()) - 1));
        // Parts are numbered from 1; the decoder ignores a concatenation element whose sequence is
        // 0.
        if (concatenated)
            header.insert(header.end(), {SMS_IEI_CONCAT_8BIT, 3, options.reference,
                                         static_cast<u8>(split.parts.size()), static_cast<u8>(index + 1)});
        for (const u8 iei : shifts) header.insert(header.end(), {iei, 1, static_cast<u8>(split.language)});
    }
    const auto [begin, end] = split.parts[index];
    std::vector<u8> octets;
    u8 udl = 0;
    if (split.gsm7) {
        std::vector<u8> septets(split.codes.begin() + begin, split.codes.begin() + end);
        octets = CODE_PackUserData(header, septets);
        // For GSM text the length is in septets, with header and fill bits included: a 6-octet
        // header counts as 7, so 153 codes give 160.
        udl = static_cast<u8>(CODE_HeaderSeptets(header.size()) + septets.size());
        // The two extra octets are added after the length is set, so udl does not count them,
        // though the PDU length does.
        if (concatenated && options.padLongGsm7Parts) octets.insert(octets.end(), {0, 0});
    } else {
        octets = header;
        // UCS-2 goes high octet first, and its length below is in octets with the header included.
        for (size_t i = begin; i < end; ++i) octets.insert(octets.end(), {u8(split.codes[i] >> 8), u8(split.codes[i])});
        udl = static_cast<u8>(octets.size());
    }
    return hex(udl) + CODE_Bytes2String(octets);
}

}  // namespace

// Relative validity codes step in units that grow with the value: 0x8F is (143 + 1) × 5 minutes =
// 12 hours, and 0xAD is 173 - 166 = 7 days.
u8 SMS_EncodeStoreDuration(int index) {
    switch (index) {
    case 0: return 0x8F;  // 12 hours
    case 1: return 0xA7;  // one day
    case 2: return 0xAD;  // one week
    default: return 0xFF; // 63 weeks
    }
}

std::optional<std::vector<SmsEncodedPart>> SMS_EncodePdu(const SmsEncodeRequest& request, const SmsSplit& split,
                                                         const SmsEncodeOptions& options) {
    if (request.type != KV_SMS_TYPE_SUBMIT && request.type != KV_SMS_TYPE_DELIVER) return std::nullopt;
    if (split.parts.empty() || split.parts.size() > KV_SMS_MAX_PARTS) return std::nullopt;
    const auto address = SMS_ParseNumber(request.destination);
    auto centre = SMS_ParseNumber(request.serviceCentre);
    if (!address || !centre) return std::nullopt;
    // An empty centre is left alone so that it still encodes as "0181".
    if (request.internationalCentre && !centre->digits.empty()) centre->international = true;

    const std::string sca = SMS_EncodeSca(*centre);
    const std::string tpda = SMS_EncodeTpda(*address);
    // This must match the condition under which userData writes a header; otherwise a receiver
    // would take header octets for text, or text for a header.
    const bool udhi = split.parts.size() > 1 || !split.shiftElements().empty();
    const std::string dcs = hex(split.gsm7 ? kDcsGsm7 : kDcsUcs2);

    u8 first = request.type == KV_SMS_TYPE_SUBMIT ? kSubmitFirstOctet : 0x00;
    if (udhi) first |= SMS_FIRST_OCTET_UDHI;
    // Kept apart from first because the report request may be limited to the last part.
    const u8 reported = request.statusReport && request.type == KV_SMS_TYPE_SUBMIT ? first | kStatusReportRequest : first;

    std::vector<SmsEncodedPart> parts;
    for (size_t i = 0; i < split.parts.size(); ++i) {
        const bool last = i + 1 == split.parts.size();
        std::string tpdu;
        if (request.type == KV_SMS_TYPE_SUBMIT) {
            const bool report = !options.reportOnLastPartOnly || split.parts.size() < 2 || last;
            // The two "00" octets are the message reference, before the address, and the protocol
            // identifier, after it.
            tpdu = hex(report ? reported : first) + "00" + tpda + "00" + dcs +
                   hex(SMS_EncodeStoreDuration(request.validityIndex));
        } else {
            // A DELIVER has no message reference and carries a time stamp where the SUBMIT has its
            // validity period.
            tpdu = hex(first) + tpda + "00" + dcs + SMS_EncodeTimeStamp(request.time);
        }
        tpdu += userData(split, i, options);
        if (sca.size() + tpdu.size() > kPduMaxHex) return std::nullopt;
        // The length is in hex characters, two per octet, and leaves out the service centre field.
        parts.push_back({sca + tpdu, static_cast<int>(tpdu.size())});
    }
    return parts;
}
