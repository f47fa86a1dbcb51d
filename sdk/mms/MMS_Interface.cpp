// MMS PDU builders and the parsers of the centre's confirmations.
#include "mms/MMS_Interface.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "mms/MMS_Coder.h"
#include "mms/MMS_Decoder.h"
#include "mms/MMS_Push.h"
#include "mms/MmsCharset.h"
#include "mms/MmsLog.h"

namespace pem::mms {
namespace {

void header(Octets& out, uint8_t field, uint8_t value)
{
    out.push_back(field);
    out.push_back(value);
}

void transaction(Octets& out, const char* id)
{
    out.push_back(0x98);
    EncodeTextString(out, id ? id : "");
}

// Type, transaction id, version 1.2 and X-Mms-Report-Allowed of the PDUs
// that answer a notification.
Octets answerHeaders(uint8_t type, const char* transactionId, int reportAllowed)
{
    Octets out;
    header(out, 0x8C, type);
    transaction(out, transactionId);
    header(out, 0x8D, 0x92);
    header(out, 0x91, reportAllowed ? 0x80 : 0x81);
    return out;
}

// Expiry or delivery time: Value-length, token, Long-integer.
void timeField(Octets& out, uint8_t field, uint8_t token, int32_t seconds)
{
    // The + 2 below covers the token and the octet holding n. An expiry of 3600 seconds (0x0E10)
    // is written as 88 04 81 02 0E 10. Both calls are made for positive times, so n is at least 1.
    const int n = GetLongIntLength(static_cast<uint32_t>(seconds));
    out.push_back(field);
    EncodeValueLength(out, static_cast<uint32_t>(n + 2));
    out.push_back(token);
    out.push_back(static_cast<uint8_t>(n));
    LongInt2Octets(out, static_cast<uint32_t>(seconds));
}

// Frees a half-filled record on each early return of a parser. release() clears the pointer first,
// so the destructor no longer holds the record that is handed to the caller.
template <typename Record>
struct RecordOwner {
    Record* record;
    int kind;
    ~RecordOwner() { fnMMS_FreeMessageMem(record, kind); }
    Record* release() { Record* r = record; record = nullptr; return r; }
};

char* newText(const std::string& text) { return strdup(text.c_str()); }

wchar_t* newWide(const std::wstring& text) { return copyWide(text.c_str()); }

} // namespace

// Writes the send request field by field and returns a malloc'd buffer the caller frees, or null.
// Type, transaction id and version come first and the body last, because a reader takes everything
// from the content type onwards as body.
uint8_t* fnMMS_MakeSendMessagePdu(const MmsSendRequest* request, int32_t* length)
{
    if (!request || !length)
        return nullptr;
    Octets out;
    header(out, 0x8C, 0x80);
    transaction(out, request->transactionId);
    header(out, 0x8D, 0x90);
    // The sender field has a value one octet long, the token 0x81, which asks the centre to insert
    // the sender's address. An address given in full would follow the token 0x80, as the retrieve
    // parser expects.
    out.insert(out.end(), {0x89, 0x01, 0x81});
    // Packed fields are read by value, never bound to references.
    const char* const to = request->to;
    const char* const cc = request->cc;
    const char* const bcc = request->bcc;
    const std::pair<uint8_t, const char*> addresses[] = {{0x97, to}, {0x82, cc}, {0x81, bcc}};
    for (const auto& [field, address] : addresses) {
        // A null address leaves out its whole field, the field octet included.
        if (!address)
            continue;
        out.push_back(field);
        EncodeAddressString(out, address);
    }
    if (request->subject) {
        out.push_back(0x96);
        EncodeEncodedString(out, request->subject);
    }
    header(out, 0x8A, 0x80);
    // A time of zero or less leaves the field out, so the centre's own default applies.
    if (request->expiry > 0)
        timeField(out, 0x88, 0x81, request->expiry);
    if (request->deliveryTime > 0)
        timeField(out, 0x87, (request->deliveryTimeRelative & 0xFF) ? 0x81 : 0x80, request->deliveryTime);
    header(out, 0x8F, 0x81);
    header(out, 0x94, request->senderVisible ? 0x81 : 0x80);
    header(out, 0x86, request->deliveryReport ? 0x80 : 0x81);
    header(out, 0x90, request->readReport ? 0x80 : 0x81);
    // This builder writes no 0x84 content type field, so the body bytes follow the last header
    // directly and must bring it with them. That is the same form in which parseRetrieveConf
    // stores a received body.
    if (request->body && request->bodyLength > 0)
        out.insert(out.end(), request->body, request->body + request->bodyLength);
    return copyOut(out, length);
}

uint8_t* fnMMS_MakeNotifyRespPdu(const char* transactionId, int reportAllowed, uint8_t status, int32_t* length)
{
    if (!transactionId || !length)
        return nullptr;
    // The answer to a notification: the headers it shares with the acknowledgement, then the
    // status octet, which is passed through as given and so must already be in its encoded form.
    Octets out = answerHeaders(0x83, transactionId, reportAllowed);
    header(out, 0x95, status);
    return copyOut(out, length);
}

uint8_t* fnMMS_MakeAcknowledgePdu(const char* transactionId, int reportAllowed, int32_t* length)
{
    if (!transactionId || !length)
        return nullptr;
    return copyOut(answerHeaders(0x85, transactionId, reportAllowed), length);
}

uint8_t* fnMMS_MakeReadReportPdu(const char* transactionId, const char* to, const char* subject, int32_t* length)
{
    if (!transactionId || !to || !subject || !length)
        return nullptr;
    Octets out;
    header(out, 0x8C, 0x80);
    transaction(out, transactionId);
    header(out, 0x8D, 0x90);
    out.insert(out.end(), {0x89, 0x01, 0x81});
    out.push_back(0x97);
    EncodeAddressString(out, to);
    out.push_back(0x96);
    // The first byte selects the form. Below 0x80 the subject goes out as plain text, so "Hi"
    // gives 96 48 69 00 and an empty subject 96 00. The cast is needed where char is signed, as a
    // byte from 0x80 up would compare as negative.
    if (static_cast<uint8_t>(subject[0]) < 0x80) {
        EncodeString(out, subject);
    } else if (const auto wide = LocalToUnicode(subject)) {
        EncodeEncodedString(out, wide->c_str());
    } else {
        EncodeTextString(out, subject); // the host cannot convert it: quoted as it is
    }
    header(out, 0x8A, 0x83);
    // 0x81 means no for both fields, as in the send request: a read report asks for neither a
    // delivery report nor another read report.
    header(out, 0x86, 0x81);
    header(out, 0x90, 0x81);
    // A content type in its one-octet form, then a multipart entry count of 0: the report has a
    // body without parts.
    out.insert(out.end(), {0x84, 0xA3, 0x00});
    return copyOut(out, length);
}

// Walks the fields, each one octet of name and then its value, and returns a record the caller
// must free with fnMMS_FreeMessageMem. The octets 8C 81 98 7F 31 00 8D 90 92 80 give type 0x81,
// transaction id "1", version 0x90 and status 0x80. A field cut short by the end of the data
// discards the whole record.
MmsSendConf* fnMMS_ParseSendConf(const uint8_t* pdu, int32_t length)
{
    if (!pdu || length <= 0)
        return nullptr;
    RecordOwner<MmsSendConf> owner{static_cast<MmsSendConf*>(fnMMS_AllocMessageMem(MMS_KIND_SEND_CONF)),
                                   MMS_KIND_SEND_CONF};
    MmsSendConf* conf = owner.record;
    if (!conf)
        return nullptr;
    Cursor cur{pdu, pdu + length};
    bool known = true;
    while (known && !cur.atEnd()) {
        Cursor probe{cur.pos + 1, cur.end};
        std::optional<std::string> text;
        switch (*cur.pos) {
        case 0x8C: case 0x8D: case 0x92: {
            if (probe.atEnd())
                return nullptr;
            const uint8_t value = *probe.pos++;
            (*cur.pos == 0x8C ? conf->messageType : *cur.pos == 0x8D ? conf->version : conf->responseStatus) = value;
            break;
        }
        case 0x8B:
        case 0x98:
            if (!(text = MyDecodeTextString(probe)))
                return nullptr;
            // A field that comes twice replaces its first copy, which is freed here so that it
            // does not leak.
            std::free(*cur.pos == 0x8B ? conf->messageId : conf->transactionId);
            (*cur.pos == 0x8B ? conf->messageId : conf->transactionId) = newText(*text);
            break;
        case 0x93:
            if (!(text = DecodeString(probe)))
                return nullptr;
            std::free(conf->responseText);
            conf->responseText = newText(*text);
            break;
        default:
            // The size of an unknown field's value is not known, so parsing stops here. What was
            // read before it is kept, and the result still counts if the transaction id was among
            // it. `continue` skips the cursor step below and the loop condition ends the loop.
            known = false;
            continue;
        }
        cur.pos = probe.pos;
    }
    if (!conf->transactionId)
        return nullptr;
    return owner.release();
}

int fnMMS_RecvSendConfData(const uint8_t* pdu, int32_t length)
{
    if (!pdu || length < 1)
        return 10;
    MmsSendConf* conf = fnMMS_ParseSendConf(pdu, length);
    if (!conf)
        return 10;
    // Copied out because the record is freed before the result is formed.
    const uint8_t status = conf->responseStatus;
    if (status == 0x82) {
        KVLOG("MMS_Interface.log", 2, "sercer reject return!");
        KVLOG("MMS_Interface.log", 2, "%s", conf->responseText ? conf->responseText : "");
    }
    fnMMS_FreeMessageMem(conf, MMS_KIND_SEND_CONF);
    // 0x80 to 0x88 map to 0 to 8, so 0x80 returns 0 and 0x82 returns 2; other values give 9. The
    // 10 above stands for data that could not be parsed.
    return status >= 0x80 && status <= 0x88 ? status - 0x80 : 9;
}

namespace {

// Shared by the full parse and the one for headers alone. It reads fields until 0x84, which ends
// the headers. Unlike the parser of the send confirmation, it rejects the message on an unknown
// field, and each return of null frees what was collected so far.
MmsRetrieveConf* parseRetrieveConf(const uint8_t* pdu, int32_t length, bool copyBody)
{
    if (!pdu || length <= 0)
        return nullptr;
    RecordOwner<MmsRetrieveConf> owner{
        static_cast<MmsRetrieveConf*>(fnMMS_AllocMessageMem(MMS_KIND_RETRIEVE_CONF)), MMS_KIND_RETRIEVE_CONF};
    MmsRetrieveConf* conf = owner.record;
    if (!conf)
        return nullptr;
    Cursor cur{pdu, pdu + length};
    // Replaces a text field (packed fields are assigned, never bound).
    auto setText = [](char*& field, const std::optional<std::string>& text) {
        std::free(field);
        field = text ? newText(*text) : nullptr;
    };
    while (!cur.atEnd()) {
        const uint8_t field = *cur.pos;
        Cursor probe{cur.pos + 1, cur.end};
        if (field == 0x84) {
            // The body starts at the 0x84 octet itself, not behind it, so the count is at least 1.
            // It is stored even when the body is not copied, which lets a caller learn the size
            // from the headers alone.
            const size_t bodyLength = cur.left();
            conf->bodyLength = static_cast<int32_t>(bodyLength);
            if (!copyBody)
                return owner.release();
            auto* body = static_cast<uint8_t*>(std::malloc(bodyLength));
            if (!body)
                return nullptr;
            std::memcpy(body, cur.pos, bodyLength);
            conf->body = body;
            return owner.release();
        }
        switch (field) {
        case 0x8C:
            // Here 0x84 is the value of the type field, unlike the 0x84 field that opens the body.
            // A message of another type is refused at this point.
            if (probe.atEnd() || *probe.pos++ != 0x84)
                return nullptr;
            break;
        case 0x8D:
        case 0x8A:
        case 0x8F:
        case 0x86:
        case 0x90: {
            if (probe.atEnd())
                return nullptr;
            const uint8_t value = *probe.pos++;
            if (field == 0x8A) conf->messageClass = value;
            else if (field == 0x8F) conf->priority = value;
            else if (field != 0x8D && (value == 0x80 || value == 0x81)) {
                // 0x80 is yes and 0x81 no, the reverse of their numeric order and the same mapping
                // the send builder writes. Other values are stepped over and leave the flag
                // unchanged, and the version octet is read without being stored.
                const int32_t flag = value == 0x80 ? 1 : 0;
                if (field == 0x86) conf->deliveryReport = flag;
                else conf->readReport = flag;
            }
            break;
        }
        case 0x98:
        case 0x8B: {
            const auto text = MyDecodeTextString(probe);
            if (!text)
                return nullptr;
            char* copy = newText(*text);
            if (field == 0x98) { std::free(conf->transactionId); conf->transactionId = copy; }
            else { std::free(conf->messageId); conf->messageId = copy; }
            break;
        }
        case 0x85: {
            const auto date = OctetsToLongInt(probe);
            if (!date)
                return nullptr;
            conf->date = static_cast<uint32_t>(*date);
            break;
        }
        case 0x89: {
            const auto valueLength = GetLengthValue(probe);
            if (!valueLength || *valueLength == 0 || *valueLength > probe.left())
                return nullptr;
            // The address is decoded in a window limited to its own value, while the outer cursor
            // jumps to the value's end, so octets left behind the address are skipped.
            Cursor value{probe.pos, probe.pos + *valueLength};
            probe.pos = value.end;
            // The token 0x80 says an address follows. For 89 10 80 and then "+123/TYPE=PLMN" with
            // its 0, the value is 1 + 14 + 1 = 16 octets long and the sender becomes "+123". With
            // another token the sender field is left alone.
            if (*value.pos++ == 0x80) {
                const auto from = DecodeAddressString(value);
                if (!from)
                    return nullptr;
                std::free(conf->from);
                conf->from = newText(*from);
            }
            break;
        }
        case 0x97:
        case 0x82:
        case 0x81: {
            const auto address = DecodeAddressString(probe);
            if (!address)
                return nullptr;
            // setText takes a reference, so the packed member passes through a local. The old text
            // is freed inside the call, and the member must be assigned right after it. A 0x81
            // address is decoded to step over it and is not kept.
            if (field == 0x97) { char* to = conf->to; setText(to, address); conf->to = to; }
            else if (field == 0x82) { char* cc = conf->cc; setText(cc, address); conf->cc = cc; }
            break;
        }
        // Both forms are accepted, with or without length and charset. A subject in a charset the
        // decoder does not handle fails the whole message.
        case 0x96: {
            const auto subject = DecodeEncodedString(probe);
            if (!subject)
                return nullptr;
            std::free(conf->subject);
            conf->subject = newWide(*subject);
            break;
        }
        default:
            return nullptr;
        }
        // Each case has moved the probe past its value by now, so the cursor lands on the next
        // field octet.
        cur.pos = probe.pos;
    }
    // Reached when the data ends without a 0x84 field: the headers are returned and no body has
    // been set.
    return owner.release();
}

} // namespace

MmsRetrieveConf* fnMMS_ParseRetrieveConf(const uint8_t* pdu, int32_t length)
{
    return parseRetrieveConf(pdu, length, true);
}

MmsRetrieveConf* parseRetrieveConfHeaders(const uint8_t* pdu, int32_t length)
{
    return parseRetrieveConf(pdu, length, false);
}

// Builds an id from the local time and a random number, which tells apart ids made within the same
// second. The struct tm values go in raw: tm_year counts from 1900 and tm_mon from 0, so the year
// 2000 appears as 100 and January as 0. snprintf cuts the id to fit `size` and still ends it with
// a 0.
void mmiMmsGetTransationID(char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::snprintf(buffer, size, "%s-%d-%d-%d-%d:%d:%d-%d", "KIV_MMS_", local.tm_year, local.tm_mon, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec, std::rand());
}

} // namespace pem::mms
