/*
 * Encode packs one text into a length-prefixed frame, and Decode walks a byte buffer frame by
 * frame to get the texts back. Decode moves consumed past a frame only after accepting it, so a
 * caller can drop that many bytes and pass the remainder again with newer data behind it.
 */
#include "OvUpdaterFrame.h"

#include <QtEndian>

namespace OvUpdaterFrame {

namespace {
constexpr qsizetype kLengthBytes = 2;
constexpr qsizetype kCountBytes = 4;
}

QByteArray Encode(const QString &text)
{
    // The limit is 32765 units: 65530 bytes of text and 4 of count make 65534, which still fits
    // the 16-bit length.
    if (text.size() > kMaxTextUnits)
        return {};
    const auto units = quint32(text.size());
    const quint32 count = units * 2;
    QByteArray frame(kLengthBytes + kCountBytes + qsizetype(count), Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(frame.data());
    // "Hi" gives length 8 (4 + 4), count 4, then the units 0x0048 and 0x0069: 10 bytes in all.
    qToBigEndian<quint16>(quint16(kCountBytes + count), out);
    qToBigEndian<quint32>(count, out + kLengthBytes);
    const char16_t *source = reinterpret_cast<const char16_t *>(text.utf16());
    uchar *body = out + kLengthBytes + kCountBytes;
    for (quint32 i = 0; i < units; ++i)
        qToBigEndian<quint16>(quint16(source[i]), body + 2 * i);
    return frame;
}

Decoded Decode(const QByteArray &bytes)
{
    Decoded result;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (size - at >= kLengthBytes) {
        const qsizetype length = qFromBigEndian<quint16>(data + at);
        if (length < kCountBytes) {
            result.bad = true;
            break;
        }
        if (size - at - kLengthBytes < length)
            break;  // the rest of this frame has not arrived yet
        const uchar *frame = data + at + kLengthBytes;
        const quint32 count = qFromBigEndian<quint32>(frame);
        // Checked before the count sizes the text: the frame's bytes have all arrived, so a
        // matching count keeps the loop below inside them.
        if (qsizetype(count) != length - kCountBytes || count % 2 != 0) {
            result.bad = true;
            break;
        }
        QString text(qsizetype(count / 2), Qt::Uninitialized);
        auto *units = reinterpret_cast<char16_t *>(text.data());
        for (quint32 i = 0; i < count / 2; ++i)
            units[i] = char16_t(qFromBigEndian<quint16>(frame + kCountBytes + 2 * i));
        result.messages.append(text);
        at += kLengthBytes + length;
        result.consumed = at;
    }
    return result;
}

} // namespace OvUpdaterFrame
