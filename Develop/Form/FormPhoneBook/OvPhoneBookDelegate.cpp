/*
 * Paints the cells of the contact table and its translated column titles. The row painter picks a
 * drawing method by column number and leaves the other columns to the base painter; the header
 * painter does the same with a table of wording ids. Neither changes the model, and the row height
 * is the only state kept here.
 */
#include "OvPhoneBookDelegate.h"

#include "OvLanguageTool.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The portrait fits a square of this side in the table.
constexpr int kPortraitSide = 29;

// Indexed by column. Slot 0 is null and the last index is 7, so a lookup must stay within 1 to 7,
// which the header's paint checks first.
const char *const kHeaderWordings[] = {
    nullptr,
    "PhoneBookHeader_HeadPortrait",
    "PhoneBookHeader_ContactName",
    "PhoneBookHeader_MobilePhone",
    "PhoneBookHeader_HomePhone",
    "PhoneBookHeader_OfficePhone",
    "PhoneBookHeader_Email",
    "PhoneBookHeader_Groups",
};

} // namespace

OvPhoneBookDelegate::OvPhoneBookDelegate(QObject *parent) : QItemDelegate(parent) {}

OvPhoneBookDelegate::~OvPhoneBookDelegate() = default;

QSize OvPhoneBookDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height starts at 0, so the base painter decides until setRowHeight is called with a
    // positive value.
    if (m_RowHeight < 1)
        return QItemDelegate::sizeHint(option, index);
    return QSize(option.rect.width(), m_RowHeight);
}

void OvPhoneBookDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // These numbers agree with Check, Picture and Id in OvPbColumns and have to move with them.
    switch (index.column()) {
    case 0: drawSelectCheckBox(painter, option, index); break;
    case 1: drawHeadPortrait(painter, option, index); break;
    case 10: GetContactID(painter, option, index); break;
    default: QItemDelegate::paint(painter, option, index); break;
    }
}

void OvPhoneBookDelegate::drawSelectCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const Qt::CheckState state = index.data(Qt::DisplayRole).toBool() ? Qt::Checked : Qt::Unchecked;
    drawCheck(painter, option, option.rect, state);
}

void OvPhoneBookDelegate::drawHeadPortrait(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QPixmap pixmap(index.data(Qt::DisplayRole).toString());
    if (pixmap.isNull())
        return;
    // The height test sees the picture already shrunk to width: 116 by 232 becomes 29 by 58, then
    // about 14 by 29. A picture that fits is never enlarged.
    if (pixmap.width() > kPortraitSide)
        pixmap = pixmap.scaledToWidth(kPortraitSide, Qt::FastTransformation);
    if (pixmap.height() > kPortraitSide)
        pixmap = pixmap.scaledToHeight(kPortraitSide, Qt::FastTransformation);
    const QRect &r = option.rect;
    // Centred in the cell: a picture 29 wide in a cell 69 wide starts 20 pixels in.
    painter->drawPixmap(r.left() + (r.width() - pixmap.width()) / 2, r.top() + (r.height() - pixmap.height()) / 2,
                        pixmap);
}

void OvPhoneBookDelegate::GetContactID(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    // A value that is not a number is drawn as 0.
    drawDisplay(painter, option, option.rect, QString::number(index.data(Qt::DisplayRole).toInt()));
}

OvPhoneBookHeaderDelegate::OvPhoneBookHeaderDelegate(QObject *parent) : QItemDelegate(parent) {}

OvPhoneBookHeaderDelegate::~OvPhoneBookHeaderDelegate() = default;

void OvPhoneBookHeaderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const int column = index.column();
    if (column < 1 || column > 7) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QString title = OvLanguageTool::GetInstance()->GetWording(QLatin1String(kHeaderWordings[column]));
    drawDisplay(painter, option, option.rect, title);
}
