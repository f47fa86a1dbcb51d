// Decoding of WAP push SMS: octets, time stamp, reassembly, WSP push PDU,
// m-notification-ind and m-delivery-ind. No I/O; every read is checked
// against the end of what arrived.
#include "mms/MmsPushDecode.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "mms/MMS_Decoder.h"
#include "mms/MMS_Push.h"

namespace pem::mms {
namespace {

// Takes upper-case digits; any other character counts as 0 and is not reported, so callers cannot
// tell bad text from a zero.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// A semi-octet field of the time stamp: the two characters exchanged, read
// as a decimal number.
int semiOctet(std::string_view two)
{
    // "42" gives 24. Both characters must be there; the callers check the length first.
    return hexDigit(two[1]) * 10 + hexDigit(two[0]);
}

// Owns a record until it is handed out.
template <typename Record>
struct Owned {
    Record* record;
    int kind;
    // After release() this runs with a null record, so fnMMS_FreeMessageMem has to accept null. On
    // every other way out of a parser it frees the half-filled record.
    ~Owned() { fnMMS_FreeMessageMem(record, kind); }
    Record* release()
    {
        Record* r = record;
        record = nullptr;
        return r;
    }
};

// The push's content type: a well-known code or a name.
struct PushContentType {
    // Stays -1 when the type came as a name or could not be read; with the name empty as well, the
    // type matches nothing.
    int code = -1;
    std::string name;
};

std::string textAt(Cursor& cur, size_t maxLength)
{
    std::string text;
    while (!cur.atEnd() && *cur.pos != 0) {
        // Characters past maxLength are dropped, but the cursor still runs on to the 0 or the end.
        // The limit of 40 leaves room for the 31 characters of kMmsType, and a name cut at 40
        // cannot equal it.
        if (text.size() < maxLength)
            text.push_back(static_cast<char>(*cur.pos));
        ++cur.pos;
    }
    return text;
}

// Takes the cursor by value, so the caller's position does not move. The octet BE alone and the
// sequence 03 BE 81 EA both give code 0x3E; parameters behind the media are not looked at.
PushContentType readContentType(Cursor cur)
{
    PushContentType type;
    if (cur.atEnd())
        return type;
    const uint8_t first = *cur.pos;
    if (first >= 0x20 && first <= 0x7F) {
        type.name = textAt(cur, 40);
    } else if (first >= 0x80) {
        type.code = first & 0x7F;
    } else if (first <= 30) {
        ++cur.pos;
        if (!cur.atEnd() && *cur.pos >= 0x80)
            type.code = *cur.pos & 0x7F;
    } else { // 31: a length quote and a uintvar
        ++cur.pos;
        uint32_t length = 0;
        if (!mmiPushOctets2Uintvar(cur.pos, cur.end, length) || cur.atEnd())
            return type;
        if (*cur.pos > 0x80)
            type.code = *cur.pos & 0x7F;
        else if (*cur.pos >= 0x20 && *cur.pos <= 0x7F)
            type.name = textAt(cur, 40);
    }
    return type;
}

// Steps over an Encoded-string-value whose text could not be converted
// (the host lacks the conversion): the subject is lost, the rest is not.
bool skipEncodedString(Cursor& cur)
{
    if (cur.atEnd())
        return false;
    // A first octet of 1 to 31 is a Value-length, so the whole value can be jumped without
    // understanding it; otherwise the value is plain text up to its 0. The cursor moves only once
    // the end is known to lie within the data.
    if (*cur.pos > 0 && *cur.pos < 32) {
        Cursor inner = cur;
        const auto length = GetLengthValue(inner);
        if (!length || *length > inner.left())
            return false;
        cur.pos = inner.pos + *length;
        return true;
    }
    const void* nul = std::memchr(cur.pos, 0, cur.left());
    if (!nul)
        return false;
    cur.pos = static_cast<const uint8_t*>(nul) + 1;
    return true;
}

constexpr const char* kMmsType = "application/vnd.wap.mms-message";
// On the wire the code carries the top bit, 0xBE; readContentType has already removed it.
constexpr int kMmsTypeCode = 0x3E;

} // namespace

std::vector<uint8_t> ConvertAscIIToHex(std::string_view text)
{
    // Two characters make one octet, so a last odd character is dropped: "1F2" gives the single
    // octet 0x1F.
    std::vector<uint8_t> octets(text.size() / 2);
    for (size_t i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<uint8_t>(ConvertHexStringToInt(text.substr(2 * i, 2)));
    return octets;
}

int ConvertHexStringToInt(std::string_view text)
{
    if (text.empty())
        return 0;
    // A lone character counts as the high digit: "A" gives 160, not 10.
    return 16 * hexDigit(text[0]) + (text.size() > 1 ? hexDigit(text[1]) : 0);
}

bool GetTimeStamp(std::string_view text, PushTimeStamp& stamp)
{
    size_t at = 0;
    // Gives -1 when fewer than two characters are left, which keeps a missing length octet apart
    // from a length of 0.
    auto octetAt = [&text](size_t pos) { return pos + 2 <= text.size() ? ConvertHexStringToInt(text.substr(pos, 2)) : -1; };
    const int scaLength = octetAt(at);
    if (scaLength < 0)
        return false;
    // Positions count characters, two to an octet. With a service centre length of 07 and an
    // 11-digit sender, at goes 16, 18, 34, 38, and the time stamp fills characters 38 to 51.
    at += 2 + 2 * static_cast<size_t>(scaLength);
    at += 2; // first octet
    const int digits = octetAt(at);
    if (digits < 0)
        return false;
    // The sender's length counts digits, not octets, and an odd count is padded to a whole octet:
    // 11 digits take 12 characters.
    at += 2 + 2 + static_cast<size_t>(digits + 1) / 2 * 2; // length, type, digits
    at += 2 + 2; // protocol identifier, coding scheme
    // The 14 characters are the six date and time fields and the zone. Testing them together,
    // before the first write, leaves stamp untouched on failure.
    if (at + 14 > text.size())
        return false;
    int32_t* fields[] = {&stamp.year, &stamp.month, &stamp.day, &stamp.hour, &stamp.minute, &stamp.second};
    for (int32_t* field : fields) {
        *field = semiOctet(text.substr(at, 2));
        at += 2;
    }
    stamp.year += 2000;
    // The zone's tens digit carries the sign in its top bit.
    const int tens = hexDigit(text[at + 1]);
    // The zone counts quarters of an hour, also with its characters exchanged: "23" gives 32,
    // eight hours ahead, and "2B" gives -32, as B is 3 with the sign bit set.
    const int quarters = (tens & 7) * 10 + hexDigit(text[at]);
    stamp.timeZone = (tens & 8) ? -quarters : quarters;
    return true;
}

int mmiPushConcatenate(PushConcatenateContext& context, const uint8_t* octets, size_t length)
{
    if (!octets)
        return kPushError;
    size_t at = 0;
    auto skip = [&at, length](size_t n) {
        at += n;
        return at <= length;
    };
    // Walks the same message layout as GetTimeStamp, but in octets: service centre address, then
    // first octet. The last test makes sure the sender's length can be read.
    if (length < 1 || !skip(1 + octets[0]) || !skip(1) || at >= length)
        return kPushError;
    const size_t digits = octets[at];
    // Passes the sender (length, type, two digits to an octet), then protocol identifier, coding
    // scheme and the seven octets of the time stamp. Two more octets must follow for the two
    // lengths read next.
    if (!skip(1 + 1 + (digits + 1) / 2) || !skip(1 + 1 + 7) || at + 2 > length)
        return kPushError;
    const size_t userDataLength = octets[at];
    const size_t headerLength = octets[at + 1];
    const uint8_t* header = octets + at + 2;
    // The header and the part's data must lie inside the user data, and the
    // user data inside what arrived.
    if (headerLength < 2 || headerLength + 1 > userDataLength || at + 1 + userDataLength > length)
        return kPushError;
    const uint8_t* partData = header + headerLength;
    // The header length does not count its own octet, hence the extra 1: user data of 140 octets
    // with a header of 11 leaves 128 octets for the part.
    const size_t partLength = userDataLength - headerLength - 1;

    // Starts the context afresh, so a new first part replaces whatever an unfinished message had
    // gathered.
    auto startWith = [&context, partData, partLength](uint16_t reference, uint8_t count, uint8_t last) {
        context.reference = reference;
        context.partCount = count;
        context.lastPart = last;
        std::memcpy(context.data.data(), partData, partLength);
        context.dataLength = static_cast<uint16_t>(partLength);
    };
    // Stays -1 until a concatenation element turns up; the code after the loop uses that to
    // recognise a message that came in one piece.
    int result = -1;
    bool ports = false;
    for (size_t i = 0; i < headerLength;) {
        if (i + 2 > headerLength)
            return kPushError;
        const uint8_t id = header[i];
        const size_t elementLength = header[i + 1];
        const uint8_t* value = header + i + 2;
        // The element has to end inside the header before its value is touched. Elements with an
        // unknown id, or too short for their id, are stepped over.
        if (i + 2 + elementLength > headerLength)
            return kPushError;
        if (id == 0x05 && elementLength >= 4) {
            // Ports are 16 bits with the high octet first: 0B 84 is 2948.
            context.destinationPort = static_cast<uint16_t>(value[0] << 8 | value[1]);
            context.originPort = static_cast<uint16_t>(value[2] << 8 | value[3]);
            ports = true;
        } else if (id == 0x04 && elementLength >= 2) {
            context.destinationPort = value[0];
            context.originPort = value[1];
            ports = true;
        } else if (id == 0x00 && elementLength >= 3) {
            const uint8_t reference = value[0], total = value[1], sequence = value[2];
            // Parts are accepted strictly in order. With a total of 3, part 1 sets lastPart to 1,
            // then only part 2 and after it part 3 of the same reference are appended, and part 3
            // completes the message. A repeated or early part gives an error but leaves the
            // gathered data and lastPart as they were.
            if (sequence == 1 && total >= 1) {
                startWith(reference, total, 1);
                result = total == 1 ? kPushComplete : kPushMorePartsExpected;
            } else if (context.lastPart != 0 && reference == context.reference && sequence == context.lastPart + 1 &&
                       sequence <= context.partCount) {
                // Tested before the copy, so a part that does not fit leaves the gathered data
                // unchanged.
                if (context.dataLength + partLength > context.data.size())
                    return kPushError;
                std::memcpy(context.data.data() + context.dataLength, partData, partLength);
                context.dataLength = static_cast<uint16_t>(context.dataLength + partLength);
                context.lastPart = sequence;
                result = sequence < context.partCount ? kPushMorePartsExpected : kPushComplete;
            } else {
                result = kPushError;
            }
        }
        i += elementLength + 2;
    }
    if (result != -1)
        return result;
    // A message without a concatenation element must name its ports to be taken as a push; a
    // concatenated part is accepted without them.
    if (!ports)
        return kPushError;
    // With lastPart 0 the context cannot be continued, so a stray later part is not appended to
    // this finished message.
    startWith(0, 0, 0);
    return kPushComplete;
}

bool mmiPushOctets2Uintvar(const uint8_t*& position, const uint8_t* end, uint32_t& value)
{
    uint32_t result = 0;
    // Each octet adds seven bits, and a set top bit says another follows: 81 00 is 128. When the
    // end or the fifth octet comes first, position and value stay unchanged.
    for (const uint8_t* p = position; p < end && p - position < 5; ++p) {
        result = result << 7 | (*p & 0x7F);
        if (!(*p & 0x80)) {
            value = result;
            position = p + 1;
            return true;
        }
    }
    return false;
}

void* mmiDecodePushData(const uint8_t* data, size_t length, int& kind)
{
    // Octet 0 is the transaction identifier and is not used; octet 1 is the PDU type, 0x06 for a
    // push.
    if (!data || length < 3 || data[1] != 0x06)
        return nullptr;
    const uint8_t* headers = data + 2;
    const uint8_t* end = data + length;
    uint32_t headersLength = 0;
    if (!mmiPushOctets2Uintvar(headers, end, headersLength) || headersLength > static_cast<size_t>(end - headers))
        return nullptr;
    const PushContentType type = readContentType(Cursor{headers, headers + headersLength});
    // The body starts where the headers' length says, so headers behind the content type need no
    // parsing.
    const uint8_t* body = headers + headersLength;
    const size_t bodyLength = static_cast<size_t>(end - body);
    if (bodyLength == 0 || (type.name != kMmsType && type.code != kMmsTypeCode))
        return nullptr;
    if (bodyLength < 2)
        return nullptr;
    // The first field is expected to be the message type, so its value sits in body[1] and selects
    // the parser. On success kind tells the caller what the untyped pointer refers to; on failure
    // it is not set.
    switch (body[1]) {
    case 0x82: {
        MMSPushInfo* info = fnMMS_ParseNotificationInd(body, bodyLength);
        // Nothing can be fetched without a content location.
        if (!info || !info->contentLocation) {
            fnMMS_FreeMessageMem(info, MMS_KIND_NOTIFICATION);
            return nullptr;
        }
        kind = kPushKindNotification;
        return info;
    }
    case 0x86: {
        MmsDeliveryReport* report = fnMMS_ParseDeliveryInd(body, bodyLength);
        if (!report)
            return nullptr;
        kind = kPushKindDeliveryReport;
        return report;
    }
    default:
        return nullptr;
    }
}

MMSPushInfo* fnMMS_ParseNotificationInd(const uint8_t* pdu, size_t length)
{
    if (!pdu)
        return nullptr;
    // Reads field by field. A truncated field returns what was gathered so far, so the caller must
    // expect null members; a wrong message type gives no record at all.
    Owned<MMSPushInfo> owner{static_cast<MMSPushInfo*>(fnMMS_AllocMessageMem(MMS_KIND_NOTIFICATION)),
                             MMS_KIND_NOTIFICATION};
    MMSPushInfo* info = owner.record;
    if (!info)
        return nullptr;
    Cursor cur{pdu, pdu + length};
    // Frees the earlier text, so a field that occurs twice keeps its last value without leaking
    // the first.
    auto setText = [](char* old, const std::string& text) {
        std::free(old);
        return copyText(text.c_str());
    };
    // A field that runs past the end ends the parse as running out of octets.
    while (!cur.atEnd()) {
        Cursor probe{cur.pos + 1, cur.end};
        switch (*cur.pos) {
        case 0x83: {
            const auto text = MyDecodeTextString(probe);
            if (!text)
                return owner.release();
            info->contentLocation = setText(info->contentLocation, *text);
            break;
        }
        case 0x88: {
            const auto valueLength = GetLengthValue(probe);
            // At least two octets are needed, the token and the start of the integer. 05 81 03 02
            // A3 00 gives token 0x81 and 172800, two days in seconds.
            if (!valueLength || *valueLength < 2 || *valueLength > probe.left())
                return owner.release();
            Cursor value{probe.pos, probe.pos + *valueLength};
            // Moving probe to the end of the value first means an unreadable number costs only the
            // expiry, and the next field is still found.
            probe.pos = value.end;
            info->expiryToken = *value.pos++;
            if (const auto expiry = OctetsToLongInt(value))
                info->expiry = static_cast<uint32_t>(*expiry);
            break;
        }
        case 0x89: {
            const auto valueLength = GetLengthValue(probe);
            if (!valueLength || *valueLength == 0 || *valueLength > probe.left())
                return owner.release();
            Cursor value{probe.pos, probe.pos + *valueLength};
            probe.pos = value.end;
            // 0x80 says an address is present. With another token, or an address that cannot be
            // decoded, the sender stays as it was and the parse goes on.
            if (*value.pos++ == 0x80) {
                if (const auto from = DecodeAddressString(value))
                    info->from = setText(info->from, *from);
            }
            break;
        }
        case 0x8A:
            if (probe.atEnd())
                return owner.release();
            info->messageClass = *probe.pos++;
            break;
        case 0x8C:
            if (probe.atEnd() || *probe.pos != 0x82)
                return nullptr;
            ++probe.pos;
            break;
        case 0x8D:
            if (probe.atEnd())
                return owner.release();
            ++probe.pos;
            break;
        case 0x8E: {
            const auto size = OctetsToLongInt(probe);
            if (!size)
                return owner.release();
            info->messageSize = static_cast<uint32_t>(*size);
            break;
        }
        case 0x96: {
            Cursor field = probe;
            // skipEncodedString starts from the same field cursor, so it relies on a failed
            // DecodeEncodedString leaving that cursor at the start of the value.
            if (const auto subject = DecodeEncodedString(field)) {
                std::free(info->subject);
                info->subject = copyWide(subject->c_str());
            } else if (!skipEncodedString(field)) {
                return owner.release();
            }
            probe = field;
            break;
        }
        case 0x98: {
            const auto text = MyDecodeTextString(probe);
            if (!text)
                return owner.release();
            info->transactionId = setText(info->transactionId, *text);
            break;
        }
        default:
            // The length of an unknown field is not known here, so the parse cannot go past it.
            // The record is still of use if the content location came earlier; otherwise it is
            // freed.
            return info->contentLocation ? owner.release() : nullptr;
        }
        cur.pos = probe.pos;
    }
    return owner.release();
}

MmsDeliveryReport* fnMMS_ParseDeliveryInd(const uint8_t* pdu, size_t length)
{
    if (!pdu)
        return nullptr;
    Owned<MmsDeliveryReport> owner{static_cast<MmsDeliveryReport*>(fnMMS_AllocMessageMem(MMS_KIND_DELIVERY_REPORT)),
                                   MMS_KIND_DELIVERY_REPORT};
    MmsDeliveryReport* report = owner.record;
    if (!report)
        return nullptr;
    Cursor cur{pdu, pdu + length};
    // Same scheme as the notification parser: probe reads a field, cur follows, and a truncated
    // field returns the record gathered so far.
    while (!cur.atEnd()) {
        Cursor probe{cur.pos + 1, cur.end};
        switch (*cur.pos) {
        case 0x85: {
            const auto date = OctetsToLongInt(probe);
            if (!date)
                return owner.release();
            report->date = static_cast<uint32_t>(*date);
            break;
        }
        case 0x8B: {
            const auto id = MyDecodeTextString(probe);
            if (!id)
                return owner.release();
            std::free(report->messageId);
            report->messageId = copyText(id->c_str());
            break;
        }
        case 0x8C:
            if (probe.atEnd() || *probe.pos != 0x86)
                return nullptr;
            ++probe.pos;
            break;
        case 0x8D:
        case 0x95:
            if (probe.atEnd())
                return owner.release();
            // Version and status are both single octets and share this branch; only the status is
            // kept, as the raw octet.
            if (*cur.pos == 0x95)
                report->status = *probe.pos;
            ++probe.pos;
            break;
        case 0x97: {
            const auto to = DecodeAddressString(probe);
            if (!to)
                return owner.release();
            std::free(report->to);
            report->to = copyText(to->c_str());
            break;
        }
        default:
            // Stricter than the notification parser: an unknown field discards the report,
            // whatever was read before it.
            return nullptr;
        }
        cur.pos = probe.pos;
    }
    return owner.release();
}

} // namespace pem::mms
