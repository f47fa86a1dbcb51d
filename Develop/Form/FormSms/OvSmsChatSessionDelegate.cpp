// The chat bubble painter (see the header).
#include "OvSmsChatSessionDelegate.h"

#include "FormSms/OvSmsPaintKit.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>

namespace {
// Lower ends of the bubble gradients; drawBubble begins each at white on the top edge.
const QColor kSentColour(208, 232, 248, 255);
const QColor kReceivedColour(240, 240, 240, 255);
// Corner boxes of the bubble outline.
constexpr int kCorner = 16;

QString wording(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }
// Rows are maps with numbers written as text for keys. A missing "0" reads as false, so such a row
// is painted as received.
bool isSent(const QMap<QString, QVariant> &row) { return row.value(QStringLiteral("0")).toBool(); }
bool isGroup(const QMap<QString, QVariant> &row) { return row.value(QStringLiteral("11")).toInt() >= 1; }
// Both ends are inclusive: edges(0, 0, 19, 19) is 20 by 20 pixels.
QRect edges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }
} // namespace

OvSmsChatSessionDelegate::OvSmsChatSessionDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void OvSmsChatSessionDelegate::slotUpdateSendingPic(QString strFileName) { m_SendingPicFile = strFileName; }

// The other party is the name under "4", or the value under "1" when that is empty. A group row
// takes its title from groupTitle and gets no colon; any other row shows the wording for oneself
// or the party, followed by one.
QString OvSmsChatSessionDelegate::getBubbleTitle(const Row &row) const
{
    const QString name = row.value(QStringLiteral("4")).toString();
    const QString party = name.isEmpty() ? row.value(QStringLiteral("1")).toString() : name;
    if (isGroup(row))
        return groupTitle(row, party);
    return (isSent(row) ? wording("SMS_Me_Str") : party) + QLatin1Char(':');
}

// "Sending to Bob" while the message is on its way, "Sent to Bob" once it went (status
// 1), a blank between the words and the name.
QString OvSmsChatSessionDelegate::groupTitle(const Row &row, const QString &party) const
{
    // Only 1 counts as sent. Every other value, the failed status 2 included, takes the wording of
    // a message still under way.
    const bool sent = row.value(QStringLiteral("10")).toInt() == 1;
    return wording(sent ? "SMS_SentTo_Str" : "SMS_SendTo_Str") + QLatin1Char(' ') + party;
}

QString OvSmsChatSessionDelegate::getChatSmsContent(const Row &row) const
{
    // This one string is both measured by getTextSize and drawn by paint, so a change here moves
    // bubble and text together. Passing both values in one arg call keeps a "%1" or "%2" typed in
    // a message from being replaced.
    return QStringLiteral("%1\n%2").arg(getBubbleTitle(row), row.value(QStringLiteral("5")).toString());
}

QSizeF OvSmsChatSessionDelegate::getTextSize(const QString &text, const QStyleOptionViewItem &option) const
{
    QTextDocument document;
    document.setDefaultFont(option.font);
    document.setPlainText(text);
    // Lines wrap at 400 * 0.6 = 240 pixels, whatever the width of the view. Plain text is set
    // above, so tags in a message are measured as ordinary characters.
    document.setTextWidth(m_ChatWidth * 0.6);
    return document.size();
}

QRect OvSmsChatSessionDelegate::getSmsTextRect(const QStyleOptionViewItem &option, const Row &row) const
{
    const QSizeF size = getTextSize(getChatSmsContent(row), option);
    const int w = int(size.width()), h = int(size.height());
    const QRect r = option.rect;
    // The 50 pixels at the side hold the bubble's margin of 10 and its tail of 20. In a row 479
    // wide starting at 0, a sent text 240 wide starts at 189, its bubble ends at 438 and the tail
    // at 458, just short of the check box at 460.
    const int left = isSent(row) ? int(r.left() + r.width() - w - 5 * m_Spacing) : r.left() + 5 * m_Spacing;
    return QRect(left, r.top() + 2 * m_Spacing, w, h);
}

QRect OvSmsChatSessionDelegate::getTextBubbleRect(const QRect &textRect) const
{
    return textRect.adjusted(-m_Spacing, -m_Spacing, m_Spacing, m_Spacing);
}

// The status line hangs from the row's bottom edge while the text hangs from its top, so the gap
// between them depends on the height sizeHint gave. For a row outside a group it takes the last 20
// pixels; a group row gets a taller area that starts higher.
QRect OvSmsChatSessionDelegate::getSmsStatusRect(const QStyleOptionViewItem &option, const Row &row) const
{
    const QRect bubble = getTextBubbleRect(getSmsTextRect(option, row));
    const int left = bubble.left() + m_Spacing / 2;
    const int bottom = option.rect.bottom();
    if (isGroup(row))
        return QRect(left, bottom - 4 * m_Spacing - 4, 13 * m_Spacing, 5 * m_Spacing);
    return QRect(left, bottom - 2 * m_Spacing + 1, 13 * m_Spacing, 2 * m_Spacing);
}

// Same top and height as getSmsStatusRect in both cases, so the resend link stands on the line of
// the failure text, starting near the bubble's right end. Change the vertical numbers of both
// methods together.
QRect OvSmsChatSessionDelegate::getFailedSmsRepeatRect(const QStyleOptionViewItem &option, const Row &row) const
{
    const QRect bubble = getTextBubbleRect(getSmsTextRect(option, row));
    const int left = bubble.right() - 4 * m_Spacing + 1;
    const int bottom = option.rect.bottom();
    if (isGroup(row))
        return QRect(left, bottom - 4 * m_Spacing - 4, 13 * m_Spacing, 5 * m_Spacing);
    return QRect(left, bottom - 2 * m_Spacing + 1, 8 * m_Spacing, 2 * m_Spacing);
}

// Runs clockwise from the top of the tail, whose tip lies 20 pixels right of the bubble, level
// with its bottom edge. The corner boxes are kCorner = 16 wide, so the radius is 8, and the
// straight sides stop 8 pixels before each corner. A new kCorner needs those 8s changed too, or
// the sides no longer meet the arcs.
QPainterPath OvSmsChatSessionDelegate::getPathForSendSms(const QRect &bubble) const
{
    const int x1 = bubble.left(), y1 = bubble.top(), x2 = bubble.right(), y2 = bubble.bottom();
    QPainterPath path;
    path.moveTo(x2, y2 - 20);
    path.lineTo(x2 + 20, y2);
    path.lineTo(x2, y2 - 10);
    path.lineTo(x2, y2 - 8);
    // Angles start at three o'clock and a negative sweep goes clockwise: from (x2, y2 - 8) to (x2
    // - 8, y2), where the bottom side begins.
    path.arcTo(x2 - kCorner, y2 - kCorner, kCorner, kCorner, 0, -90);
    path.lineTo(x1 + 8, y2);
    path.arcTo(x1, y2 - kCorner, kCorner, kCorner, -90, -90);
    path.lineTo(x1, y1 + 8);
    path.arcTo(x1, y1, kCorner, kCorner, -180, -90);
    path.lineTo(x2 - 8, y1);
    path.arcTo(x2 - kCorner, y1, kCorner, kCorner, -270, -90);
    path.lineTo(x2, y2 - 20);
    return path;
}

// Mirror image of getPathForSendSms: the tail points left and the outline runs counter-clockwise,
// so the sweeps are positive. A change of shape in one has to be mirrored in the other.
QPainterPath OvSmsChatSessionDelegate::getPathForReceivedSms(const QRect &bubble) const
{
    const int x1 = bubble.left(), y1 = bubble.top(), x2 = bubble.right(), y2 = bubble.bottom();
    QPainterPath path;
    path.moveTo(x1, y2 - 20);
    path.lineTo(x1 - 20, y2);
    path.lineTo(x1, y2 - 10);
    path.lineTo(x1, y2 - 8);
    path.arcTo(x1, y2 - kCorner, kCorner, kCorner, 180, 90);
    path.lineTo(x2 - 8, y2);
    path.arcTo(x2 - kCorner, y2 - kCorner, kCorner, kCorner, 270, 90);
    path.lineTo(x2, y1 + 8);
    path.arcTo(x2 - kCorner, y1, kCorner, kCorner, 0, 90);
    path.lineTo(x1 + 8, y1);
    path.arcTo(x1, y1, kCorner, kCorner, 90, 90);
    path.lineTo(x1, y2 - 20);
    return path;
}

void OvSmsChatSessionDelegate::drawBubble(QPainter *painter, const QPainterPath &path, const QRect &bubble,
                                          const QColor &colour) const
{
    painter->save();
    // The gradient spans the bubble's height only. The tail lies between the same top and bottom,
    // so its shades run on from the body's.
    QLinearGradient gradient(bubble.left(), bubble.top(), bubble.left(), bubble.bottom());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, colour);
    painter->setPen(QColor(Qt::gray));
    painter->setBrush(gradient);
    painter->drawPath(path);
    painter->restore();
}

void OvSmsChatSessionDelegate::drawChatSendBubble(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const
{
    // The rectangle is worked out again from option and row instead of being stored, so painting
    // one row cannot disturb another.
    const QRect bubble = getTextBubbleRect(getSmsTextRect(option, row));
    drawBubble(painter, getPathForSendSms(bubble), bubble, kSentColour);
}

void OvSmsChatSessionDelegate::drawChatRevBubble(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const
{
    const QRect bubble = getTextBubbleRect(getSmsTextRect(option, row));
    drawBubble(painter, getPathForReceivedSms(bubble), bubble, kReceivedColour);
}

QTextOption OvSmsChatSessionDelegate::getBubbleTextOption(const QStyleOptionViewItem &option) const
{
    // Lines break between words, as the bubble's size was measured (a word longer
    // than the bubble still breaks inside).
    QTextOption text;
    text.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setTextDirection(option.direction);
    // Swaps left and right alignment for a right-to-left layout.
    text.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    return text;
}

void OvSmsChatSessionDelegate::drawSentFailedSmsStatusText(QPainter *painter, const QStyleOptionViewItem &option,
                                                           const Row &row) const
{
    // Drawn before the save below, so it keeps the font and pen that drawSmsStatusText chose; only
    // the resend link is red and underlined.
    painter->drawText(getSmsStatusRect(option, row), wording("SMS_Send_Failed_ForChatSession"), getBubbleTextOption(option));
    painter->save();
    QFont underlined = option.font;
    underlined.setUnderline(true);
    painter->setFont(underlined);
    painter->setPen(QColor(Qt::red));
    painter->drawText(getFailedSmsRepeatRect(option, row), wording("SMS_SendFailedRepeat_Str"), getBubbleTextOption(option));
    painter->restore();
}

void OvSmsChatSessionDelegate::drawSmsStatusText(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const
{
    painter->save();
    painter->setFont(option.font);
    // Without a usable setting the painter's current pen stays.
    if (const auto colour = OvSmsPaintKit::rgbSetting(QStringLiteral("SendSmsResultColor")))
        painter->setPen(*colour);
    // A missing status reads as 0 and lands in the default branch, as a message still being sent.
    switch (row.value(QStringLiteral("10")).toInt()) {
    case 2:
        drawSentFailedSmsStatusText(painter, option, row);
        break;
    case 1:
        // The date gets 80 pixels more than the 130 of the other status texts.
        painter->drawText(getSmsStatusRect(option, row).adjusted(0, 0, 8 * m_Spacing, 0),
                          OvGlobalEnv::getDateTimeStyleYMD(row.value(QStringLiteral("3")).toDateTime()),
                          getBubbleTextOption(option));
        break;
    default:
        painter->drawText(getSmsStatusRect(option, row), wording("SMS_Sending_Str"), getBubbleTextOption(option));
        break;
    }
    painter->restore();
}

void OvSmsChatSessionDelegate::drawCheckbox(QPainter *painter, const QStyleOptionViewItem &option, bool checked) const
{
    const QRect r = option.rect;
    const QString file = OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() +
                         (checked ? QStringLiteral("chenkbox_CheckedEnable.png") : QStringLiteral("chenkbox_UnCheckedEnable.png"));
    // The box begins a third of the way down the row, so it moves lower as the message grows.
    const int top = r.top() + r.height() / 3;
    drawDecoration(painter, option, edges(r.right() - 18, top, r.right() + 1, top + 19), QPixmap(file));
}

void OvSmsChatSessionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    drawBackground(painter, option, index);
    const Row row = index.data(Qt::DisplayRole).toMap();
    // The bubble is filled, so it has to be painted before the text that stands on it.
    if (isSent(row))
        drawChatSendBubble(painter, option, row);
    else
        drawChatRevBubble(painter, option, row);
    painter->setFont(option.font);
    painter->drawText(getSmsTextRect(option, row), getChatSmsContent(row), getBubbleTextOption(option));
    drawSmsStatusText(painter, option, row);
    drawCheckbox(painter, option, index.data(Qt::CheckStateRole).toBool());
    painter->restore();
}

// Counts the lines a group title needs at 130 pixels each, rounding up: a width of 130 gives (130
// + 129) / 130 = 1, and 131 gives 2.
int OvSmsChatSessionDelegate::getRowContOfDrawContent(const Row &row, const QStyleOptionViewItem &option) const
{
    const QString name = row.value(QStringLiteral("4")).toString();
    const QString title = groupTitle(row, name.isEmpty() ? row.value(QStringLiteral("1")).toString() : name);
    const int width = OvSmsPaintKit::textWidth(title, QFontMetrics(option.font));
    const int line = 13 * m_Spacing;
    return (width + line - 1) / line;
}

QSize OvSmsChatSessionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Row row = index.data(Qt::DisplayRole).toMap();
    const double h = getTextSize(getChatSmsContent(row), option).height();
    // The 60 pixels are 20 above the text, 10 of bubble margin below it, a gap of 10 and the
    // status line of 20. With a text 40 high the row is 100: the bubble ends at 69 and the status
    // runs from 80 to 99.
    if (!isGroup(row))
        return QSize(m_RowWidth, int(6 * m_Spacing + h));
    // Adds 10 pixels per title line and 15 more for the taller status area. With a text 40 high
    // and one title line that is 70 + 40 + 15 = 125, and the status starts at 80, as in a row
    // outside a group.
    return QSize(m_RowWidth, int((getRowContOfDrawContent(row, option) + 6) * m_Spacing + h + 15));
}
