/*
 * Draws the rows of a two-level tree, groups at the top and contacts below them, and edits a name
 * in place. Painting takes its texts from the map each index gives under the display role and its
 * tick from a separate role. One geometry function places the parts for both painting and the
 * editor, so the two stay aligned. An edit runs from createEditor through setEditorData to
 * setModelData, which hands the model a name only if it changed.
 */
#include "OvGroupListDelegate.h"

#include "OvContactGroupListModel.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLimitChar.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

// Group ids up to this one are default groups: their stored name is a wording id.
constexpr int kLastWordingGroupId = 1999;

// A file that can't be loaded gives a null pixmap, so the group icon is tested before it is
// scaled.
QPixmap groupListDelegateSkinPicture(const char *name)
{
    return QPixmap(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QLatin1String(name));
}

// The keys read in this delegate are "0" for the group's id, "1" for the name, "2" for the
// portrait's path and "3" for the number; a missing key reads as an empty string or 0.
QVariantMap rowInfo(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toMap();
}

bool isContactRow(const QModelIndex &index)
{
    return index.parent().isValid();
}

} // namespace

OvGroupListDelegate::OvGroupListDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

OvGroupListDelegate::~OvGroupListDelegate() = default;

OvGroupListDelegate::Geometry OvGroupListDelegate::geometry(const QRect &r)
{
    // The edges are inclusive: a row from 0 to 299 is 300 wide and half is 150, so the name spans
    // 31 to 128, the number 129 to 278, the group name 26 to 221 and the editor 26 to 175.
    const int w = r.right() - r.left() + 1;
    const int half = w / 2;
    Geometry g;
    // Pixel rows 1 to 24 make a 24-pixel square, which leaves row 25, the last of a 26-pixel row,
    // to the dotted line.
    g.checkBox = QRect(QPoint(r.right() - 23, r.top() + 1), QPoint(r.right(), r.top() + 24));
    g.portrait = QRect(QPoint(r.left(), r.top() + 1), QPoint(r.left() + 23, r.top() + 24));
    g.name = QRect(QPoint(r.left() + 31, r.top()), QPoint(r.left() + half - 22, r.bottom()));
    g.number = QRect(QPoint(r.left() + half - 21, r.top()), QPoint(r.left() + 2 * half - 22, r.bottom()));
    g.groupIcon = QRect(QPoint(r.left(), r.top()), QPoint(r.left() + 23, r.top() + 23));
    g.groupName = QRect(QPoint(r.left() + 26, r.top()), QPoint(r.right() - 78, r.bottom()));
    g.editor = QRect(QPoint(r.left() + 26, r.top()), QPoint(r.left() + half + 25, r.bottom()));
    return g;
}

QSize OvGroupListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kRowHeight);
}

QString OvGroupListDelegate::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

void OvGroupListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isContactRow(index))
        drawContactInfo(painter, option, index);
    else
        drawGroupInfo(painter, option, index);
}

void OvGroupListDelegate::drawItemCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const bool ticked = index.data(OvContactGroupListModel::TickRole).toBool();
    const QRect box = geometry(option.rect).checkBox;
    if (ticked) {
        const bool enabled = option.state & QStyle::State_Enabled;
        const QPalette::ColorGroup group = !enabled ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
        // The highlight covers the whole row, so this must run before the portrait, icon and texts
        // are drawn; the box itself goes on top of it.
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight).color());
        drawDecoration(painter, option, box, groupListDelegateSkinPicture("chenkbox_CheckedEnable.png"));
    } else {
        drawDecoration(painter, option, box, groupListDelegateSkinPicture("chenkbox_UnCheckedEnable.png"));
    }
}

void OvGroupListDelegate::drawItemLine(QPainter *painter, const QStyleOptionViewItem &option) const
{
    // The saved state keeps the dotted grey pen from carrying over into whatever is painted next.
    painter->save();
    painter->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

void OvGroupListDelegate::drawContactInfo(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    drawBackground(painter, option, index);
    drawItemCheckBox(painter, option, index);
    const QVariantMap info = rowInfo(index);
    const Geometry g = geometry(option.rect);
    const QImage portrait(info.value(QStringLiteral("2")).toString());
    // An empty path or an unreadable picture leaves the place blank. Scaling ignores the
    // proportions so that the 24-pixel square is always filled.
    if (!portrait.isNull())
        drawDecoration(painter, option, g.portrait,
                       QPixmap::fromImage(portrait.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    drawDisplay(painter, option, g.name, info.value(QStringLiteral("1")).toString());
    drawDisplay(painter, option, g.number, info.value(QStringLiteral("3")).toString());
    drawItemLine(painter, option);
}

void OvGroupListDelegate::drawGroupInfo(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    drawItemCheckBox(painter, option, index);
    const Geometry g = geometry(option.rect);
    const QPixmap icon = groupListDelegateSkinPicture("pb_tab_group_on.png");
    if (!icon.isNull())
        drawDecoration(painter, option, g.groupIcon,
                       icon.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const QVariantMap info = rowInfo(index);
    QString name = info.value(QStringLiteral("1")).toString();
    // Id 1999 still has its name looked up as a wording, while 2000 is shown as stored. A map
    // without an id reads as 0 and takes the lookup too.
    if (info.value(QStringLiteral("0")).toInt() <= kLastWordingGroupId)
        name = getWording(name);
    // The option is const and also used for the line below, so the bold weight goes on a copy.
    QStyleOptionViewItem bold = option;
    bold.font.setWeight(QFont::Bold);
    drawDisplay(painter, bold, g.groupName, name);
    drawItemLine(painter, option);
}

QWidget *OvGroupListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    auto *edit = new QLineEdit(parent);
    edit->setMinimumSize(0, 0);
    edit->setMaximumSize(option.rect.size());
    // The validator is a child of the line edit and is deleted with it.
    edit->setValidator(new QRegularExpressionValidator(
        OvLimitChar::GetInstance()->regularExpression(INPUT_CHECK_GROUP_NAME), edit));
    return edit;
}

void OvGroupListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &) const
{
    editor->setGeometry(geometry(option.rect).editor);
}

void OvGroupListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(rowInfo(index).value(QStringLiteral("1")).toString());
}

void OvGroupListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // An unchanged name stops here, so the model gets no setData call and has nothing to check.
    if (!edit || edit->text() == rowInfo(index).value(QStringLiteral("1")).toString())
        return;
    model->setData(index, edit->text(), Qt::EditRole);
}
