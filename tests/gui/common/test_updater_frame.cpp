// The updater link's frames: exact bytes, frames split or packed together, and the
// malformed frames that end the conversation.
#include "OvUpdaterFrame.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(UpdaterFrame, SwitchSucceededIsALengthOf30AndACountOf26)
{
    const QByteArray frame = OvUpdaterFrame::Encode(QStringLiteral("switchsucceed"));
    ASSERT_EQ(frame.size(), 2 + 30);
    EXPECT_EQ(frame.left(6), bytes({0x00, 0x1E, 0x00, 0x00, 0x00, 0x1A}));
    EXPECT_EQ(frame.mid(6, 4), bytes({0x00, 's', 0x00, 'w'}));
    EXPECT_EQ(OvUpdaterFrame::Encode(QString()), bytes({0x00, 0x04, 0x00, 0x00, 0x00, 0x00}));
}

TEST(UpdaterFrame, TextsComeBackUnchanged)
{
    const QString longest(OvUpdaterFrame::kMaxTextUnits, QLatin1Char('x'));
    for (const QString &text : {QStringLiteral("close"), QString(), QStringLiteral("\u00e9\U0001F600\u4e2d"), longest}) {
        const QByteArray frame = OvUpdaterFrame::Encode(text);
        const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(frame);
        EXPECT_FALSE(decoded.bad);
        EXPECT_EQ(decoded.consumed, frame.size());
        EXPECT_EQ(decoded.messages, QStringList{text});
    }
    EXPECT_TRUE(OvUpdaterFrame::Encode(longest + QLatin1Char('x')).isEmpty()) << "too long for a 16-bit length";
}

// Fed one piece at a time as a socket hands them over, every split point gives each
// message exactly once, when its last byte is there.
TEST(UpdaterFrame, SplitAtAnyByteGivesEachMessageOnceWhenComplete)
{
    const QByteArray stream = OvUpdaterFrame::Encode(QStringLiteral("switch")) + OvUpdaterFrame::Encode(QStringLiteral("close"));
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        QByteArray buffer;
        QStringList got;
        for (const QByteArray &piece : {stream.left(cut), stream.mid(cut)}) {
            buffer.append(piece);
            const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(buffer);
            ASSERT_FALSE(decoded.bad);
            buffer.remove(0, decoded.consumed);
            got += decoded.messages;
        }
        EXPECT_EQ(got, (QStringList{QStringLiteral("switch"), QStringLiteral("close")}));
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(UpdaterFrame, TwoFramesInOneReadAreBothTaken)
{
    const QByteArray two = OvUpdaterFrame::Encode(QStringLiteral("1")) + OvUpdaterFrame::Encode(QStringLiteral("2"));
    const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(two + bytes({0x00}));
    EXPECT_EQ(decoded.messages, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(decoded.consumed, two.size()) << "the lone byte of the next length waits";
    EXPECT_FALSE(decoded.bad);
}

// Regression: the inner count was trusted, so a frame could make the reader take
// bytes of the next frame or wait for data that never comes.
TEST(UpdaterFrame, CountsThatDoNotMatchTheLengthAreRefused)
{
    const struct {
        const char *name;
        QByteArray frame;
    } cases[] = {
        {"length below the count's own size", bytes({0x00, 0x03, 0x00, 0x00, 0x00})},
        {"zero length", bytes({0x00, 0x00})},
        {"count larger than the frame", bytes({0x00, 0x06, 0x00, 0x00, 0x00, 0x04, 0x00, 'a'})},
        {"count smaller than the frame", bytes({0x00, 0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 'a', 0x00, 'b'})},
        {"odd count", bytes({0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 'a'})},
        {"null text marker", bytes({0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray good = OvUpdaterFrame::Encode(QStringLiteral("3"));
        const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(good + c.frame + good);
        EXPECT_TRUE(decoded.bad);
        EXPECT_EQ(decoded.messages, QStringList{QStringLiteral("3")}) << "frames before the bad one are kept";
        EXPECT_EQ(decoded.consumed, good.size());
    }
}

} // namespace
