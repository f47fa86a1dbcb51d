// The R19K contact list's row painter (see the header).
#include "OvContactsDelegate_R19K.h"

#include "OvContactRecordListModel.h"
#include "OvGlobalEnv.h"
#include "OvR19KContactRules.h"

#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QTextDocument>
#include <QTextOption>

namespace {

QString contactsDelegateSkinPicture(const QString &name)
{
    return OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + name;
}

// Pictures are read once per path: painting a list repaints the same few files.
QPixmap contactsDelegatePicture(const QString &path)
{
    QPixmap picture;
    // A file that cannot be loaded is not cached: the caller gets a null pixmap and the next paint
    // tries the file again.
    if (!QPixmapCache::find(path, &picture) && picture.load(path))
        QPixmapCache::insert(path, picture);
    return picture;
}

} // namespace

OvContactsDelegate_R19K::OvContactsDelegate_R19K(QObject *parent)
    : QItemDelegate(parent)
{
}

QString OvContactsDelegate_R19K::contactText(const QMap<QString, QVariant> &row)
{
    // A key missing from the row map reads as an empty string.
    return OvR19KContactRules::rowText(row.value(QStringLiteral("1")).toString(),
                                       row.value(QStringLiteral("3")).toString());
}

void OvContactsDelegate_R19K::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QMap<QString, QVariant> row = index.data(Qt::DisplayRole).toMap();
    // The check state must be drawn before the text, because its highlight fill starts 48 px from
    // the left and would cover the text that starts at 60.
    drawHeadPortrait(painter, option, row);
    drawCheckState(painter, option, index);
    drawContactInfo(painter, option, row);
}

QSize OvContactsDelegate_R19K::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTextDocument document;
    document.setDefaultFont(option.font);
    // Set as plain text so that a "<" in a name is measured as a character, matching what drawText
    // paints.
    document.setPlainText(contactText(index.data(Qt::DisplayRole).toMap()));
    document.setTextWidth(kTextWidth);
    // A text 36 px high gives a row of 48, one of 60 px a row of 60. The fixed width of 430 is the
    // text's left edge of 60 plus its width of 370.
    return {kRowWidth, std::max(int(document.size().height()), kPortraitSide)};
}

void OvContactsDelegate_R19K::drawHeadPortrait(QPainter *painter, const QStyleOptionViewItem &option,
                                               const QMap<QString, QVariant> &row) const
{
    QString path = row.value(QStringLiteral("2")).toString();
    // A contact without a picture path gets the skin's default portrait.
    if (path.isEmpty())
        path = contactsDelegateSkinPicture(QStringLiteral("photo_0_SIM.png"));
    const QPixmap picture = contactsDelegatePicture(path).scaledToWidth(kPortraitSide, Qt::FastTransformation);
    const QRect &cell = option.rect;
    // Centres the portrait square vertically: in a row 60 px high it starts 6 px below the top.
    const QRect target(cell.left(), cell.top() + (cell.height() - kPortraitSide) / 2, kPortraitSide, kPortraitSide);
    drawDecoration(painter, option, target, picture);
}

void OvContactsDelegate_R19K::drawCheckState(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const QRect &cell = option.rect;
    // A QRect made from two points includes both corners, so the box is 36 px wide and 21 px high.
    const QRect box(QPoint(cell.right() - 35, cell.bottom() - 20), QPoint(cell.right(), cell.bottom()));
    // The mark comes from the model's own role, not from the view's selection state in
    // option.state.
    const bool marked = index.data(OvContactRecordListModel::MobileSelectedRole).toBool();
    if (marked) {
        QPalette::ColorGroup group = QPalette::Disabled;
        if (option.state & QStyle::State_Enabled)
            group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        // The fill reaches to the row's right edge, under the box, so the check box picture has to
        // be drawn after it.
        painter->fillRect(QRect(QPoint(cell.left() + kPortraitSide, cell.top()), cell.bottomRight()),
                          option.palette.brush(group, QPalette::Highlight));
    }
    const QString name = marked ? QStringLiteral("chenkbox_CheckedEnable.png") : QStringLiteral("chenkbox_UnCheckedEnable.png");
    drawDecoration(painter, option, box, contactsDelegatePicture(contactsDelegateSkinPicture(name)));
}

void OvContactsDelegate_R19K::drawContactInfo(QPainter *painter, const QStyleOptionViewItem &option,
                                              const QMap<QString, QVariant> &row) const
{
    QTextOption text;
    // Lets a long name or number without blanks break at any character instead of running past the
    // text width.
    text.setWrapMode(QTextOption::WrapAnywhere);
    text.setTextDirection(option.direction);
    text.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    // The view uses one painter for many rows, so the font set here must not carry over to the
    // next drawing step.
    painter->save();
    painter->setFont(option.font);
    painter->drawText(QRectF(option.rect.left() + kTextLeft, option.rect.top(), kTextWidth, option.rect.height()),
                      contactText(row), text);
    painter->restore();
}
