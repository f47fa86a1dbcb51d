/*
 * Paints the rows of the two call lists, history and detail. Each paint first has the shared base
 * draw the frame (background, band of a checked row, check box) and then puts icon and texts on
 * top, at offsets from the row's left edge. The row's fields come as one map in the display role,
 * the check flag through its own role. Heights are measured from a joined text that is never
 * drawn, so a change of layout may have to be made in sizeHint's text as well as in paint.
 */
#include "OvFormCallRecordDelegate.h"

#include "OvGlobalEnv.h"
#include "OvTextLayoutSize.h"
#include "OvVoiceEntity.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

namespace {

// Widths of the highlight band behind a checked row.
constexpr int kHistoryBand = 401;
constexpr int kDetailBand = 441;
// The check box's place: the row's last 36 × 21 pixels.
constexpr int kBoxWidth = 36;
// The pages test clicks on the box through OvCallRecordChecks, so a change of this place has to be
// matched there.
constexpr int kBoxHeight = 21;
// The least space between a history row's date and its count.
constexpr int kCallHistoryCountGap = 6;

QVariantMap recordMap(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toMap();
}

// The alert time as "yyyy-MM-ddTHH:mm:ss"; empty for a missing time.
QString isoText(const QVariant &value)
{
    const QDateTime time = value.toDateTime();
    // The paint methods count on this layout: the first ten characters are the date, the eleventh
    // is the T.
    return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

// A disabled row takes the disabled colours even in an active window.
QPalette::ColorGroup colourGroup(const QStyleOptionViewItem &option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

} // namespace

QSize OvCallRecordRowPainter::measuredSize(const QStyleOptionViewItem &option, const QString &text)
{
    // The list asks every row's height at each reload.
    const QSizeF size = OvTextLayoutSize::measure(option.font, option.rect.width(), text);
    // Adds the margins and cuts fractions: a text of 200.6 by 16.5 gives 210 by 34.
    return QSize(int(size.width() + 10), int(size.height() + 18));
}

QPixmap OvCallRecordRowPainter::picture(const QString &path)
{
    if (path.isEmpty())
        return {};
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    // A failed load is not cached, so the next paint tries the file again; until then the result
    // is a null pixmap, which the callers skip.
    if (pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QString OvCallRecordRowPainter::shortDateTime(const QVariant &value)
{
    const QDateTime time = value.toDateTime();
    return time.isValid() ? QLocale::system().toString(time, QLocale::ShortFormat) : QString();
}

void OvCallRecordRowPainter::paintFrame(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index, int bandWidth) const
{
    drawBackground(painter, option, index);
    const QRect &r = option.rect;
    // Checked is 1 here, while Qt::Checked is 2: the model behind the list has to deliver 1.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == 1;
    if (checked)
        painter->fillRect(QRect(r.left(), r.top(), bandWidth, r.height()),
                          option.palette.color(colourGroup(option), QPalette::Highlight));
    const QString box = OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() +
                        (checked ? QStringLiteral("chenkbox_CheckedEnable.png")
                                 : QStringLiteral("chenkbox_UnCheckedEnable.png"));
    // Centred in its place, so the box lies inside the pages' click area whatever its size.
    QStyleOptionViewItem boxOption(option);
    boxOption.decorationAlignment = Qt::AlignCenter;
    // A selected state would make drawDecoration tint the picture.
    boxOption.state &= ~QStyle::State_Selected;
    // right() and bottom() are the last pixels inside, hence the + 1: in a row 500 wide and 34
    // high at 0,0 the place covers x 464 to 499 and y 13 to 33.
    drawDecoration(painter, boxOption,
                   QRect(r.right() - kBoxWidth + 1, r.bottom() - kBoxHeight + 1, kBoxWidth, kBoxHeight),
                   picture(box));
}

// nextX is where the next item starts; 0 means there is none. Example: in a row 500 wide at x 0
// the name's rectangle runs from 90 to 269 and the number starts at 160, so the name is cut to end
// at 155, four free pixels before it.
void OvCallRecordRowPainter::drawText(QPainter *painter, const QStyleOptionViewItem &option, QRect rect, int nextX,
                                      const QString &text) const
{
    // Long texts end before the next item instead of running under it.
    if (nextX > rect.left() && rect.right() >= nextX - 4)
        rect.setRight(nextX - 5);
    // In a narrow row the widths computed by the callers can drop to zero or below; the text is
    // then left out.
    if (rect.width() <= 0 || text.isEmpty())
        return;
    drawDisplay(painter, option, rect, text);
}

// Only measured for the row height. One arg call fills all four places, so a percent sign in a
// name is not taken for a placeholder.
QString OvFormCallRecordDelegate::getCallRecordContent(const QVariantMap &map) const
{
    return QStringLiteral("%1%2%3 (%4)")
        .arg(map.value(OvVoiceKey::Name).toString(), map.value(OvVoiceKey::Number).toString(),
             shortDateTime(map.value(OvVoiceKey::AlertTime)), map.value(OvVoiceKey::Count).toString());
}

QSize OvFormCallRecordDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return measuredSize(option, getCallRecordContent(recordMap(index)));
}

void OvFormCallRecordDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    paintFrame(painter, option, index, kHistoryBand);
    const QVariantMap map = recordMap(index);
    const QRect &r = option.rect;
    const int left = r.left(), top = r.top(), w = r.width(), h = r.height(), half = h / 2 + 5;

    const QPixmap portrait = picture(map.value(OvVoiceKey::Portrait).toString());
    if (!portrait.isNull())
        painter->drawPixmap(QRect(left, top, h, h), portrait);
    const QPixmap icon = picture(map.value(OvVoiceKey::TypeIcon).toString());
    if (!icon.isNull())
        painter->drawPixmap(left + 60, top + 5, icon);

    QString name = map.value(OvVoiceKey::Name).toString();
    // An emptied name leaves its column blank, as drawText skips empty texts.
    if (name == QLatin1String("Unknown"))
        name.clear();
    drawText(painter, option, QRect(left + 90, top, w - 320, half), left + 160, name);
    drawText(painter, option, QRect(left + 160, top, w - 290, half), left + 270,
             map.value(OvVoiceKey::Number).toString());
    const QString date = isoText(map.value(OvVoiceKey::AlertTime)).left(10);
    drawText(painter, option, QRect(left + 270, top, w - 300, half), 0, date);
    // The count keeps its place unless the date reaches it: then it follows the date
    // after a small gap, so the two never run together.
    const int dateEnd = left + 270 + option.fontMetrics.horizontalAdvance(date);
    // With the row at x 0, a date 50 wide ends at 320 and the count stays at 335; one 80 wide ends
    // at 350 and moves it to 356. The width shrinks by the same 21, so the right edge stays put.
    const int countX = std::max(left + 335, dateEnd + kCallHistoryCountGap);
    drawText(painter, option, QRect(countX, top, w - 350 - (countX - left - 335), half), 0,
             QStringLiteral("(") + map.value(OvVoiceKey::Count).toString() + QStringLiteral(")"));
}

QString OvFormCallRecordViewDelegate::getCallTypeWording(const QVariantMap &map) const
{
    // These are record types, not the history page's Filter values, where 0 stands for all calls
    // and 3 for missed ones.
    switch (map.value(OvVoiceKey::Type).toInt()) {
    case 0: return QStringLiteral("Missed");
    case 1: return QStringLiteral("Received");
    case 2: return QStringLiteral("Dialed");
    default: return QStringLiteral("UnKnown");
    }
}

QString OvFormCallRecordViewDelegate::getCallRecordViewContent(const QVariantMap &map) const
{
    return QStringLiteral("%1%2%3").arg(getCallTypeWording(map), shortDateTime(map.value(OvVoiceKey::AlertTime)),
                                         map.value(OvVoiceKey::Duration).toString());
}

QSize OvFormCallRecordViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return measuredSize(option, getCallRecordViewContent(recordMap(index)));
}

void OvFormCallRecordViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    paintFrame(painter, option, index, kDetailBand);
    const QVariantMap map = recordMap(index);
    const QRect &r = option.rect;
    const int left = r.left(), top = r.top(), w = r.width(), half = r.height() / 2 + 5;

    const QPixmap icon = picture(map.value(OvVoiceKey::TypeIcon).toString());
    if (!icon.isNull())
        painter->drawPixmap(left + 2, top + 5, icon);
    drawText(painter, option, QRect(left + 32, top, w - 360, half), left + 112, getCallTypeWording(map));
    QString alert = isoText(map.value(OvVoiceKey::AlertTime));
    // Turns the T between date and time into a space; a missing time gives an empty text, which
    // has no such character to replace.
    if (alert.size() > 10)
        alert[10] = QLatin1Char(' ');
    drawText(painter, option, QRect(left + 112, top, w - 280, half), left + 272, alert);
    drawText(painter, option, QRect(left + 272, top, w - 300, half), 0, map.value(OvVoiceKey::Duration).toString());
}
