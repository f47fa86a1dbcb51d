#pragma once
// Pure framing of the updater link: each message is a big-endian 16-bit length of
// what follows, then one text as a 32-bit byte count and its UTF-16 code units,
// big-endian. Decoding is bounded by the bytes given and never trusts the inner
// count: it must be exactly the frame's length less 4, and even.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace OvUpdaterFrame {

// Code units one frame can carry: 4 + 2 x units must fit the 16-bit length.
inline constexpr int kMaxTextUnits = (0xFFFF - 4) / 2;

// The frame of one message; empty when the text is longer than a frame allows.
QByteArray Encode(const QString &text);

struct Decoded {
    QStringList messages;   // every complete frame at the front, in order
    qsizetype consumed = 0; // bytes those frames took; the rest waits for more data
    bool bad = false;       // a malformed frame: the peer is not speaking this protocol
};

// Takes every complete frame from the start of the bytes. A frame whose length is
// below 4, or whose count is not its length less 4 or is odd, stops the decoding
// with bad set (the frames before it are kept).
Decoded Decode(const QByteArray &bytes);

} // namespace OvUpdaterFrame
