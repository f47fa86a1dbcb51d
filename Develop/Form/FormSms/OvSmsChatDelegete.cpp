/*
 * Paints one conversation row and reports its height, working from the map the model gives under
 * Qt::DisplayRole. The height comes from a short text of number, count and time that is measured
 * but not drawn; half of it, by getTitleHeight, is where the title band ends and the content band
 * begins. Painting goes from back to front: background, highlight and check box, portrait, title,
 * time, and last the content, which leaves room for the draft mark. Nothing is kept between calls,
 * so the band is measured again by each step that needs it.
 */
#include "OvSmsChatDelegete.h"

#include "OvGlobalEnv.h"
#include "OvTextLayoutSize.h"
#include "OvLanguageTool.h"
#include "OvSmsChatModel.h"
#include "OvConfigValue.h"
#include "OvSmsDelegate.h"
#include "OvSmsEntity.h"

#include <QDir>
#include <QLocale>
#include <QPainter>

namespace {

const QColor CUSTOM_BLUE_RGB(20, 130, 170, 255);

// A key missing from the map gives an invalid QVariant, which reads as an empty string, 0 or
// false. Rows with only some of the fields therefore still paint.
QVariant field(const QMap<QString, QVariant> &info, SmsInfo key)
{
    return info.value(smsInfoKey(key));
}

// Takes the font by value, so the caller's font keeps its weight while the copy keeps family and
// size.
QFont boldFont(QFont font)
{
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

QString OvSmsChatDelegete::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

QSizeF OvSmsChatDelegete::getTextRectSize(const QStyleOptionViewItem &option, const QString &text) const
{
    // The list asks every row's height at each layout, and the painter twice per row.
    return OvTextLayoutSize::measure(option.font, option.rect.width(), text);
}

// Text for measuring only: number 555 with 3 messages gives "555(3)" and the time on a second
// line. Neither the name nor the message content is in it, so a long message does not make the row
// taller.
QString OvSmsChatDelegete::getChatGroupContent(const QMap<QString, QVariant> &info) const
{
    return QStringLiteral("%1(%2)\n%3")
        .arg(field(info, SmsInfo_Number).toString())
        .arg(field(info, SmsInfo_GroupCount).toInt())
        .arg(OvGlobalEnv::getDateTimeStyleYMD(field(info, SmsInfo_Time).toDateTime()));
}

// The 10 pixels added to the height are added in getTitleHeight too. Change both together, or the
// two bands no longer fill the row.
QSize OvSmsChatDelegete::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSizeF size = getTextRectSize(option, getChatGroupContent(index.data(Qt::DisplayRole).toMap()));
    return QSize(int(size.width()), int(size.height() + 10));
}

int OvSmsChatDelegete::getTitleHeight(const QStyleOptionViewItem &option, const QMap<QString, QVariant> &info) const
{
    // A measured height of 33 gives (33 + 10) * 0.5 = 21.5, cut to 21. Two bands then take 42 of
    // the row's 43 pixels, so rounding down keeps them inside the row.
    return int((getTextRectSize(option, getChatGroupContent(info)).height() + 10) * 0.5);
}

QString OvSmsChatDelegete::getChatTitleInfo(const QMap<QString, QVariant> &info) const
{
    QString title = field(info, SmsInfo_Name).toString();
    if (title.isEmpty())
        title = field(info, SmsInfo_Number).toString();
    // A draft leaves here, before the message count is added.
    if (field(info, SmsInfo_IsDraft).toBool())
        return title;
    return QStringLiteral("%1 (%2)").arg(title).arg(field(info, SmsInfo_GroupCount).toInt());
}

QString OvSmsChatDelegete::getChatLastTime(const QMap<QString, QVariant> &info) const
{
    const QDateTime time = field(info, SmsInfo_Time).toDateTime();
    // This setting comes before the day count: when it is on, today and yesterday lose their words
    // as well.
    if (OvConfig::isOn({OvConfigSection::Public, QStringLiteral("SmsChatTimeShowYMD")}))
        return OvGlobalEnv::getDateTimeStyleYMD(time);
    // Calendar dates are counted, not spans of 24 hours: a message of 23:50 read at 00:10 is 1 day
    // old, so yesterday's. An invalid time gives -1 and, like a date in the future, falls through
    // to the full date at the end.
    const qint64 days = time.isValid() ? time.date().daysTo(m_Clock().date()) : -1;
    const QString timeOfDay = QLocale::system().toString(time.time(), QLocale::ShortFormat);
    if (days == 0)
        return getWording(QStringLiteral("Time_Today_Str")) + QLatin1Char(' ') + timeOfDay;
    if (days == 1)
        return getWording(QStringLiteral("Time_Yesterday_Str")) + QLatin1Char(' ') + timeOfDay;
    return OvGlobalEnv::getDateTimeStyleYMD(time);
}

void OvSmsChatDelegete::drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const bool checked = index.data(Qt::CheckStateRole).toBool();
    if (checked) {
        QPalette::ColorGroup group = QPalette::Disabled;
        if (option.state & QStyle::State_Enabled)
            group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        // The fill is the row's rectangle moved right by kHighlightLeft, so the strip at the left,
        // where the portrait starts, keeps the plain background.
        painter->fillRect(option.rect.translated(kHighlightLeft, 0), option.palette.color(group, QPalette::Highlight));
    }
    const QString file = OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() +
                         (checked ? QStringLiteral("chenkbox_CheckedEnable.png")
                                  : QStringLiteral("chenkbox_UnCheckedEnable.png"));
    const QPixmap box = OvSmsPainting::cachedPicture(file);
    const QRect &r = option.rect;
    // Both corners belong to a QRect built from two points, so the box takes the last 36 by 21
    // pixels of the row's bottom right corner. drawSmsContent ends its text 70 pixels before the
    // edge to stay clear of it.
    if (!box.isNull())
        drawDecoration(painter, option, QRect(QPoint(r.right() - 35, r.bottom() - 20), r.bottomRight()), box);
}

void OvSmsChatDelegete::drawPortrait(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QMap<QString, QVariant> &info) const
{
    const QPixmap portrait = OvSmsPainting::cachedPicture(field(info, SmsInfo_Portrait).toString());
    if (portrait.isNull())
        return;
    // The picture is scaled to a square as high as the row, whatever its own proportions.
    const int side = option.rect.height();
    painter->drawPixmap(QRect(option.rect.topLeft(), QSize(side, side)), portrait);
}

void OvSmsChatDelegete::drawChatTitle(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QMap<QString, QVariant> &info) const
{
    const QRect &r = option.rect;
    const int band = getTitleHeight(option, info);
    // The bottom corner is inclusive, hence the - 1: with a band of 21 and a top of 0 the title
    // covers 0 to 20, and the content starts at 21.
    const QRect title(QPoint(r.left() + kContentLeft, r.top()), QPoint(r.right() - 200, r.top() + band - 1));
    drawDisplay(painter, option, title, getChatTitleInfo(info));
}

void OvSmsChatDelegete::drawTimeStr(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QMap<QString, QVariant> &info) const
{
    const QRect &r = option.rect;
    const int band = getTitleHeight(option, info);
    const float position =
        OvConfig::text({QStringLiteral("SmsChatDelegateConfig"), QStringLiteral("TimeRectPosition")}, QStringLiteral("0.6"))
            .toFloat();
    // The setting is a fraction of the row's width: at 0.6 a row 400 wide starts the time at 240,
    // in a rectangle 200 wide. Text that is no number converts to 0 and puts the time at the row's
    // left edge.
    const int x = r.left() + int(r.width() * position);
    const QRect time(QPoint(x, r.top()), QPoint(x + r.width() / 2 - 1, r.top() + band - 1));
    drawDisplay(painter, option, time, getChatLastTime(info));
}

int OvSmsChatDelegete::drawDraftSign(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QMap<QString, QVariant> &info) const
{
    if (!field(info, SmsInfo_IsDraft).toBool())
        return 0;
    const QString mark = QStringLiteral("[%1]").arg(getWording(QStringLiteral("SMS_Draft_Str")));
    const QRect &r = option.rect;
    const int band = getTitleHeight(option, info);
    // Saved and restored so that the bold font and the blue pen do not reach the content drawn
    // next.
    painter->save();
    painter->setFont(boldFont(option.font));
    // Must follow setFont: the painter's metrics are those of its current font, and the bold mark
    // is usually wider than the plain one.
    const int width = painter->fontMetrics().horizontalAdvance(mark);
    painter->setPen(CUSTOM_BLUE_RGB);
    painter->drawText(QRect(QPoint(r.left() + kContentLeft, r.top() + band),
                            QPoint(r.left() + kContentLeft + width + 7, r.top() + 2 * band - 1)),
                      Qt::AlignCenter, mark);
    painter->restore();
    return width;
}

void OvSmsChatDelegete::drawSmsContent(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index, const QMap<QString, QVariant> &info) const
{
    const QRect &r = option.rect;
    const int band = getTitleHeight(option, info);
    const int mark = drawDraftSign(painter, option, info);
    // The mark's rectangle is its text width plus 8, and the content starts right after it. A mark
    // 40 wide covers 60 to 107 from the row's left edge, and the text begins at 108. The two
    // numbers must change together.
    const int shift = field(info, SmsInfo_IsDraft).toBool() ? mark + 8 : 0;
    // A copy, because the option is const. The band was measured with the plain font above, so an
    // unread row keeps the same split as a read one.
    QStyleOptionViewItem content = option;
    if (index.data(OvSmsChatModel::UnreadRole).toBool())
        content.font = boldFont(content.font);
    drawDisplay(painter, content, QRect(QPoint(r.left() + kContentLeft + shift, r.top() + band), r.bottomRight() - QPoint(70, 0)),
                field(info, SmsInfo_Content).toString());
}

void OvSmsChatDelegete::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    drawBackground(painter, option, index);
    drawCheckBox(painter, option, index);
    const QMap<QString, QVariant> info = index.data(Qt::DisplayRole).toMap();
    drawPortrait(painter, option, info);
    drawChatTitle(painter, option, info);
    drawTimeStr(painter, option, info);
    drawSmsContent(painter, option, index, info);
}
