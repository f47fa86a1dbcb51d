// The row painter of the R19K contact pickers (see the header).
#include "OvSelectContactListDelegate_R19K.h"

#include "OvContactRecordListModel.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvR19KSmsRules.h"

#include <QDir>
#include <QPainter>

namespace {

using OvR19KSmsRules::NumberLine;

// Text inset of the name and number lines, and the room kept for the mark at the right.
constexpr int kTextLeft = 58;
// The check box takes the last 24 px, so 10 px stay free between it and the text.
constexpr int kTextRightGap = 34;
// Side of the square portrait. It must stay below kTextLeft, or the picture would run under the
// text.
constexpr int kPortrait = 48;

// The model's display data is a map with string keys: "1" name, "2" portrait path, "3" to "5" the
// numbers. Data that is not a map turns into an empty one, which leaves a row with just the name
// caption.
QVariantMap rowOf(const QModelIndex &index) { return index.data(Qt::DisplayRole).toMap(); }

// Each kind of number has a role of its own, so the mobile and home lines of one contact can be
// marked independently. The return after the switch covers values outside the enum.
int markRole(NumberLine line)
{
    switch (line) {
    case NumberLine::Mobile: return OvContactRecordListModel::MobileSelectedRole;
    case NumberLine::Office: return OvContactRecordListModel::OfficeSelectedRole;
    case NumberLine::Home: return OvContactRecordListModel::HomeSelectedRole;
    }
    return OvContactRecordListModel::MobileSelectedRole;
}

const char *captionId(NumberLine line)
{
    switch (line) {
    case NumberLine::Mobile: return "PB_Menu_MobilePhone";
    case NumberLine::Office: return "PB_Menu_OfficePhone";
    case NumberLine::Home: return "PB_Menu_HomePhone";
    }
    return "PB_Menu_MobilePhone";
}

QRect lineRect(const QStyleOptionViewItem &option, int top)
{
    const QRect &r = option.rect;
    return QRect(QPoint(r.left() + kTextLeft, top), QPoint(r.right() - kTextRightGap, top + 23));
}

} // namespace

OvSelectContactListDelegate_R19K::OvSelectContactListDelegate_R19K(QObject *parent, int delegateForWhat)
    : QItemDelegate(parent)
    , m_DelegateForWhat(delegateForWhat)
{
}

QString OvSelectContactListDelegate_R19K::getWording(const QString &id)
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

// Composes the row from the three virtual parts without calling QItemDelegate::paint, so a
// subclass can replace one part and keep the others.
void OvSelectContactListDelegate_R19K::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    drawPortrait(painter, option, index);
    drawContactName(painter, option, index);
    drawNumberAndState(painter, option, index);
}

QSize OvSelectContactListDelegate_R19K::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height comes from the same pickerLines that the painting walks, so the two agree: a
    // contact with two numbers gets 24 + 2 * 24 = 72.
    return {option.rect.width(), OvR19KSmsRules::pickerRowHeight(rowOf(index))};
}

void OvSelectContactListDelegate_R19K::drawPortrait(QPainter *painter, const QStyleOptionViewItem &option,
                                                    const QModelIndex &index) const
{
    const QString path = rowOf(index).value(QStringLiteral("2")).toString();
    if (path.isEmpty())
        return;
    const QPixmap picture = QPixmap(path).scaled(kPortrait, kPortrait, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // One test covers both a file that cannot be loaded and a failed scaling, because scaling a
    // null pixmap gives a null pixmap again.
    if (picture.isNull())
        return;
    const QRect &r = option.rect;
    drawDecoration(painter, option, QRect(r.left(), r.top(), kPortrait, kPortrait), picture);
}

void OvSelectContactListDelegate_R19K::drawContactName(QPainter *painter, const QStyleOptionViewItem &option,
                                                       const QModelIndex &index) const
{
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, a "%2" inside the first value would be taken for a place to fill.
    const QString text = QStringLiteral("%1: %2").arg(getWording(QStringLiteral("PB_Menu_Name")),
                                                      rowOf(index).value(QStringLiteral("1")).toString());
    drawDisplay(painter, option, lineRect(option, option.rect.top()), text);
}

void OvSelectContactListDelegate_R19K::drawNumberAndState(QPainter *painter, const QStyleOptionViewItem &option,
                                                          const QModelIndex &index) const
{
    for (const OvR19KSmsRules::PickerLine &line : OvR19KSmsRules::pickerLines(rowOf(index))) {
        // Line tops are relative to the row, while painting needs the position of the row in the
        // view added.
        const int y = option.rect.top() + line.top;
        // The mark must come before the text, as its highlight band fills the whole line and would
        // cover the number.
        drawSelectCheckBox(painter, option, index.data(markRole(line.line)).toBool(), y);
        const QString text = QStringLiteral("%1: %2").arg(getWording(QLatin1String(captionId(line.line))), line.number);
        drawDisplay(painter, option, lineRect(option, y), text);
    }
}

void OvSelectContactListDelegate_R19K::drawSelectCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                                          bool checked, int top) const
{
    const QRect &r = option.rect;
    if (checked) {
        // The colour group follows the state of the view, so the band looks different when the
        // view is disabled or its window is inactive.
        QPalette::ColorGroup group = QPalette::Disabled;
        if (option.state & QStyle::State_Enabled)
            group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        // The band starts right of the portrait, which is drawn earlier and would otherwise be
        // painted over.
        painter->fillRect(QRect(QPoint(r.left() + kPortrait, top), QPoint(r.right(), top + 23)),
                          option.palette.brush(group, QPalette::Highlight));
    }
    // The call picker stops here, after the band, so an unmarked line gets no mark at all there.
    if (m_DelegateForWhat != ForSms)
        return;
    const QString name = checked ? QStringLiteral("chenkbox_CheckedEnable.png") : QStringLiteral("chenkbox_UnCheckedEnable.png");
    // The square covers the last 24 px of the line. The picture is looked up in the skin folder at
    // each draw, so a changed skin path takes effect with the next repaint.
    drawDecoration(painter, option, QRect(QPoint(r.right() - 23, top), QPoint(r.right(), top + 23)),
                   QPixmap(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + name));
}
