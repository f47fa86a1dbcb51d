#include "codec/SmsPduDecoder.h"

#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/HexText.h"
#include "codec/SeptetPacking.h"
#include "codec/SmsDataCoding.h"
#include "codec/SmsFields.h"
#include "codec/Ucs2Text.h"
#include "codec/Utf8Text.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

using Octets = std::span<const u8>;

// Reads octets from the front of a PDU; every read checks what is left.
class Reader {
public:
    explicit Reader(Octets octets) : rest_(octets) {}

    bool empty() const { return rest_.empty(); }
    Octets rest() const { return rest_; }

    bool octet(u8& value) {
        if (rest_.empty()) return false;
        value = rest_.front();
        rest_ = rest_.subspan(1);
        return true;
    }
    bool take(size_t count, Octets& out) {
        if (rest_.size() < count) return false;
        out = rest_.first(count);
        rest_ = rest_.subspan(count);
        return true;
    }
    bool skip(size_t count) {
        Octets ignored;
        return take(count, ignored);
    }

private:
    Octets rest_;
};

// The octets of a PDU in hex text: on the stack for any PDU a modem sends
// (at most 12 + 164 octets), on the heap for a longer text.
class PduOctets {
public:
    bool read(std::string_view hex) {
        octets_ = small_.data();
        if (hex.size() / 2 > small_.size()) {
            large_.resize(hex.size() / 2);
            octets_ = large_.data();
        }
        size_ = hex.size() / 2;
        return CODE_HexToOctets(hex, octets_);
    }
    Octets span() const { return Octets(octets_, size_); }

private:
    std::array<u8, 256> small_;
    std::vector<u8> large_;
    u8* octets_ = nullptr;
    size_t size_ = 0;
};

constexpr u8 kTonMask = 0x70;
constexpr u8 kTonInternational = 0x10;
constexpr u8 kTonAlphanumeric = 0x50;
constexpr size_t kAlphanumericMaxBytes = KV_SMS_NUMBER_SIZE - 1;

// Alphanumeric address: packed default-alphabet septets, as UTF-8 text.
std::string alphanumericAddress(Octets octets, size_t semiOctets) {
    std::vector<u8> septets = CODE_UnpackSeptets(octets, 0, semiOctets * 4 / 7);
    while (!septets.empty() && septets.back() == 0) septets.pop_back();  // fill of the last octet
    return CODE_WideToUtf8(CODE_Gsm7ToUcs2(septets, CODE_LANGUAGE_DEFAULT), kAlphanumericMaxBytes);
}

// TP-OA / TP-DA / TP-RA: length in semi-octets, type, value.
bool readAddress(Reader& in, std::string& out) {
    u8 semiOctets = 0, type = 0;
    if (!in.octet(semiOctets) || !in.octet(type)) return false;
    Octets value;
    if (!in.take((semiOctets + 1u) / 2, value)) return false;
    if ((type & kTonMask) == kTonAlphanumeric) {
        out = alphanumericAddress(value, semiOctets);
        return true;
    }
    out = SMS_DecodeSemiOctets(value, std::min<size_t>(semiOctets, SMS_NUMBER_MAX_DIGITS));
    if ((type & kTonMask) == kTonInternational && !out.empty()) out.insert(out.begin(), '+');
    return true;
}

// The service centre field: octet count, type, digits (no "+").
bool readServiceCentre(Reader& in, std::string& out) {
    u8 length = 0;
    if (!in.octet(length)) return false;
    if (length == 0) return true;
    Octets field;
    if (!in.take(length, field)) return false;
    out = SMS_DecodeSemiOctets(field.subspan(1), SMS_NUMBER_MAX_DIGITS);
    return true;
}

bool readTime(Reader& in, _KV_RAX_DATE_TIME* out) {
    Octets field;
    if (!in.take(7, field)) return false;
    if (out) *out = SMS_DecodeTimeStamp(field.first<7>());
    return true;
}

void clearHeader(SMS_PDU_INFO_T& info) {
    info.reference = info.total = info.sequence = 0;
    info.headerLength = info.elementId = info.elementLength = 0;
    info.languageOctet = 0;
}

// Reads the information elements of a user data header (the octets after
// TP-UDHL). An element that runs past the header ends the reading.
void readHeaderElements(Octets header, SMS_PDU_INFO_T& info) {
    Reader in(header);
    u8 id = 0, length = 0;
    while (in.octet(id) && in.octet(length)) {
        Octets data;
        if (!in.take(length, data)) return;
        info.elementId = id;
        info.elementLength = length;
        if (id == SMS_IEI_CONCAT_8BIT && length == 3 && data[1] >= 1 && data[2] >= 1 && data[2] <= data[1]) {
            info.reference = data[0];
            info.total = data[1];
            info.sequence = data[2];
        } else if (id == 0x08 && length == 4 && data[2] >= 1 && data[3] >= 1 && data[3] <= data[2]) {
            info.reference = static_cast<u16>(data[0] << 8 | data[1]);  // 16-bit reference
            info.total = data[2];
            info.sequence = data[3];
        } else if ((id == SMS_IEI_SINGLE_SHIFT || id == SMS_IEI_LOCKING_SHIFT) && length == 1) {
            info.languageOctet = data[0];
        }
    }
}

// The octets TP-UDL claims: septets packed for the default alphabet, else
// octets.
size_t claimedOctets(u8 udl, SmsAlphabet alphabet) {
    return alphabet == SmsAlphabet::Gsm7 ? (udl * 7u + 7u) / 8u : udl;
}

// TP-UDL and TP-UD by the coding scheme. False when the user data claims
// more than the PDU holds, or when the header does not fit the user data or
// its length.
bool readUserData(Reader& in, SmsAlphabet alphabet, SMS_PDU_INFO_T& info) {
    clearHeader(info);
    info.text.clear();
    u8 udl = 0;
    if (!in.octet(udl)) return false;
    if (in.rest().size() < claimedOctets(udl, alphabet)) return false;
    const Octets data = in.rest().first(std::min(in.rest().size(), SMS_USER_DATA_MAX_OCTETS));
    size_t headerOctets = 0;
    if (info.firstOctet & SMS_FIRST_OCTET_UDHI) {
        if (data.empty() || data[0] + 1u > data.size()) return false;
        headerOctets = data[0] + 1u;
        if (claimedOctets(udl, alphabet) < headerOctets) return false;  // ends inside its header
        info.headerLength = data[0];
        readHeaderElements(data.subspan(1, data[0]), info);
    }
    if (alphabet == SmsAlphabet::Gsm7) {
        const size_t first = CODE_HeaderSeptets(headerOctets);
        const size_t septets = std::min<size_t>(udl, SMS_TEXT_MAX_CHARS);
        if (septets <= first) return true;
        std::array<u8, SMS_TEXT_MAX_CHARS> codes;
        const size_t count = CODE_UnpackSeptets(data, first, septets - first, codes);
        // The sender's national table, if any.
        CODE_Gsm7ToUcs2(std::span<const u8>(codes.data(), count), info.languageOctet, info.text);
    } else if (alphabet == SmsAlphabet::Ucs2) {
        const size_t octets = std::min<size_t>(udl, data.size());
        if (octets > headerOctets) CODE_DecodeUcs2Joined(data.subspan(headerOctets, octets - headerOctets), info.text, true);
    }
    if (info.text.size() > SMS_TEXT_MAX_CHARS) info.text.resize(SMS_TEXT_MAX_CHARS);
    return true;
}

bool decodeDeliver(Reader& in, SMS_PDU_INFO_T& info) {
    u8 pid = 0, dcs = 0;
    if (!readAddress(in, info.originator) || !in.octet(pid) || !in.octet(dcs)) return false;
    if (!readTime(in, &info.time)) return false;
    return readUserData(in, SMS_AlphabetOfDcs(dcs), info);
}

// TP-VP by TP-VPF (bits 4-3): none, enhanced (7), relative (1), absolute (7).
size_t validityOctets(u8 firstOctet) {
    static constexpr size_t kOctets[] = {0, 7, 1, 7};
    return kOctets[(firstOctet >> 3) & 0x03];
}

bool decodeSubmit(Reader& in, SMS_PDU_INFO_T& info) {
    u8 pid = 0, dcs = 0;
    if (!in.skip(1) || !readAddress(in, info.originator) || !in.octet(pid) || !in.octet(dcs)) return false;
    if (!in.skip(validityOctets(info.firstOctet))) return false;
    return readUserData(in, SMS_AlphabetOfDcs(dcs), info);
}

bool decodeStatusReport(Reader& in, SMS_PDU_INFO_T& info) {
    if (!in.skip(1) || !readAddress(in, info.originator) || !readTime(in, nullptr)) return false;
    if (!readTime(in, &info.time) || !in.octet(info.status)) return false;
    info.text.clear();
    if (info.status != 0) info.text.push_back(static_cast<wchar_t>(info.status));
    return true;
}

}  // namespace

bool SMS_DecodePdu(std::string_view pduHex, SMS_PDU_INFO_T& info) {
    info = SMS_PDU_INFO_T{};  // the strings keep their buffers
    PduOctets octets;
    if (!octets.read(pduHex)) return false;
    Reader in(octets.span());
    if (!readServiceCentre(in, info.serviceCentre) || !in.octet(info.firstOctet)) return false;
    switch (info.firstOctet & 0x03) {
    case SMS_MTI_DELIVER: return decodeDeliver(in, info);
    case SMS_MTI_SUBMIT: return decodeSubmit(in, info);
    case SMS_MTI_STATUS_REPORT: return decodeStatusReport(in, info);
    default: return false;
    }
}

bool SMS_DecodePdu_Class0(std::string_view pduHex, SMS_PDU_INFO_T& info) {
    info = SMS_PDU_INFO_T{};
    PduOctets octets;
    if (!octets.read(pduHex)) return false;
    Reader in(octets.span());
    u8 pid = 0, dcs = 0;
    if (!in.octet(info.firstOctet) || !readAddress(in, info.originator) || !in.octet(pid) || !in.octet(dcs))
        return false;
    const SmsAlphabet alphabet = SMS_AlphabetOfDcs(dcs);
    if (alphabet != SmsAlphabet::Gsm7 && alphabet != SmsAlphabet::Ucs2) return false;
    if (!readTime(in, &info.time)) return false;
    return readUserData(in, alphabet, info);
}

std::optional<std::wstring> SMS_DecodePdu_CellBroadcast(std::string_view pageHex) {
    const auto octets = CODE_String2Bytes(pageHex);
    constexpr size_t kHeader = 6;  // serial number (2), message identifier (2), coding, page
    if (!octets || octets->size() <= kHeader) return std::nullopt;
    const u8 dcs = (*octets)[4];
    Octets content = Octets(*octets).subspan(kHeader);
    size_t headerOctets = 0;
    if ((dcs >> 4) == 0x9) {  // message with a user data header
        if (content[0] + 1u > content.size()) return std::nullopt;
        headerOctets = content[0] + 1u;
    }
    switch (SMS_AlphabetOfCbsDcs(dcs)) {
    case SmsAlphabet::Gsm7: {
        size_t first = CODE_HeaderSeptets(headerOctets);
        if ((dcs & 0xF0) == 0x10) first += 3;  // language and CR in front of the text
        return CODE_Gsm7ToUcs2(CODE_UnpackSeptets(content, first, content.size() * 8 / 7), CODE_LANGUAGE_DEFAULT);
    }
    case SmsAlphabet::Ucs2: {
        if ((dcs & 0xF0) == 0x10) headerOctets = 2;  // two septets of language in front
        if (headerOctets > content.size()) return std::nullopt;
        return CODE_JoinSurrogates(CODE_DecodeUcs2(content.subspan(headerOctets)));
    }
    case SmsAlphabet::EightBit: {
        std::wstring text;
        for (const u8 o : content.subspan(headerOctets)) text.push_back(static_cast<wchar_t>(o));
        return text;
    }
    case SmsAlphabet::Unreadable: break;
    }
    return std::wstring();
}
