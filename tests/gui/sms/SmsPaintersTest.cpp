// The painters of the box table and of the conversation list, rendered offscreen
// for a fixed set of rows; the pictures are kept in <build>/test-artifacts/sms/.
// Checked here: what the forms rely on (the check-box corner and the highlight of a
// checked row, the draft mark, titles and time texts).
#include "FormSms/OvSmsChatDelegete.h"
#include "OvSmsChatModel.h"
#include "FormSms/OvSmsDelegate.h"
#include "OvSmsRecordModel.h"
#include "OvStagedProgramTest.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace {

// Paints the conversation list, the box table and its title row into images, saves them, and
// counts pixels close to an expected colour inside small rectangles. fixedRows() supplies the
// messages, the models hold them and the delegates paint from model indexes; titles and times are
// also compared as plain strings. Message times are set relative to kNow, and the conversation
// delegate gets kNow as its clock, so "Today" and "Yesterday" do not depend on the day of the run.
// setClock() therefore comes before any painting or time text.
const QDateTime kNow(QDate(2021, 6, 10), QTime(12, 0));

class SmsPaintersTest : public ovtest::StagedProgramTest {
protected:
    static QString artifact(const QString &name)
    {
        const QString dir = QStringLiteral(PEM_ARTIFACT_DIR) + QStringLiteral("/sms");
        // QImage::save() does not create folders. mkpath() makes the missing ones and also
        // succeeds when they exist, so each picture can ask again.
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    }
    QString portrait() const { return path(QStringLiteral("Image/photo_3.png")); }

    // A message without a name gets no portrait either. Group 0 is the default for messages that
    // are no group send.
    OvSmsEntity message(int id, const QString &number, const QString &name, const QDateTime &time, int kind,
                        const QString &content, uint groupId = 0) const
    {
        OvSmsEntity e;
        e.setID(id);
        e.setSmsNumber(number);
        e.setName(name);
        e.setSmsTime(time);
        e.setExtendBoxType(SMS_EXTEND_TYPE(kind));
        e.setLocation(LOCATION_PC);
        e.setContent(content);
        e.setSmsGroupSmsIdentification(groupId);
        e.setPortraitPath(name.isEmpty() ? QString() : portrait());
        return e;
    }

    // Received, sent, draft, unread, a group send, a long name; today, yesterday, older.
    QList<OvSmsEntity> fixedRows() const
    {
        // Messages 5 and 6 share group 9 and form one conversation, so the seven messages give six
        // rows in the chat model. Message 2 is only twelve hours and a minute older than kNow, yet
        // lies on the day before.
        return {
            message(1, "+4915112345678", "Anna Berg", kNow.addSecs(-3600), 1, "See you at the station at six."),
            message(2, "+4915187654321", "Bob", QDateTime(kNow.date().addDays(-1), QTime(23, 59)), 3,
                    "Sent yesterday just before midnight."),
            message(3, "+4917000000003", "", kNow.addDays(-3), 4, "A draft that was never sent"),
            message(4, "+4917000000004", "Carla", kNow.addDays(-40), 2, "Unread: please call me back"),
            message(5, "+111", "Dora", kNow.addSecs(-7200), 3, "Party on Saturday!", 9),
            message(6, "+222", "Emil", kNow.addSecs(-7300), 3, "Party on Saturday!", 9),
            message(7, "+4917000000007",
                    "Maximilian Alexander von Hohenberg-Oberlandstein der Dritte", kNow.addDays(-2), 1,
                    QString::fromUtf8("Long names are cut at the time 😀")),
        };
    }

    // Adds up the differences in red, green and blue and counts the pixel if the sum is within the
    // tolerance: 20 + 10 + 10 just passes at 40, and 0 asks for the exact colour. The area is cut
    // to the image first, so no pixel outside is read, and an area wholly outside counts 0.
    static int countColour(const QImage &image, const QRect &area, QRgb colour, int tolerance = 40)
    {
        int n = 0;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - qRed(colour)) + std::abs(c.green() - qGreen(colour)) +
                        std::abs(c.blue() - qBlue(colour)) <=
                    tolerance)
                    ++n;
            }
        return n;
    }
};

TEST_F(SmsPaintersTest, ConversationRowsRender)
{
    OvSmsChatModel model;
    // Index 3 is message 4, the only one of kind 2 among the fixed rows.
    QList<OvSmsEntity> unread = {fixedRows().at(3)};
    model.setUnreadSmsEntityData(unread);
    model.setSmsEntityData(fixedRows(), SmsInfo_Time, true);
    ASSERT_EQ(model.rowCount(), 6);
    // Only row 1 is checked; row 0 stays plain and serves as the counter-check for both the check
    // box and the draft mark.
    model.setData(model.index(1, 0), true, Qt::CheckStateRole);

    OvSmsChatDelegete delegate;
    delegate.setClock([] { return kNow; });
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.horizontalHeader()->setStretchLastSection(true);
    view.setShowGrid(false);
    view.resize(560, 460);
    view.show();
    view.resizeRowsToContents();
    const QImage shot = view.grab().toImage();
    ASSERT_TRUE(shot.save(artifact(QStringLiteral("chat-list.png"))));

    // One row painted on white at a known place: the check-box corner and the marks.
    const QRect rect(0, 0, 520, 56);
    // Calls the delegate directly instead of cutting rows out of the view's picture, so scroll
    // position and row heights cannot shift the places measured below.
    const auto paintRow = [&](int row) {
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // Takes palette, font metrics and state from the view. It also sets the rectangle to the
        // widget's own, so the row's rectangle has to be assigned after it.
        option.initFrom(&view);
        option.rect = rect;
        option.state |= QStyle::State_Enabled | QStyle::State_Active;
        delegate.paint(&painter, option, model.index(row, 0));
        return image;
    };
    // QRect's right() and bottom() are the last pixels inside, 519 and 55, so the corner runs from
    // (484, 35) to (519, 55).
    const QRect checkBox(QPoint(rect.right() - 35, rect.bottom() - 20), rect.bottomRight());
    const QImage checkedRow = paintRow(1), plainRow = paintRow(0), draftRow = paintRow(2);
    checkedRow.save(artifact(QStringLiteral("chat-row-checked.png")));
    draftRow.save(artifact(QStringLiteral("chat-row-draft.png")));
    const QRgb accent = qRgb(0x0b, 0x6b, 0xcb);
    EXPECT_GT(countColour(checkedRow, checkBox, accent, 60), 0) << "the checked box is drawn in its corner";
    EXPECT_EQ(countColour(plainRow, checkBox, accent, 60), 0);
    EXPECT_GT(countColour(plainRow, checkBox, qRgb(0xc3, 0xc9, 0xd0)), 0) << "the empty box";
    // The Active colour group is read because paintRow() sets State_Active; another group may hold
    // a different highlight.
    const QRgb highlight = view.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // This patch covers x from 50 to 57, to the right of where the highlight begins; the next one
    // ends at x 39, to its left.
    EXPECT_GT(countColour(checkedRow, QRect(50, 2, 8, 8), highlight, 10), 0) << "highlight from 46 px";
    EXPECT_EQ(countColour(checkedRow, QRect(0, 0, 40, 4), highlight, 10), 0) << "not under the portrait";

    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = rect;
    // The title height is asked from the delegate, not fixed, so the mark is sought in the band
    // right below the title whatever font is in use.
    const int band = delegate.getTitleHeight(option, model.index(2, 0).data().toMap());
    const QRect markArea(60, band, 60, band);
    const QRgb blue = qRgb(20, 130, 170);
    EXPECT_GT(countColour(draftRow, markArea, blue, 30), 0) << "the draft mark in blue below the title";
    EXPECT_EQ(countColour(plainRow, markArea, blue, 30), 0);
}

TEST_F(SmsPaintersTest, ConversationTitlesAndTimes)
{
    OvSmsChatDelegete delegate;
    delegate.setClock([] { return kNow; });
    // Builds a field map with just the keys these tests need: "4" name, "1" number, "2" count, "6"
    // draft and "3" time.
    const auto info = [](const QString &name, const QString &number, int count, bool draft, const QDateTime &time) {
        return QMap<QString, QVariant>{{"4", name}, {"1", number}, {"2", count}, {"6", draft}, {"3", time}};
    };
    // The title is the name, or the number where the name is empty, with the count in brackets
    // even when it is 1. A draft shows no count.
    EXPECT_EQ(delegate.getChatTitleInfo(info("Ann", "555", 3, false, kNow)), QStringLiteral("Ann (3)"));
    EXPECT_EQ(delegate.getChatTitleInfo(info("", "555", 1, false, kNow)), QStringLiteral("555 (1)"));
    EXPECT_EQ(delegate.getChatTitleInfo(info("Ann", "555", 3, true, kNow)), QStringLiteral("Ann"));

    // Expected times go through the same system locale, so the comparison holds under any regional
    // setting.
    const QString shortTime = QLocale::system().toString(QTime(0, 30), QLocale::ShortFormat);
    const QDateTime older = kNow.addDays(-2), tomorrow = kNow.addDays(1);
    // Half past midnight and 23:59 the evening before are 31 minutes apart but get different
    // words: the calendar date decides, not the hours passed. A date in the future gets the plain
    // date, like an older one.
    const std::pair<QDateTime, QString> times[] = {
        {QDateTime(kNow.date(), QTime(0, 30)), "Today " + shortTime},
        {QDateTime(kNow.date().addDays(-1), QTime(23, 59)),
         "Yesterday " + QLocale::system().toString(QTime(23, 59), QLocale::ShortFormat)},
        {older, OvGlobalEnv::getDateTimeStyleYMD(older)},
        {tomorrow, OvGlobalEnv::getDateTimeStyleYMD(tomorrow)},
    };
    for (const auto &[time, text] : times)
        EXPECT_EQ(delegate.getChatLastTime(info("", "", 1, false, time)), text) << text.toStdString();
    // Comes after the loop because it replaces the "Today" wording. The delegate built earlier has
    // to follow the setting at its next call.
    setConfig("PublicConfig", "SmsChatTimeShowYMD", "1");
    EXPECT_EQ(delegate.getChatLastTime(info("", "", 1, false, QDateTime(kNow.date(), QTime(0, 30)))),
              OvGlobalEnv::getDateTimeStyleYMD(QDateTime(kNow.date(), QTime(0, 30))));
}

TEST_F(SmsPaintersTest, BoxTableRowsRender)
{
    OvSmsRecordModel model;
    QMap<int, OvSmsEntity> rows;
    for (const OvSmsEntity &e : fixedRows())
        rows.insert(e.getID(), e);
    // One minute before kNow makes the report the newest message, so the box table puts it in row
    // 0.
    OvSmsEntity report = message(8, "+4915112345678", "Anna Berg", kNow.addSecs(-60), 64, "1");
    rows.insert(8, report);
    model.SetSmsEntityData(rows, SMS_BOX_PC);

    OvSmsDelegate cells;
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&cells);
    view.verticalHeader()->hide();
    view.setColumnWidth(0, 28);
    view.setColumnWidth(3, 170);
    view.setColumnWidth(4, 220);
    view.resize(900, 320);
    view.show();
    ASSERT_TRUE(view.grab().toImage().save(artifact(QStringLiteral("box-table.png"))));

    // The time cell shows date and time in the system's short format, without the "Today" and
    // "Yesterday" of the conversation list.
    EXPECT_EQ(cells.GetSmsRecordTime(model.index(0, 3)),
              QLocale::system().toString(model.index(0, 3).data().toDateTime(), QLocale::ShortFormat));

    // The title row: column 0 stays empty, 1 to 6 carry the wordings.
    OvSmsHeaderDelegate titles;
    // Seven titles of 120 pixels take up 840 of the 900, so each column has its own area and none
    // is cut off.
    QImage image(900, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished before the image is saved and
        // its pixels are read.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        for (int column = 0; column < 7; ++column) {
            option.rect = QRect(column * 120, 0, 120, 24);
            titles.paint(&painter, option, model.index(0, column));
        }
    }
    image.save(artifact(QStringLiteral("box-table-titles.png")));
    const QRgb white = qRgb(255, 255, 255);
    // Tolerance 0 counts pure white only: all 2880 pixels of column 0 must be untouched, while in
    // columns 1 to 6 a single drawn pixel brings the count below that.
    EXPECT_EQ(countColour(image, QRect(0, 0, 120, 24), white, 0), 120 * 24) << "no title over the portraits";
    for (int column = 1; column < 7; ++column)
        EXPECT_LT(countColour(image, QRect(column * 120, 0, 120, 24), white, 0), 120 * 24) << column;
}

} // namespace
