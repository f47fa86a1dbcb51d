// The SMS list painter (see the header).
#include "OvSmsRecordListDelegate.h"

#include "OvRegExpTools.h"

#include "FormSms/OvSmsPaintKit.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvConfigValue.h"
#include "OvLimitChar.h"

#include <QLocale>
#include <QPainter>
#include <QTextDocument>

namespace {
const QString kEllipsis = QStringLiteral("...");
// The width the message text is cut for, whatever the row's width.
constexpr int kContentLimit = 400;

QString smsRecordListDelegateWording(const QString &id) { return OvLanguageTool::GetInstance()->GetWording(id); }

// Keys read from the map: "0" sent flag, "1" number, "3" time, "4" name, "5" message text, "6"
// draft flag. A row without a map gives an empty one, whose lookups yield false or empty text.
QMap<QString, QVariant> smsRecordListDelegateRowMap(const QModelIndex &index) { return index.data(Qt::DisplayRole).toMap(); }

// Characters taken from the start (or the end) of the text up to and including the
// first one at which their width exceeds the budget.
int fittingCount(const QString &text, int budget, const QFontMetrics &fm, bool fromEnd)
{
    // The character that crosses the budget is counted too: with 8 pixel characters and a budget
    // of 20 the sums run 8, 16, 24 and the result is 3. A negative budget still takes one
    // character; an empty text gives 0.
    int sum = 0;
    int n = 0;
    while (n < text.size()) {
        sum += fm.horizontalAdvance(text.at(fromEnd ? text.size() - 1 - n : n));
        ++n;
        if (sum > budget)
            break;
    }
    return n;
}

// A QRect made from two points includes both corners, so its width is right - left + 1; hence the
// 1 taken off the far edges by the callers.
QRect smsRecordListDelegateEdges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }
} // namespace

OvSmsRecordListDelegate::OvSmsRecordListDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

// Stores the key and asks for no repaint, so rows change when the view next paints them.
void OvSmsRecordListDelegate::slotSetSearchKey(QString searchKey) { m_SearchKey = searchKey; }

QString OvSmsRecordListDelegate::getIsSendSms(const QMap<QString, QVariant> &map)
{
    // The draft flag is tested before the direction, so a draft keeps its own label even when the
    // sent flag is set. With neither flag the label is From.
    if (map.value(QStringLiteral("6")).toBool())
        return QStringLiteral("SmsSimListForm_Draft_Str");
    return map.value(QStringLiteral("0")).toBool() ? QStringLiteral("SmsSimListForm_To_Str")
                                                   : QStringLiteral("SmsSimListForm_From_Str");
}

QString OvSmsRecordListDelegate::getRecordTime(const QDateTime &time) const
{
    // daysTo counts calendar days, not spans of 24 hours: from 23:59 to 00:01 the next morning is
    // 1, so yesterday. A date after today gives a negative number and falls through to the date
    // style.
    const qint64 days = time.daysTo(QDateTime::currentDateTime());
    const QString clock = QLocale::system().toString(time.time(), QLocale::ShortFormat);
    if (days == 0)
        return smsRecordListDelegateWording(QStringLiteral("Time_Today_Str")) + QLatin1Char(' ') + clock;
    if (days == 1)
        return smsRecordListDelegateWording(QStringLiteral("Time_Yesterday_Str")) + QLatin1Char(' ') + clock;
    return OvGlobalEnv::getDateTimeStyleYMD(time);
}

QString OvSmsRecordListDelegate::oneLineContent(const QString &text)
{
    return OvRegExpTools::visibleText(text).simplified();
}

bool OvSmsRecordListDelegate::searchKeyValidateNumber() const
{
    return OvLimitChar::GetInstance()->isAcceptable(INPUT_CHECK_SEARCH_NUMBER, m_SearchKey);
}

QColor OvSmsRecordListDelegate::getSearchContentColor()
{
    // A missing setting gives black, but a malformed one gives an invalid colour, so a caller has
    // to check isValid() as drawSearchLine does.
    if (OvConfig::text({QStringLiteral("SMSConfig"), QStringLiteral("SearchContentColor")}).isEmpty())
        return QColor(0, 0, 0, 255);
    return OvSmsPaintKit::rgbSetting(QStringLiteral("SearchContentColor")).value_or(QColor());
}

// ---------------------------------------------------------------- cutting

QString OvSmsRecordListDelegate::getPostStrDisplayContent(const QString &text, int limit, const QFontMetrics &fm) const
{
    // Room for the ellipsis comes off first, and the ellipsis is added even if the whole text was
    // kept. With limit 100, ellipsis 12 and 10 pixel characters the budget is 88 and nine
    // characters stay.
    const int budget = limit - OvSmsPaintKit::textWidth(kEllipsis, fm);
    return text.left(fittingCount(text, budget, fm, false)) + kEllipsis;
}

QString OvSmsRecordListDelegate::getPreStrDisplayContent(const QString &text, int limit, const QFontMetrics &fm) const
{
    // Keeps the end of the text, next to the match. Half the key's width comes off because a
    // centred key reaches into this half: limit 200, ellipsis 12 and key 40 leave a budget of 168.
    const int budget = limit - OvSmsPaintKit::textWidth(kEllipsis, fm) - OvSmsPaintKit::textWidth(m_SearchKey, fm) / 2;
    return kEllipsis + text.right(fittingCount(text, budget, fm, true));
}

QString OvSmsRecordListDelegate::getDisplayStrWithWidth(const QString &text, int limit, const QFontMetrics &fm) const
{
    return text.right(fittingCount(text, limit, fm, true));
}

QString OvSmsRecordListDelegate::getDisplayContent(const QString &text, int limit, const QFontMetrics &fm) const
{
    return OvSmsPaintKit::textWidth(text, fm) < limit ? text : getPostStrDisplayContent(text, limit, fm);
}

QString OvSmsRecordListDelegate::getSearchDisplayContent(const QString &text, int width, const QFontMetrics &fm) const
{
    if (OvSmsPaintKit::textWidth(text, fm) < width)
        return text;
    const int i = text.indexOf(m_SearchKey, 0, Qt::CaseInsensitive);
    if (i < 0 || m_SearchKey.isEmpty())
        return text;
    const QString pre = text.left(i);
    const QString mid = text.mid(i, m_SearchKey.size());
    const QString post = text.mid(i + m_SearchKey.size());
    const int wPre = OvSmsPaintKit::textWidth(pre, fm);
    const int wPost = OvSmsPaintKit::textWidth(post, fm);
    const int wK = OvSmsPaintKit::textWidth(m_SearchKey, fm);
    // The key is treated as centred. With width 400 and key 40 each side has 180 pixels: if both
    // sides need more, both are cut; if only the text after the match does, the text before it
    // stays whole.
    if (wK / 2 + wPost > width / 2) {
        if (wK / 2 + wPre > width / 2) {
            const QString p = getPreStrDisplayContent(pre, width / 2, fm);
            // The shortened beginning is measured again, because cutting by whole characters
            // rarely hits its half exactly; the ending gets what is left.
            return p + mid + getPostStrDisplayContent(post, width - OvSmsPaintKit::textWidth(p, fm) - wK, fm);
        }
        return pre + mid + getPostStrDisplayContent(post, width - wPre - wK, fm);
    }
    // The ending fits its half here, so the beginning may use all the remaining room: with width
    // 400, key 40 and an ending of 60 it is cut only beyond 300 pixels.
    if (wPre > width - wK - wPost)
        return getPreStrDisplayContent(pre, width - wPost - wK, fm) + mid + post;
    return pre + mid + getPostStrDisplayContent(post, width - wPre - wK, fm);
}

QString OvSmsRecordListDelegate::getSearckKeyMorethanMaxWidth(const QString &pre, const QString &post, const QString &key,
                                                              int width, const QFontMetrics &fm) const
{
    // For a key wider than the line: the end of the key is shown and the text around it shrinks to
    // ellipses. With width 100 and ellipsis 12 the key gets 76 pixels, or 88 when nothing follows
    // the match.
    const int wE = OvSmsPaintKit::textWidth(kEllipsis, fm);
    QString out = pre.isEmpty() ? QString() : kEllipsis;
    if (post.isEmpty())
        return out + getDisplayStrWithWidth(key, width - wE, fm);
    return out + getDisplayStrWithWidth(key, width - 2 * wE, fm) + kEllipsis;
}

// ---------------------------------------------------------------- painting

void OvSmsRecordListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QMap<QString, QVariant> map = smsRecordListDelegateRowMap(index);
    painter->save();
    // The drawing methods measure with painter->fontMetrics(), so the row's font has to be set
    // before them; otherwise texts would be cut for another font.
    painter->setFont(option.font);
    drawBackground(painter, option, index);
    drawNumberOrNameRect(painter, option, map);
    drawContentRect(painter, option, map);
    drawTimeRect(painter, option, map);
    painter->restore();
}

void OvSmsRecordListDelegate::drawNumberOrNameRect(QPainter *painter, const QStyleOptionViewItem &option,
                                                   const QMap<QString, QVariant> &map) const
{
    const QRect r = option.rect;
    const int x = r.left(), y = r.top(), w = r.width(), h = r.height();
    const QString label = smsRecordListDelegateWording(getIsSendSms(map));
    const QString name = map.value(QStringLiteral("4")).toString();
    const QString number = map.value(QStringLiteral("1")).toString();
    if (m_SearchKey.isEmpty()) {
        drawDisplay(painter, option, smsRecordListDelegateEdges(x + 8, y, x + 7 + int(0.6 * w), y + h / 2 - 1),
                    label + (name.isEmpty() ? number : name));
        return;
    }
    const QFontMetrics fm = painter->fontMetrics();
    const int wL = OvSmsPaintKit::textWidth(label, fm);
    drawDisplay(painter, option, smsRecordListDelegateEdges(x + 8, y, x + 15 + wL, y + h / 2 - 1), label);
    // The label is drawn apart so that the key is not looked for in it. The space is chosen so the
    // heading ends where it does without a key: in a 300 pixel row with a label of 40 it is 132,
    // from x + 56 to x + 187.
    const int space = int(0.6 * w - (wL + 8));
    const QRect rest = smsRecordListDelegateEdges(x + wL + 16, y, x + wL + 15 + space, y + h / 2 - 1);
    if (name.isEmpty()) {
        if (searchKeyValidateNumber() && number.contains(m_SearchKey, Qt::CaseSensitive))
            drawSearchLine(painter, getSearchDisplayContent(number, space, fm), rest);
        else
            drawDisplay(painter, option, rest, number);
        return;
    }
    const QString both = name + QLatin1Char('<') + number + QLatin1Char('>');
    const QString cut = getSearchDisplayContent(both, space, fm);
    // The cut ignores letter case but this test does not: with key "ann" the heading "Anna<123>"
    // is drawn plain, whereas a message text would show the match.
    if (cut.contains(m_SearchKey, Qt::CaseSensitive))
        drawSearchLine(painter, cut, rest);
    else
        drawDisplay(painter, option, rest, both);
}

void OvSmsRecordListDelegate::drawContentRect(QPainter *painter, const QStyleOptionViewItem &option,
                                              const QMap<QString, QVariant> &map) const
{
    const QRect r = option.rect;
    const int h = r.height();
    // Both halves get the same height, so an odd row leaves its last pixel line free: height 41
    // gives 0 to 19 above and 20 to 39 here.
    const QRect area = smsRecordListDelegateEdges(r.left() + 8, r.top() + h / 2, r.right() - 10, r.top() + 2 * (h / 2) - 1);
    const QString text = oneLineContent(map.value(QStringLiteral("5")).toString());
    const QFontMetrics fm = painter->fontMetrics();
    if (m_SearchKey.isEmpty())
        drawDisplay(painter, option, area, text);
    else if (!text.contains(m_SearchKey, Qt::CaseInsensitive))
        drawDisplay(painter, option, area, getDisplayContent(text, kContentLimit, fm));
    else
        drawSearchLine(painter, getSearchDisplayContent(text, kContentLimit, fm), area);
}

void OvSmsRecordListDelegate::drawTimeRect(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QMap<QString, QVariant> &map) const
{
    const QRect r = option.rect;
    // Starts to the right of the heading: in a 300 pixel row the heading ends at 187 and the time
    // begins at 210.
    const int left = int(r.left() + 0.7 * r.width());
    drawDisplay(painter, option, smsRecordListDelegateEdges(left, r.top(), left + r.width() / 2 - 1, r.top() + r.height() / 2 - 1),
                getRecordTime(map.value(QStringLiteral("3")).toDateTime()));
}

void OvSmsRecordListDelegate::drawSearchLine(QPainter *painter, const QString &text, const QRect &rect) const
{
    const QFontMetrics fm = painter->fontMetrics();
    const int L = rect.left(), T = rect.top(), Rr = rect.right(), B = rect.bottom();
    const int shift = (B - T + 1) / 4;
    const int flags = Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop;
    // The text may have been cut already, so the match is located again in what is left of it.
    const int i = text.indexOf(m_SearchKey, 0, Qt::CaseInsensitive);
    if (i < 0 || m_SearchKey.isEmpty()) {
        painter->drawText(smsRecordListDelegateEdges(L, T + shift, Rr, B + shift), flags, text);
        return;
    }
    const QString pre = text.left(i);
    const QString mid = text.mid(i, m_SearchKey.size());
    const QString post = text.mid(i + m_SearchKey.size());
    // These widths place the three runs side by side, each drawn with its own pen; they are summed
    // the same way as in the cutting methods.
    const int wPre = OvSmsPaintKit::textWidth(pre, fm);
    const int wK = OvSmsPaintKit::textWidth(m_SearchKey, fm);
    painter->save();
    if (Rr - L + 1 < wK) {
        painter->setPen(QColor(Qt::red));
        painter->drawText(smsRecordListDelegateEdges(L, T + shift, L + wK - 1, B + shift), flags,
                          getSearckKeyMorethanMaxWidth(pre, post, m_SearchKey, Rr - L + 1, fm));
        painter->restore();
        return;
    }
    const QColor rest = getSearchContentColor();
    painter->setPen(rest.isValid() ? rest : QColor(Qt::black));
    painter->drawText(smsRecordListDelegateEdges(L, T + shift, L + wPre - 1, B + shift), flags, pre);
    painter->setPen(QColor(Qt::red));
    painter->drawText(smsRecordListDelegateEdges(L + wPre, T + shift, L + wPre + wK - 1, B + shift), flags, mid);
    painter->setPen(rest.isValid() ? rest : QColor(Qt::black));
    painter->drawText(smsRecordListDelegateEdges(L + wPre + wK, T + shift, Rr, B + shift), flags, post);
    painter->restore();
}

QSize OvSmsRecordListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QMap<QString, QVariant> map = smsRecordListDelegateRowMap(index);
    QTextDocument document;
    document.setDefaultFont(option.font);
    // Number and time stand in for the two painted lines, so the height does not depend on the
    // message's length. Both go in through one arg call, so a "%2" inside the number is not taken
    // for a place marker.
    document.setPlainText(QStringLiteral("%1\n%2").arg(map.value(QStringLiteral("1")).toString(),
                                                       getRecordTime(map.value(QStringLiteral("3")).toDateTime())));
    // A view asking before it has laid out its rows gives no width: lines are not wrapped then.
    if (option.rect.width() > 0)
        document.setTextWidth(option.rect.width());
    const QSizeF size = document.size();
    return QSize(int(size.width()), int(size.height() + 10));
}
