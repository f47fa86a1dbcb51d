// Multipart bodies. The encoder sizes its output from what it writes (any
// name or type length fits); the splitter never reads past the body's end
// and never copies part data.
#include "mms/MmsBody.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mms/MMS_Coder.h"
#include "mms/MMS_Decoder.h"
#include "mms/MMS_Push.h"
#include "mms/MmsContentType.h"

namespace pem::mms {
namespace {

// Builds and splits WSP multipart bodies. Encoding goes from the content record through
// appendSmilEntry and appendMediaEntry, which assemble a header block and hand it to appendEntry
// with the data. Decoding walks the same layout with a bounded cursor and gives parts whose data
// lie inside the received body, so that body must outlive the content. The two free functions
// differ in who owns the data: using the one for composed contents on a split one would free
// memory inside the body, and the reverse would leak the SMIL text.
constexpr const char* kSmilType = "application/smil";
// Ties the start parameter of the body's type to the content id of the SMIL entry. Both must carry
// the same text, or a receiver cannot tell which part is the presentation.
constexpr const char* kSmilStart = "<AAAA>";

const char* orEmpty(const char* text) { return text ? text : ""; }

// The content-type value (media and parameters) behind its length.
void appendTypeValue(Octets& headers, const Octets& value)
{
    EncodeValueLength(headers, static_cast<uint32_t>(value.size()));
    headers.insert(headers.end(), value.begin(), value.end());
}

// An entry is header length, data length, headers, data, with both lengths as uintvars. Null data
// or a length of 0 or less gives an entry with data length 0; it is still written, because the
// entry count is already in the output.
void appendEntry(Octets& out, const Octets& headers, const uint8_t* data, int32_t dataLength)
{
    const uint32_t size = dataLength > 0 && data ? static_cast<uint32_t>(dataLength) : 0;
    EncodeUintvar(out, static_cast<uint32_t>(headers.size()));
    EncodeUintvar(out, size);
    out.insert(out.end(), headers.begin(), headers.end());
    if (size)
        out.insert(out.end(), data, data + size);
}

void appendSmilEntry(Octets& out, const MmsSmilPart& smil)
{
    Octets value;
    EncodeMediaType(value, orEmpty(smil.contentType));
    // 0x85 opens the WSP name parameter and 0x81 the charset parameter. 0xEA is 106, UTF-8, as a
    // short integer with the high bit set.
    value.push_back(0x85);
    EncodeString(value, "mms.smil");
    value.push_back(0x81);
    value.push_back(0xEA);
    Octets headers;
    appendTypeValue(headers, value);
    // 0xC0 is the Content-ID header. Its value is a quoted string, hence the 0x22 ahead of the
    // text.
    headers.push_back(0xC0);
    headers.push_back(0x22);
    EncodeString(headers, kSmilStart);
    appendEntry(out, headers, smil.data, smil.dataLength);
}

void appendMediaEntry(Octets& out, const MmsMediaPart& part)
{
    const std::string location = orEmpty(part.location);
    Octets value;
    EncodeMediaType(value, orEmpty(part.contentType));
    value.push_back(0x85);
    EncodeString(value, location);
    if (part.hasCharset == 1) {
        value.push_back(0x81);
        // A charset below 128 fits in one octet with the high bit set: 106 gives 0xEA. A larger
        // one, such as 1000 for UCS-2, needs the long form.
        if (part.charset >= 0 && part.charset < 128)
            value.push_back(static_cast<uint8_t>(part.charset | 0x80));
        else
            EncodeLongInteger(value, static_cast<uint32_t>(part.charset));
    }
    Octets headers;
    appendTypeValue(headers, value);
    headers.push_back(0xC0);
    headers.push_back(0x22);
    // The location serves three times: as the name, as the content id in angle brackets and as
    // Content-Location (0x8E). A SMIL src can thus be matched to the part by any of them.
    EncodeString(headers, "<" + location + ">");
    headers.push_back(0x8E);
    EncodeString(headers, location);
    appendEntry(out, headers, part.data, part.dataLength);
}

char* newText(const std::optional<std::string>& text)
{
    return text ? strdup(text->c_str()) : nullptr;
}

// Location and content id from the headers after the content type.
bool readPartHeaders(Cursor headers, MmsMediaPart& part)
{
    while (!headers.atEnd()) {
        const uint8_t field = *headers.pos;
        Cursor probe{headers.pos + 1, headers.end};
        if (field == 0x8E) {
            const auto location = MyDecodeTextString(probe);
            if (!location)
                return true;
            std::free(part.location);
            if (!(part.location = strdup(location->c_str())))
                return false;
        } else if (field == 0xC0) {
            if (!probe.atEnd() && *probe.pos == 0x22)
                ++probe.pos;
            auto id = DecodeString(probe);
            if (!id)
                return true;
            std::string bare;
            // Angle brackets are dropped wherever they stand, so an id sent as AAAA in brackets is
            // stored as plain AAAA.
            for (char c : *id)
                if (c != '<' && c != '>')
                    bare.push_back(c);
            std::free(part.contentId);
            if (!(part.contentId = strdup(bare.c_str())))
                return false;
        } else {
            return true;
        }
        headers.pos = probe.pos;
    }
    return true;
}

void freeParts(MmsMediaPart* part, bool ownTextPlainData)
{
    while (part) {
        MmsMediaPart* next = part->next;
        // The match is exact and has to stay the same as the test in newPart that makes the heap
        // copy; otherwise a host pointer would be freed or a copy lost.
        if (ownTextPlainData && part->contentType && std::strcmp(part->contentType, "text/plain") == 0)
            std::free(part->data);
        std::free(part->location);
        std::free(part->contentId);
        std::free(part->name);
        std::free(part->contentType);
        std::free(part);
        part = next;
    }
}

} // namespace

uint8_t* fnMMS_MakeContentBodyPdu(const MmsContent* content, int32_t* length)
{
    if (!length)
        return nullptr;
    // 0x84 is the Content-Type field. Its value is multipart/related (0xB3) when there is a SMIL
    // part and multipart/mixed (0xA3) when there is none.
    Octets out{0x84};
    if (!content) {
        out.push_back(0xA3);
        out.push_back(0x00);
        return copyOut(out, length);
    }
    // The count goes out ahead of the entries, so it must equal what the append steps below add: a
    // SMIL part and two media parts give 3.
    uint32_t entries = content->smil ? 1 : 0;
    for (const MmsMediaPart* p = content->parts; p; p = p->next)
        ++entries;
    if (content->smil) {
        // 0x89 carries the type of the root part and 0x8A its content id, both of which point the
        // receiver to the SMIL entry.
        Octets value{0xB3, 0x89};
        EncodeMediaType(value, orEmpty(content->smil->contentType));
        value.push_back(0x8A);
        EncodeString(value, kSmilStart);
        appendTypeValue(out, value);
    } else {
        out.push_back(0xA3);
    }
    EncodeUintvar(out, entries);
    if (content->smil)
        appendSmilEntry(out, *content->smil);
    for (const MmsMediaPart* p = content->parts; p; p = p->next)
        appendMediaEntry(out, *p);
    return copyOut(out, length);
}

MmsContent* fnMMS_GetMediaDataFromPdu(const uint8_t* body, int32_t length)
{
    if (!body || length <= 0)
        return nullptr;
    Cursor cur{body, body + length};
    if (*cur.pos != 0x84) {
        std::printf("TempValue != 0x84\n");
        return nullptr;
    }
    ++cur.pos;
    const auto bodyType = GetContentType(cur);
    const auto count = bodyType ? OctetsToUintvar(cur) : std::nullopt;
    if (!count)
        return nullptr;
    if (*count == 0) {
        std::printf("mms content is Empty\n");
        return nullptr;
    }
    std::printf("Element_Num = %u\n", *count);
    auto* content = static_cast<MmsContent*>(std::calloc(1, sizeof(MmsContent)));
    if (!content)
        return nullptr;
    MmsMediaPart** tail = &content->parts;
    // The announced count is only an upper limit. The loop also ends with the body, and no memory
    // is reserved from the count.
    for (uint32_t i = 0; i < *count && !cur.atEnd(); ++i) {
        const auto headerLength = OctetsToUintvar(cur);
        // The header length is compared first, so the subtraction in the data check cannot wrap,
        // while a sum of both lengths could. With 10 octets left, 4 octets of headers allow at
        // most 6 of data.
        const auto dataLength = headerLength ? OctetsToUintvar(cur) : std::nullopt;
        // An entry whose headers or data run past the body ends the split.
        if (!dataLength || *headerLength > cur.left() || *dataLength > cur.left() - *headerLength)
            break;
        Cursor headers{cur.pos, cur.pos + *headerLength};
        const uint8_t* const data = headers.end;
        // The cursor moves to the next entry before this one is read, so each continue below skips
        // just this entry.
        cur.pos = data + *dataLength;
        const auto type = GetContentType(headers);
        if (!type)
            continue;
        if (type->type == kSmilType) {
            if (content->smil)
                continue; // the first presentation holds
            content->smil = static_cast<MmsSmilPart*>(std::calloc(1, sizeof(MmsSmilPart)));
            if (!content->smil || !(content->smil->contentType = strdup(kSmilType))) {
                fnMMS_FreeMediaData(content);
                return nullptr;
            }
            content->smil->data = const_cast<uint8_t*>(data);
            content->smil->dataLength = static_cast<int32_t>(*dataLength);
            continue;
        }
        auto* part = static_cast<MmsMediaPart*>(std::calloc(1, sizeof(MmsMediaPart)));
        if (!part) {
            fnMMS_FreeMediaData(content);
            return nullptr;
        }
        *tail = part;
        // The part is linked before its texts are filled, so fnMMS_FreeMediaData also releases one
        // that is half filled.
        tail = &part->next;
        part->data = const_cast<uint8_t*>(data);
        part->dataLength = static_cast<int32_t>(*dataLength);
        part->charset = static_cast<int32_t>(type->charset);
        part->hasCharset = type->hasCharset ? 1 : 0;
        // An absent text is fine, a failed copy is not: each clause holds when there is nothing to
        // copy. The name stands in for a missing location, so that clause has to follow the
        // reading of the headers.
        const bool ok = (!type->type || (part->contentType = newText(type->type))) &&
                        (!type->name || (part->name = newText(type->name))) && readPartHeaders(headers, *part) &&
                        (part->location || !part->name || (part->location = strdup(part->name)));
        if (!ok) {
            fnMMS_FreeMediaData(content);
            return nullptr;
        }
    }
    return content;
}

void fnMMS_FreeContentUnion(MmsContent* content)
{
    if (!content)
        return;
    if (content->smil) {
        std::free(content->smil->contentType);
        std::free(content->smil->data);
        std::free(content->smil);
    }
    freeParts(content->parts, true);
    std::free(content);
}

void fnMMS_FreeMediaData(MmsContent* content)
{
    if (!content)
        return;
    if (content->smil) {
        std::free(content->smil->contentType);
        std::free(content->smil);
    }
    freeParts(content->parts, false);
    std::free(content);
}

} // namespace pem::mms
