/*
 * Paints a contact as a portrait with a block of text beside it, and an index letter as a header
 * row of its own. The kind of row is told by the display map: an empty one means a header, whose
 * letter comes from a separate role. GetContactInfo builds the text for both paint and sizeHint,
 * so the height a row asks for matches what is drawn in it; the font and text width have to stay
 * the same in both.
 */
#include "OvPhoneBookListModeDelegate.h"

#include "OvGlobalEnv.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QStringList>
#include <QTextOption>

namespace {

constexpr int kListPortraitSide = 48;
// The text starts this far right of the row's left edge and is this wide.
constexpr int kTextLeft = 60;
constexpr int kTextWidth = 590;
// This is kTextLeft plus kTextWidth, 60 + 590, and has to follow when either changes.
constexpr int kRowWidth = 650;
// The model's role of a row's index text (a header row's letter).
constexpr int kIndexTextRole = 96;

// A missing key and an empty value both give an empty string, so a single isEmpty test leaves out
// either.
QString Value(const QMap<QString, QVariant> &info, const char *key)
{
    return info.value(QLatin1String(key)).toString();
}

} // namespace

OvPhoneBookListModeDelegate::OvPhoneBookListModeDelegate(QObject *parent) : QItemDelegate(parent) {}

OvPhoneBookListModeDelegate::~OvPhoneBookListModeDelegate() = default;

// Two lines a person reads: the name and the ways to reach them, then the last
// message and call.
QString OvPhoneBookListModeDelegate::GetContactInfo(const QMap<QString, QVariant> &info)
{
    QStringList first;
    if (!Value(info, "1").isEmpty())
        first << Value(info, "1");
    // The order here is the order on screen. The name Ann with 123 under key 3 and nothing else
    // gives "Ann   Mobile 123"; key 6 is shown without a label.
    const std::pair<const char *, const char *> fields[] = {
        {"3", "Mobile "}, {"4", "Home "}, {"5", "Office "}, {"6", ""}};
    for (const auto &[key, label] : fields)
        if (!Value(info, key).isEmpty())
            first << QLatin1String(label) + Value(info, key);
    QStringList second;
    // Key 8 appears only together with key 7; alone it is left out.
    if (!Value(info, "7").isEmpty())
        second << Value(info, "7") + QStringLiteral("  ") + Value(info, "8");
    if (!Value(info, "9").isEmpty())
        second << QStringLiteral("Last call ") + Value(info, "9");
    const QString gap = QStringLiteral("   ");
    // The line break is added even when the second line is empty, so the text always takes up at
    // least two lines.
    return first.join(gap) + QLatin1Char('\n') + second.join(gap);
}

void OvPhoneBookListModeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QMap<QString, QVariant> info = index.data(Qt::DisplayRole).toMap();
    // This test has to come before the default portrait is chosen, or a header row would be
    // painted with a picture.
    if (info.isEmpty()) {
        drawIndexHeader(painter, option, index);
        return;
    }
    QString portrait = Value(info, "2");
    if (portrait.isEmpty())
        portrait = OvGlobalEnv::GetImageAbsolutePath() + QDir::separator() + QStringLiteral("photo_0.png");
    QPixmap pixmap(portrait);
    if (!pixmap.isNull())
        pixmap = pixmap.scaledToWidth(kListPortraitSide, Qt::FastTransformation);

    const QRect &r = option.rect;
    const int height = r.bottom() - r.top() + 1;
    // The square is centred in height: in a row 80 high it starts 16 pixels below the top.
    const QRect square(r.left(), r.top() + (height - kListPortraitSide) / 2, kListPortraitSide, kListPortraitSide);
    drawDecoration(painter, option, square, pixmap);

    QPalette::ColorGroup group = QPalette::Disabled;
    if (option.state & QStyle::State_Enabled)
        group = (option.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
    // The fill starts 48 pixels in because the portrait is already painted and would be covered.
    // It must come before the text for the same reason.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r.translated(kListPortraitSide, 0), option.palette.brush(group, QPalette::Highlight).color());

    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    painter->save();
    painter->setFont(option.font);
    painter->drawText(QRectF(r.left() + kTextLeft, r.top(), kTextWidth, r.height()), GetContactInfo(info),
                      textOption);
    painter->restore();
}

QSize OvPhoneBookListModeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The document wraps the text at the width paint uses, so long contact details make the row
    // taller. A measured height of 34 is raised to 48 to fit the portrait, while 70 stays 70. A
    // header row's text is just the line break, so it gets at least 48 too.
    QTextDocument document;
    document.setDefaultFont(option.font);
    document.setPlainText(GetContactInfo(index.data(Qt::DisplayRole).toMap()));
    document.setTextWidth(kTextWidth);
    return QSize(kRowWidth, std::max(kListPortraitSide, int(document.size().height())));
}

void OvPhoneBookListModeDelegate::drawIndexHeader(QPainter *painter, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    // A first-letter header row has no contact: its letter, bold, where the text starts,
    // over a hairline.
    const QString letter = index.data(kIndexTextRole).toString();
    const QRect &r = option.rect;
    painter->save();
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect(r.left() + kTextLeft, r.top(), kTextWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      letter);
    painter->setPen(option.palette.color(QPalette::Mid));
    // The line runs along the row's last pixel row, from 60 to 650 right of its left edge, under
    // the text area only.
    painter->drawLine(r.left() + kTextLeft, r.bottom(), r.left() + kTextLeft + kTextWidth, r.bottom());
    painter->restore();
}

void OvPhoneBookListModeDelegate::GetContactID(QPainter *painter, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) const
{
    // The value is read as a number, so text that is not one is drawn as 0.
    drawDisplay(painter, option, option.rect, QString::number(index.data(Qt::DisplayRole).toInt()));
}
