// Pure parts of the log and the browser launcher: names, lines, frames, masking, URLs.
#include "LogRedactByExpressions.h"
#include "OvLogFormat.h"
#include "OvLogRedact.h"
#include "OvUrlPolicy.h"
#include "TempRoot.h"

#include <QDataStream>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// The frame as the log server reads it: Qt data stream version 12, qint16 then QString.
QByteArray StreamFrame(const QString &text)
{
    // The text is serialised first because the length in front counts the bytes of the result,
    // including the 4-byte count that QDataStream puts before a QString.
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(12);
        out << text;
    }
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(12);
    out << qint16(body.size());
    // Appended as plain bytes: streaming a QByteArray would put another 4-byte count in front of
    // it.
    frame.append(body);
    return frame;
}

TEST(OvLogFormat, DatedFileNames)
{
    const QDate day(2026, 3, 12);
    // The date goes before the first ".log", so "a.log.log" becomes "a20260312.log.log". A name
    // without ".log", the empty one included, stays as it is.
    const struct { const char *in, *out; } cases[] = {
        {"Service.log", "Service20260312.log"},
        {"main.log", "main20260312.log"},
        {"a.log.log", "a20260312.log.log"},
        {"trace", "trace"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvLogFormat::DatedFileName(QString::fromLatin1(c.in), day), QString::fromLatin1(c.out)) << c.in;
}

TEST(OvLogFormat, LineAndServerMessage)
{
    // The 42 milliseconds must come out as ":042": a fixed three digits, set off by a colon and
    // not a point.
    const QString time = OvLogFormat::TimeStamp(QDateTime(QDate(2026, 3, 12), QTime(9, 5, 7, 42)));
    EXPECT_EQ(time, "2026-03-12 09:05:07:042");
    EXPECT_EQ(OvLogFormat::FileLine(time, 140234, "NOTICE", "Program begin"),
              "2026-03-12 09:05:07:042 [140234]NOTICE: Program begin");
    // Same parts as the file line, but separated by "@" and with the log's name at the end, since
    // one connection carries the lines of all logs.
    EXPECT_EQ(OvLogFormat::ServerMessage(time, 140234, "NOTICE", "Program begin", "main.log"),
              "2026-03-12 09:05:07:042@[140234]@NOTICE:@Program begin@main.log");
}

TEST(OvLogFormat, FrameMatchesDataStreamLayout)
{
    // Two characters outside ASCII, so that a frame holding UTF-8 or counting characters in place
    // of bytes would differ.
    const QString text = QStringLiteral("t@[1]@ERROR:@\u00e9\u4e2d@x.log");
    const QList<QByteArray> frames = OvLogFormat::Frames(text);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first(), StreamFrame(text));
    // Worked by hand, independently of StreamFrame: "Hi" is 2 units or 4 bytes, the count before
    // it takes another 4, so the length is 8.
    EXPECT_EQ(OvLogFormat::Frames(QStringLiteral("Hi")).first(),
              QByteArray::fromHex("0008" "00000004" "0048" "0069"));
}

TEST(OvLogFormat, LongTextIsSplitIntoFullFrames)
{
    // 16381 units are the most one frame can hold: one more would need 4 + 2 x 16382 = 32768
    // bytes, above the 32767 of a signed 16-bit length. The 5 extra units go into a second frame.
    const QString text = QString(OvLogFormat::kMaxFrameUnits + 5, QLatin1Char('x'));
    const QList<QByteArray> frames = OvLogFormat::Frames(text);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], StreamFrame(text.left(OvLogFormat::kMaxFrameUnits)));
    EXPECT_EQ(frames[1], StreamFrame(text.mid(OvLogFormat::kMaxFrameUnits)));
    EXPECT_EQ(quint8(frames[0][0]), 0x7F);  // 4 + 2 x 16381 = 32766 fits the signed length
    EXPECT_EQ(quint8(frames[0][1]), 0xFE);
}

TEST(OvLogFormat, SplitNeverCutsASurrogatePair)
{
    // These are 6 units: a, b, the two halves of the emoji, c, d. With a limit of 3, a plain cut
    // after the third unit would fall between the halves.
    const QString text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd");
    QString joined;
    for (const QByteArray &frame : OvLogFormat::Frames(text, 3)) {
        // Skips the 2-byte length and leaves the streamed QString.
        QDataStream in(frame.mid(2));
        in.setVersion(12);
        QString part;
        in >> part;
        // An empty part would mean that a cut made no progress, and back() below needs at least
        // one unit.
        ASSERT_FALSE(part.isEmpty());
        EXPECT_FALSE(part.back().isHighSurrogate()) << part.toStdString();
        joined += part;
    }
    EXPECT_EQ(joined, text);
}

TEST(OvLogFormat, SixDayRetentionInCalendarDays)
{
    const QDate today(2026, 3, 8);
    EXPECT_FALSE(OvLogFormat::IsExpired(QDate(2026, 3, 2), today));  // 6 days
    EXPECT_TRUE(OvLogFormat::IsExpired(QDate(2026, 3, 1), today));   // 7 days
    EXPECT_FALSE(OvLogFormat::IsExpired(today, today));
    // A date that is not valid never counts as expired, so a file whose age is unknown is kept.
    EXPECT_FALSE(OvLogFormat::IsExpired(QDate(), today));
}

TEST(OvLogRedact, SecretsAreMasked)
{
    // An AT command with a secret loses everything after "=" up to the line end, which stays. For
    // a key such as pin only the value goes: up to the closing quote, or up to the next white
    // space, which takes the comma after "s3cret" with it. A key inside a longer word, as in
    // "spinner", does not count.
    const struct { const char *in, *out; } cases[] = {
        {"send AT+CPIN=\"1234\"", "send AT+CPIN=***"},
        {"AT+CLCK=\"SC\",0,\"0000\"\r", "AT+CLCK=***\r"},
        {"AT+CPWD=\"SC\",\"1111\",\"2222\"", "AT+CPWD=***"},
        {"verify pin=1234 now", "verify pin=*** now"},
        {"PUK: \"12345678\" given", "PUK: *** given"},
        {"UserPass=hunter2", "UserPass=***"},
        {"password = s3cret, user=bob", "password = *** user=bob"},
        {"AT+CSQ", "AT+CSQ"},
        {"spinner=3 pinned", "spinner=3 pinned"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvLogRedact::Mask(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(OvLogRedact, MasksWhatTheExpressionsMasked)
{
    // Lines made of the pieces the expressions turn on, in every order: keys of any
    // case (and the Kelvin sign and long s that match k and s), separators, quotes,
    // white space of each kind, line ends, word characters around keys, other scripts.
    const QStringList pieces = {"AT", "at", "+", "CPIN", "cpin", "2", "CLCK", "CPW", "D", "=", ":", "\"", " ", "\t",
                                "\v", "\r", "\n", "pin", "PUK", "Pass", "word", "wd", "pwd", "code", "lock", "un",
                                "secret", "user", "x", "_", "9", "-", ",", QString(QChar(0x212A)), QString(QChar(0x017F)),
                                QString::fromUtf8("é"), QString::fromUtf8("😀"), QString(QChar(0xA0)),
                                // and whole keys and commands, so that many lines hold one
                                "AT+", "at + ", "AT+CPIN", "CPWD=", "pin=", "PIN2 : ", "puk2=", "password=",
                                "passwd:", "userpass = ", "lockcode=", "unlockcode:", "passcode=", "secret: ",
                                "pwd=\"", "1234", "\"12 34\""};
    // A fixed seed makes every run test the same lines, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the shift drops the low bits, which vary least in this
    // kind of generator.
    quint32 state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    int masked = 0;
    for (int line = 0; line < 20000; ++line) {
        QString text;
        // The start value is drawn once, from 0 to 11, so a line has 1 to 12 pieces.
        for (int n = int(next() % 12); n >= 0; --n)
            text += pieces.at(int(next() % pieces.size()));
        // The regular expressions serve as the yardstick: Mask has to give the same text for each
        // line. The ASSERT stops at the first difference.
        const QString expected = LogMaskByExpressions(text);
        ASSERT_EQ(OvLogRedact::Mask(text), expected) << text.toStdString();
        masked += expected != text;
    }
    // Both functions would also agree on lines with nothing to mask, so more than a quarter of the
    // 20000 must have changed.
    EXPECT_GT(masked, 5000) << "the lines seldom hold a secret to mask";
    // Edges that random lines may seldom hit: a quote that never closes, an empty quoted value,
    // keys joined to other word characters, and values of white space only.
    for (const char *text : {"AT+CLCK=\"SC\"", "AT + cpin2 = 1\nrest", "pin2:x", "pin2x=1", "unlockcode=\"a b\" c",
                             "pwd=\"open", "secret:\"\"", "xsecret=1", "_pin=1", "1pin=2", "pin= ", "pin=\t\n"})
        EXPECT_EQ(OvLogRedact::Mask(QString::fromUtf8(text)), LogMaskByExpressions(QString::fromUtf8(text))) << text;
    const QString kelvin = QStringLiteral("AT+CLC") + QChar(0x212A) + QStringLiteral("=1 and ") + QChar(0x017F) +
                           QStringLiteral("ecret=2");
    EXPECT_EQ(OvLogRedact::Mask(kelvin), LogMaskByExpressions(kelvin));
    // The literal shows that the command is recognised with the Kelvin sign as its K. Masking runs
    // to the end of the line, so the second secret disappears in the same "***".
    EXPECT_EQ(OvLogRedact::Mask(kelvin), QStringLiteral("AT+CLC") + QChar(0x212A) + QStringLiteral("=***"));
}

class OvUrlPolicyTest : public pemtest::TempRootTest {};

TEST_F(OvUrlPolicyTest, OnlyWebUrlsAndHelpFiles)
{
    root.write("Help/manual.html", "<html/>");
    // This file exists beside the Help folder, so "Help/../secret.html" is refused for where it
    // leads and not because nothing is there.
    root.write("secret.html", "x");
    const QString help = QString::fromStdString(root.file("Help"));
    const QString manualUrl = QStringLiteral("file://") + help + QStringLiteral("/manual.html");

    // An empty result means refusal. The manual is named in four ways, by bare name, by relative
    // path, by absolute path and by URL, and each gives the same file URL. Scheme and host come
    // out in lower case. A web or ftp address without a host is refused, and so are a line break
    // inside the address and text with leading dashes, which a browser could take for an option.
    const struct { QString in, out; } cases[] = {
        {"https://example.com/p?q=1&r=2", "https://example.com/p?q=1&r=2"},
        {"http://example.com/a;b", "http://example.com/a;b"},
        {"HTTP://Example.com/", "http://example.com/"},
        {"manual.html", manualUrl},
        {"Help/manual.html", manualUrl},
        {help + "/manual.html", manualUrl},
        {manualUrl, manualUrl},
        {"Help/../secret.html", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        // Every kind of link the message text makes opens, ftp too.
        {"ftp://10.0.0.255:2121/files/a.bin", "ftp://10.0.0.255:2121/files/a.bin"},
        {"ftp:///nohost", ""},
        {"http:///nohost", ""},
        {"https://example.com/\nX-Injected: 1", ""},
        {"--new-window", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvUrlPolicy::LaunchArgument(c.in, help), c.out) << c.in.toStdString();
}

} // namespace
