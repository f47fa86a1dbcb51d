// Content-type codec of message bodies.
#include "mms/MmsContentType.h"

#include <array>

namespace pem::mms {
namespace {

// WSP well-known content types; code = index. "Multipart/" is spelled with a
// capital M as the table assigns it, so lower-case names go out as text.
constexpr std::array<const char*, 0x35> kWellKnown = {
    "*/*", "text/*", "text/html", "text/plain", "text/x-hdml", "text/x-ttml", "text/x-vCalendar",
    "text/x-vCard", "text/vnd.wap.wml", "text/vnd.wap.wmlscript", "text/vnd.wap.channel", "Multipart/*",
    "Multipart/mixed", "Multipart/form-data", "Multipart/byteranges", "Multipart/alternative", "application/*",
    "application/java-vm", "application/x-www-form-urlencoded", "application/x-hdmlc",
    "application/vnd.wap.wmlc", "application/vnd.wap.wmlscriptc", "application/vnd.wap.channelc",
    "application/vnd.wap.uaprof", "application/vnd.wap.wtls-ca-certificate",
    "application/vnd.wap.wtls-user-certificate", "application/x-x509-ca-cert", "application/x-x509-user-cert",
    "image/*", "image/gif", "image/jpeg", "image/tiff", "image/png", "image/bmp",
    "application/vnd.wap.multipart.*", "application/vnd.wap.multipart.mixed",
    "application/vnd.wap.multipart.form-data", "application/vnd.wap.multipart.byteranges",
    "application/vnd.wap.multipart.alternative", "application/xml", "text/xml", "application/vnd.wap.wbxml",
    "application/x-x968-cross-cert", "application/x-x968-ca-cert", "application/x-x968-user-cert",
    "text/vnd.wap.si", "application/vnd.wap.sic", "text/vnd.wap.sl", "application/vnd.wap.slc",
    "text/vnd.wap.co", "application/vnd.wap.coc", "application/vnd.wap.multipart.related",
    "application/vnd.wap.sia",
};

// Media of the general form: a well-known code or a 0-terminated text.
bool readMedia(Cursor& cur, ContentTypeRecord& record)
{
    if (cur.atEnd())
        return false;
    if (*cur.pos >= 0x80) {
        // The low seven bits are the table index: 0x83 is 3, text/plain. A code above 0x34 leaves
        // the type empty but still succeeds, so the parameters behind it are read all the same.
        record.type = DecodeWellKnownContentType(*cur.pos++ & 0x7F);
        return true;
    }
    auto text = DecodeString(cur);
    if (!text)
        return false;
    record.type = std::move(text);
    return true;
}

// Parameters until the value ends or an unknown one comes.
void readParameters(Cursor& cur, ContentTypeRecord& record)
{
    while (!cur.atEnd()) {
        // Each parameter is read through probe, starting one octet past its token, and cur follows
        // at the bottom of the loop only when the value was read whole. A value that fails ends
        // the reading, with the parameters before it kept in the record.
        Cursor probe{cur.pos + 1, cur.end};
        switch (*cur.pos) {
        case 0x81: { // Charset
            const auto charset = DecodeIntegerValue(probe);
            // The range is tested before the cast, so a charset number wider than 32 bits is
            // refused instead of being cut to a different number.
            if (!charset || *charset > UINT32_MAX)
                return;
            record.hasCharset = true;
            record.charset = static_cast<uint32_t>(*charset);
            break;
        }
        case 0x85: { // Name
            auto name = MyDecodeTextString(probe);
            if (!name)
                return;
            record.name = std::move(name);
            break;
        }
        case 0x89: // Type: skipped
            if (!probe.atEnd() && *probe.pos >= 0x80)
                ++probe.pos;
            else if (!DecodeString(probe))
                return;
            break;
        case 0x8A: // Start
        case 0x8B: // Start-info
            if (!DecodeString(probe))
                return;
            break;
        default:
            // An unknown token does not tell how long its value is, so the start of the next
            // parameter cannot be found.
            return;
        }
        cur.pos = probe.pos;
    }
}

} // namespace

uint8_t EncodeContentType(std::string_view type)
{
    for (size_t i = 0; i < kWellKnown.size(); ++i)
        if (type == kWellKnown[i])
            return static_cast<uint8_t>(i);
    return kNotWellKnown;
}

std::optional<std::string> DecodeWellKnownContentType(uint8_t code)
{
    if (code >= kWellKnown.size())
        return std::nullopt;
    return std::string(kWellKnown[code]);
}

void EncodeMediaType(Octets& out, std::string_view type)
{
    const uint8_t code = EncodeContentType(type);
    // image/jpeg has index 0x1E and goes out as the single octet 0x9E. The top bit is what lets
    // readMedia and GetContentType tell a code from a text.
    if (code != kNotWellKnown)
        out.push_back(code | 0x80);
    else
        EncodeString(out, type);
}

std::optional<ContentTypeRecord> ParseContentTypeWithParam(Cursor& cur, size_t* length)
{
    // Reading goes through a copy, so cur stays where it was when the field is refused.
    Cursor probe = cur;
    // A first octet of 0 to 31 starts a Value-length: the length itself up to 30, or 31 as the
    // quote before a longer one.
    if (probe.atEnd() || *probe.pos > 31)
        return std::nullopt;
    const auto valueLength = GetLengthValue(probe);
    if (!valueLength || *valueLength > probe.left())
        return std::nullopt;
    Cursor value{probe.pos, probe.pos + *valueLength};
    ContentTypeRecord record;
    if (!readMedia(value, record))
        return std::nullopt;
    readParameters(value, record);
    // The end comes from the Value-length, not from where the parameters stopped, so parameters
    // left unread are passed over too. The octets 03 83 81 EA give text/plain with charset 106 and
    // a length of 4.
    if (length)
        *length = static_cast<size_t>(value.end - cur.pos);
    cur.pos = value.end;
    return record;
}

std::optional<ContentTypeRecord> GetContentType(Cursor& cur, size_t* length)
{
    if (cur.atEnd())
        return std::nullopt;
    const uint8_t first = *cur.pos;
    // The first octet picks the form: 0x80 and above is a lone code, 0x20 to 0x7F a text, anything
    // lower the general form. An unknown code still returns a record, without a type, and consumes
    // its one octet.
    if (first >= 0x80) {
        ContentTypeRecord record;
        record.type = DecodeWellKnownContentType(first & 0x7F);
        ++cur.pos;
        if (length)
            *length = 1;
        return record;
    }
    if (first >= 0x20) {
        size_t count = 0;
        auto text = DecodeString(cur, &count);
        if (!text)
            return std::nullopt;
        if (length)
            *length = count + 1;
        ContentTypeRecord record;
        record.type = std::move(text);
        return record;
    }
    return ParseContentTypeWithParam(cur, length);
}

} // namespace pem::mms
