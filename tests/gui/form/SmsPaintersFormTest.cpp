// The painters of the SMS lists, offscreen: the cutting rules around a search key,
// the red match, the colours of the settings and the time texts. Pictures are kept.
#include "FormSms/OvSmsRecordListDelegate.h"
#include "FormLookups.h"
#include "FormTestFixture.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QListView>

namespace {

using namespace ovtest;

using ovtest::word;

// Feeds hand-made row maps to the list delegate and checks two things: the strings its cutting
// helpers return, and the pixels it paints into an image. Pixel checks count matching colours in
// an area instead of comparing whole pictures, so they don't depend on exact glyph shapes. The
// bubble fixture further down derives from this class for the font and the pixel helpers.
class SmsListPainterTest : public FormTest {
protected:
    // The base SetUp runs first. The fixed-width font matters to the cutting tests: they measure
    // one letter and give spaces as multiples of it, so expected strings such as "abcdef..." hold
    // only while letters and dots are equally wide.
    void SetUp() override
    {
        FormTest::SetUp();
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(12);
    }
    // One row of the list painted into a picture of the size.
    QImage paintRow(OvSmsRecordListDelegate &painter, const QMap<QString, QVariant> &row, QSize size = {480, 48})
    {
        // The delegate gets its whole row as one map under DisplayRole, so a single-cell model is
        // enough.
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), row, Qt::DisplayRole);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QStyleOptionViewItem option;
        // The row starts at 0,0 and fills the picture, so areas given to pixelsOf are row
        // coordinates and image coordinates at once.
        option.rect = QRect(QPoint(0, 0), size);
        option.font = font;
        option.palette.setColor(QPalette::Text, Qt::black);
        painter.paint(&p, option, model.index(0, 0));
        return image;
    }
    static int pixelsOf(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    // The limits take nearly solid strokes only. Smoothed edges of black text are greys with equal
    // channels and can't pass, and pure red half blended with white, about (255,128,128), isn't
    // counted either.
    static bool red(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
    static bool blue(QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }
    // PEM_ARTIFACT_DIR must be a string literal, since it is joined to the path at compile time.
    // Nothing reads the pictures back, a second run overwrites them, and a failed save doesn't
    // fail the test.
    void keep(const QImage &image, const QString &name)
    {
        const QString dir = QStringLiteral(PEM_ARTIFACT_DIR "/sms-painters");
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Builds a row map with the delegate's numeric string keys: "0" sent, "1" number, "3" time,
    // "4" name, "5" text, "6" draft. The time is the moment of the call, so the painted time text
    // differs from run to run.
    static QMap<QString, QVariant> row(const QString &name, const QString &number, const QString &text, bool sent = false)
    {
        return {{"0", sent}, {"1", number}, {"3", QDateTime::currentDateTime()}, {"4", name}, {"5", text}, {"6", false}};
    }
    QFont font;
};

TEST_F(SmsListPainterTest, TextIsCutAroundTheKeySoTheMatchStaysVisible)
{
    // Must come from the same font as c below; c is the width of one character and the unit of the
    // spaces in this test.
    const QFontMetrics fm(font);
    const int c = fm.horizontalAdvance(QLatin1Char('a'));
    OvSmsRecordListDelegate painter;
    // The key is kept in the painter and not passed to getSearchDisplayContent, so it has to be
    // set before the cases run.
    painter.slotSetSearchKey(QStringLiteral("KEY"));
    // Thirty characters overflow the space of twenty on their own, so a long side must be cut
    // wherever the key stands.
    const QString longPre = QString(30, 'a'), longPost = QString(30, 'b');
    struct Case {
        const char *what;
        QString text;
        bool headCut, tailCut;
    } cases[] = {
        {"narrower than the space: unchanged", "aaKEYbb", false, false},
        {"long after the key: the tail is cut", "aaKEY" + longPost, false, true},
        {"long on both sides: both cut", longPre + "KEY" + longPost, true, true},
        {"long before a short tail: the head is cut", longPre + "KEYbb", true, false},
        {"the match keeps the text's own letters", longPre + "key" + longPost, true, true},
    };
    const int width = 20 * c;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString cut = painter.getSearchDisplayContent(k.text, width, fm);
        // The expected match is taken from the text, not from the key. For the last case that is
        // "key", and contains() is case-sensitive, so a result with the search key's "KEY" put in
        // its place would fail.
        EXPECT_TRUE(cut.contains(k.text.mid(k.text.indexOf("KEY", 0, Qt::CaseInsensitive), 3)));
        EXPECT_EQ(cut.startsWith("..."), k.headCut) << cut.toStdString();
        EXPECT_EQ(cut.endsWith("..."), k.tailCut) << cut.toStdString();
        // at most one character past the space on each cut side
        EXPECT_LE(fm.horizontalAdvance(cut), width + 2 * c) << cut.toStdString();
        if (!k.headCut && !k.tailCut) {
            EXPECT_EQ(cut, k.text);
        }
    }
    // tail and head cuts take the character that overflows, and always add the ellipsis
    EXPECT_EQ(painter.getPostStrDisplayContent("abcdefghij", 8 * c, fm), "abcdef...");
    // Two letters and the dots need five of the eight characters, yet the dots are added: this
    // helper doesn't check whether the text would have fitted.
    EXPECT_EQ(painter.getPostStrDisplayContent("ab", 8 * c, fm), "ab...");
    EXPECT_EQ(painter.getPreStrDisplayContent(QString(), 8 * c, fm), "...");
    // In contrast to the two cutting helpers above, this one returns a text that fits unchanged:
    // ten characters at 12 pixels are far narrower than 400.
    EXPECT_EQ(painter.getDisplayContent(QString(10, 'x'), 400, fm), QString(10, 'x'));
    // a key wider than the space: its right-hand part between ellipses
    EXPECT_EQ(painter.getSearckKeyMorethanMaxWidth("a", "b", "KEYKEYKEY", 10 * c, fm), "...EYKEY...");
    // With no text on either side there is nothing to hint at, so no ellipsis appears, and the
    // last three letters of the nine remain in a space of five.
    EXPECT_EQ(painter.getSearckKeyMorethanMaxWidth("", "", "KEYKEYKEY", 5 * c, fm), "KEY");
}

TEST_F(SmsListPainterTest, TheFirstMatchIsRedAndTheRestTakesTheConfiguredColour)
{
    OvSmsRecordListDelegate painter;
    // The upper and lower halves of the 48 high picture that paintRow makes by default.
    const QRect heading(0, 0, 480, 24), content(0, 24, 480, 24);
    // no key: nothing red
    EXPECT_EQ(pixelsOf(paintRow(painter, row("ANN", "+4915111", "hello ann")), QRect(0, 0, 480, 48), red), 0);

    // a lower-case key against an upper-case name: found for cutting, but only the text is red
    painter.slotSetSearchKey(QStringLiteral("ann"));
    QImage image = paintRow(painter, row("ANN", "+4915111", "hello ANN, see you"));
    keep(image, "list-key-in-text");
    EXPECT_EQ(pixelsOf(image, heading, red), 0);
    EXPECT_GT(pixelsOf(image, content, red), 0);

    // digits highlight a number without a name; letters never do
    painter.slotSetSearchKey(QStringLiteral("+49151"));
    // With an empty name the heading shows the number. The text "nothing" doesn't contain the key,
    // so it can't add red of its own.
    image = paintRow(painter, row(QString(), "+4915111", "nothing"));
    EXPECT_GT(pixelsOf(image, heading, red), 0);
    painter.slotSetSearchKey(QStringLiteral("abc"));
    EXPECT_EQ(pixelsOf(paintRow(painter, row(QString(), "abc", "nothing")), heading, red), 0);

    // the unmatched parts in the configured colour; a value of two parts keeps black
    painter.slotSetSearchKey(QStringLiteral("see"));
    // The painter already exists and has painted, so the blue below appears only if the setting is
    // read after construction.
    setConfig(QStringLiteral("SMSConfig"), QStringLiteral("SearchContentColor"), QStringLiteral("0,0,255"));
    image = paintRow(painter, row("Ann", "+4915111", "hello, see you"));
    keep(image, "list-content-colour");
    EXPECT_GT(pixelsOf(image, content, blue), 0);
    setConfig(QStringLiteral("SMSConfig"), QStringLiteral("SearchContentColor"), QStringLiteral("0,0"));
    // The key still matches and the earlier blue value has been replaced, so this also shows that
    // the old colour doesn't linger in the painter.
    EXPECT_EQ(pixelsOf(paintRow(painter, row("Ann", "+4915111", "hello, see you")), content, blue), 0);
}

TEST_F(SmsListPainterTest, HeadingTimeAndTextOfARow)
{
    OvSmsRecordListDelegate painter;
    // The expected texts depend on the day of the run, so each case is derived from this one
    // moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QString clock = QLocale::system().toString(now.time(), QLocale::ShortFormat);
    EXPECT_EQ(painter.getRecordTime(now), word("Time_Today_Str") + " " + clock);
    EXPECT_EQ(painter.getRecordTime(now.addDays(-1)), word("Time_Yesterday_Str") + " " + clock);
    // Beyond yesterday the date replaces the word and the clock. The case two days ahead shows
    // that a future time gets the date as well and isn't taken for today.
    EXPECT_EQ(painter.getRecordTime(now.addDays(-3)), OvGlobalEnv::getDateTimeStyleYMD(now.addDays(-3)));
    EXPECT_EQ(painter.getRecordTime(now.addDays(2)), OvGlobalEnv::getDateTimeStyleYMD(now.addDays(2)));

    struct Label {
        bool sent, draft;
        const char *id;
    } labels[] = {{false, false, "SmsSimListForm_From_Str"}, {true, false, "SmsSimListForm_To_Str"},
                  {true, true, "SmsSimListForm_Draft_Str"}};
    // The draft flag wins over the sent flag: sent and draft both true give the draft label. The
    // result is compared with the bare id, unlike the time texts above, which are compared with
    // word().
    for (const Label &l : labels)
        EXPECT_EQ(OvSmsRecordListDelegate::getIsSendSms({{"0", l.sent}, {"6", l.draft}}), l.id);

    // Blanks at both ends go, and each run of white space becomes one blank: the "\r\n\n " between
    // "one" and "two" counts as a single run.
    EXPECT_EQ(OvSmsRecordListDelegate::oneLineContent(QStringLiteral("  one\r\n\n two\tthree ")), "one two three");
    // Regression: the text after a NUL was dropped from the list.
    EXPECT_EQ(OvSmsRecordListDelegate::oneLineContent(QStringLiteral("before") + QChar(0) + "after"),
              QStringLiteral("before") + QChar(QChar::ReplacementCharacter) + "after");
    keep(paintRow(painter, row("Ann", "+4915111", "Running late,\nstart without me.")), "list-plain");
}

} // namespace

#include "FormSms/OvSmsChatSessionDelegate.h"
#include "OvPaintedTexts.h"

namespace {

// Does the same for the chat bubbles, whose row height depends on the text. The picture therefore
// takes its size from sizeHint, and the geometry methods are checked with an option that holds the
// row's rectangle.
class SmsBubblePainterTest : public SmsListPainterTest {
protected:
    // Leaves the painted row's rectangle in the caller's option. Later calls such as
    // getFailedSmsRepeatRect(o, ...) rely on this to return areas that match the picture just
    // painted, so the order of painting and asking matters.
    QImage paintBubble(OvSmsChatSessionDelegate &painter, const QMap<QString, QVariant> &row, QStyleOptionViewItem &option)
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), row, Qt::DisplayRole);
        const QSize size = painter.sizeHint(option, model.index(0, 0));
        option.rect = QRect(QPoint(0, 0), size);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(&p, option, model.index(0, 0));
        return image;
    }
    // The rectangle is left unset: paintBubble fills it in, and tests that don't paint set it
    // themselves.
    QStyleOptionViewItem option() const
    {
        QStyleOptionViewItem o;
        o.font = font;
        o.displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        return o;
    }
    // Adds to the row keys "10", the state (0 on its way, 1 sent, 2 failed), and "11", the group,
    // where 0 means a one-to-one message. The time is fixed, unlike in row().
    static QMap<QString, QVariant> message(bool sent, int state, int group, const QString &name, const QString &text)
    {
        return {{"0", sent}, {"1", "+4915111"}, {"3", QDateTime(QDate(2026, 3, 1), QTime(9, 30))}, {"4", name},
                {"5", text}, {"10", state}, {"11", group}};
    }
};

TEST_F(SmsBubblePainterTest, TitlesAndGeometryOfTheBubbles)
{
    OvSmsChatSessionDelegate painter;
    // A group send's title: "Sending to" while on its way, "Sent to" once sent (state 1),
    // a blank before the name (regression: "Sending toBob Brown" after both reports).
    struct Title {
        bool sent;
        int state, group;
        QString name, expected;
    } titles[] = {
        {true, 1, 0, "Ann", word("SMS_Me_Str") + ":"},
        {false, 1, 0, "Ann", "Ann:"},
        {false, 1, 0, "", "+4915111:"},
        {true, 0, 2, "Ann", word("SMS_SendTo_Str") + " Ann"},
        {true, 1, 2, "Bob Brown", word("SMS_SentTo_Str") + " Bob Brown"},
        {true, 1, 2, "", word("SMS_SentTo_Str") + " +4915111"},
    };
    // The title and the text are joined by one line break. An empty name falls back to the number,
    // for a received message as well as for a group send, and a sent one-to-one message ignores
    // the name.
    for (const Title &t : titles)
        EXPECT_EQ(painter.getChatSmsContent(message(t.sent, t.state, t.group, t.name, "hi")), t.expected + "\nhi");

    QStyleOptionViewItem o = option();
    // The top of 100 makes a method that forgets the row's offset fail. QRect counts inclusively,
    // so right() is 478 and bottom() is 219; the expected values below follow from these.
    o.rect = QRect(0, 100, 479, 120);
    const int m = 10;
    // sent text ends 5 m from the right edge, received text starts 5 m from the left
    const QRect sent = painter.getSmsTextRect(o, message(true, 2, 0, "Ann", "hello"));
    // Both sides are exclusive edges: 479 less 50 is 429, so the last text column is 428.
    EXPECT_EQ(sent.right() + 1, o.rect.right() + 1 - 5 * m);
    EXPECT_EQ(sent.top(), 100 + 2 * m);
    EXPECT_EQ(painter.getSmsTextRect(o, message(false, 1, 0, "Ann", "hello")).left(), 5 * m);
    EXPECT_EQ(painter.getTextBubbleRect(sent), sent.adjusted(-m, -m, m, m));
    // a failed one-to-one message: the resend link 80 wide, ending at the row's right edge
    const QRect resend = painter.getFailedSmsRepeatRect(o, message(true, 2, 0, "Ann", "hello"));
    EXPECT_EQ(resend.width(), 80);
    EXPECT_EQ(resend.right(), o.rect.right());
    // 219 - 20 + 1 is 200, so the link starts where the last 20 lines of the row begin.
    EXPECT_EQ(resend.top(), o.rect.bottom() - 2 * m + 1);
    // a group send: status and resend areas 50 high from 44 above the bottom
    const QRect status = painter.getSmsStatusRect(o, message(true, 1, 3, "Ann", "hello"));
    EXPECT_EQ(status.top(), o.rect.bottom() - 44);
    EXPECT_EQ(status.height(), 50);
    EXPECT_EQ(status.left(), painter.getTextBubbleRect(painter.getSmsTextRect(o, message(true, 1, 3, "Ann", "hello"))).left() + 5);

    // a longer text grows the row with its document
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), message(false, 1, 0, "Ann", "short"), Qt::DisplayRole);
    model.setData(model.index(1, 0), message(false, 1, 0, "Ann", QString(200, 'w')), Qt::DisplayRole);
    const QSize one = painter.sizeHint(o, model.index(0, 0)), many = painter.sizeHint(o, model.index(1, 0));
    // The width follows the option's rectangle, 479, while the height follows the text.
    EXPECT_EQ(one.width(), 479);
    EXPECT_GT(many.height(), one.height() + QFontMetrics(font).height());
}

TEST_F(SmsBubblePainterTest, BubblesStatusColoursAndCheckBox)
{
    OvSmsChatSessionDelegate painter;
    QStyleOptionViewItem o = option();
    // A pale blue; the upper limit on red keeps the white background out.
    auto bubbleColour = [](QColor c) { return c.red() > 195 && c.red() < 225 && c.blue() > 240 && c.green() > 220; };
    // Equal channels from 231 to 249, so neither white nor the blue bubble passes.
    auto greyColour = [](QColor c) { return c.red() == c.green() && c.green() == c.blue() && c.red() > 230 && c.red() < 250; };

    QImage sent = paintBubble(painter, message(true, 1, 0, "Ann", "See you at eight"), o);
    keep(sent, "bubble-sent");
    const int w = sent.width(), h = sent.height();
    EXPECT_GT(pixelsOf(sent, QRect(w / 2, 0, w / 2, h), bubbleColour), 0) << "blue on the right";
    // Only the left quarter has to be free of blue, as a bubble at the right may reach past the
    // middle with a longer text.
    EXPECT_EQ(pixelsOf(sent, QRect(0, 0, w / 4, h), bubbleColour), 0);

    QImage received = paintBubble(painter, message(false, 1, 0, "Ann", "Running late"), o);
    keep(received, "bubble-received");
    EXPECT_GT(pixelsOf(received, QRect(0, 0, w / 2, h), greyColour), 0) << "grey on the left";

    QImage failed = paintBubble(painter, message(true, 2, 0, "Ann", "Not delivered"), o);
    keep(failed, "bubble-failed");
    // Asked after paintBubble, so o.rect is the row of the failed picture.
    const QRect resend = painter.getFailedSmsRepeatRect(o, message(true, 2, 0, "Ann", "Not delivered"));
    EXPECT_GT(pixelsOf(failed, resend.intersected(failed.rect()), red), 0) << "the resend link is red";

    // the status colour of the settings; two parts keep the painter's pen
    const QRect status = painter.getSmsStatusRect(o, message(false, 1, 0, "Ann", "x")).adjusted(0, 0, 80, 0);
    setConfig(QStringLiteral("SMSConfig"), QStringLiteral("SendSmsResultColor"), QStringLiteral("255,0,0"));
    QImage coloured = paintBubble(painter, message(false, 1, 0, "Ann", "x"), o);
    // The same area holds no red once the setting is incomplete, as checked below, so the red here
    // comes from the setting and not from another part of the row.
    EXPECT_GT(pixelsOf(coloured, status.intersected(coloured.rect()), red), 0);
    setConfig(QStringLiteral("SMSConfig"), QStringLiteral("SendSmsResultColor"), QStringLiteral("255,0"));
    QImage plain = paintBubble(painter, message(false, 1, 0, "Ann", "x"), o);
    EXPECT_EQ(pixelsOf(plain, status.intersected(plain.rect()), red), 0);

    // the check box picture follows the mark
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), message(false, 1, 0, "Ann", "x"), Qt::DisplayRole);
    // paintBubble builds its own model without a check state, so the size and rectangle are
    // prepared here and the painting is done in the lambda.
    o.rect = QRect(QPoint(0, 0), painter.sizeHint(o, model.index(0, 0)));
    // Sets the mark in the shared model, paints the row again and returns the part at the right
    // edge that holds the box. The cut is 20 wide from right() - 18, so its last column lies just
    // outside the image; copy() fills that with transparent pixels both times, which leaves the
    // comparison unaffected.
    auto box = [&](bool checked) {
        model.setData(model.index(0, 0), checked, Qt::CheckStateRole);
        QImage image(o.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(&p, o, model.index(0, 0));
        p.end();
        return image.copy(QRect(o.rect.right() - 18, o.rect.height() / 3, 20, 20));
    };
    EXPECT_NE(box(true), box(false));
}

// A bubble's text is drawn as its size was measured: the lines break between words (no
// line ends inside a word), and there are no more lines than the measured height holds.
TEST_F(SmsBubblePainterTest, BubbleLinesBreakBetweenWordsAsTheirSizeWasMeasured)
{
    // A view doesn't take ownership of its delegate, so the painter is declared outside the loop
    // and outlives each view.
    OvSmsChatSessionDelegate painter;
    const QString words = QStringLiteral("Your balance is low please top up before the end of the month to keep "
                                         "your internet connection and calls running without interruption");
    for (bool sent : {true, false}) {
        SCOPED_TRACE(sent ? "sent" : "received");
        const QMap<QString, QVariant> row = message(sent, 1, 0, "Ann", words);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), row, Qt::DisplayRole);
        QListView view;
        view.setFont(font);
        view.setModel(&model);
        view.setItemDelegate(&painter);
        // Each drawn line of the body, in order (the title line is not part of it).
        QStringList body;
        // A drawn text counts as a body line if it occurs in the message. The titles end in a
        // colon, which the message doesn't contain, so they drop out.
        for (const QString &line : OvPaintedTexts::ofRow(&view, model.index(0, 0)))
            if (!line.trimmed().isEmpty() && words.contains(line.trimmed()))
                body.append(line.trimmed());
        // With a single line the loop below would have no break to check.
        ASSERT_GT(body.size(), 1) << "the text is long enough to wrap";
        qsizetype at = 0;
        for (qsizetype i = 0; i < body.size(); ++i) {
            // Searching from the end of the previous line makes the lines prove their order too:
            // one drawn twice or out of turn isn't found, and -1 stops the test.
            const qsizetype start = words.indexOf(body.at(i), at);
            ASSERT_GE(start, 0) << body.at(i).toStdString();
            const qsizetype end = start + body.at(i).size();
            // The last line ends with the message, where no character follows. Otherwise the next
            // one must be a blank: "Your balance" ends at 12, a blank, while "Your bal" would end
            // at 8, the second "a" of "balance".
            if (end < words.size()) {
                EXPECT_TRUE(words.at(end).isSpace()) << "line " << i + 1 << " ends inside a word: " << body.at(i).toStdString();
            }
            at = end;
        }
        QStyleOptionViewItem o = option();
        o.rect = QRect(QPoint(0, 0), painter.sizeHint(o, model.index(0, 0)));
        // The extra line is the title, which is measured together with the text: three body lines
        // need the height of four. The one pixel is tolerance.
        EXPECT_LE((body.size() + 1) * QFontMetrics(font).lineSpacing(), painter.getSmsTextRect(o, row).height() + 1);
    }
}

} // namespace
