/*
 * Turns text into GB 2312 bytes by feeding its code points, as 32-bit units, to an iconv converter
 * kept between calls.
 */
#include "OvGb2312Encoder.h"

#include <QList>

#include <cerrno>
#include <iconv.h>

namespace {

// iconv_open reports failure with this value, not with null.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

} // namespace

OvGb2312Encoder::OvGb2312Encoder() : m_Converter(iconv_open("GB2312", "UTF-32LE")) {}

OvGb2312Encoder::~OvGb2312Encoder()
{
    if (m_Converter != kNoConverter)
        iconv_close(static_cast<iconv_t>(m_Converter));
}

std::string OvGb2312Encoder::encode(const QString &text)
{
    std::string bytes;
    if (m_Converter == kNoConverter)
        return bytes;
    auto cd = static_cast<iconv_t>(m_Converter);
    // Returns the reused converter to its initial state, so nothing from an earlier name carries
    // over.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const QList<uint> points = text.toUcs4();
    std::string in;
    in.reserve(size_t(points.size()) * 4);
    // Low byte first on any host, as UTF-32LE requires: 0x4E2D goes in as 2D 4E 00 00.
    for (uint point : points) {
        for (int shift = 0; shift < 32; shift += 8)
            in.push_back(char((point >> shift) & 0xFF));
    }
    char *inPtr = in.data();
    size_t inLeft = in.size();
    // Two bytes per character at most.
    std::string out(size_t(points.size()) * 2 + 4, '\0');
    char *outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        // On failure iconv leaves inPtr at the refused character, so the loop can replace it and
        // go on behind it.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A character without a GB 2312 code: "?" in its place, as 8-bit codecs do.
        *outPtr++ = '?';
        --outLeft;
        const size_t skip = inLeft >= 4 ? 4 : inLeft;
        inPtr += skip;
        inLeft -= skip;
    }
    bytes.assign(out.data(), size_t(outPtr - out.data()));
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}
