/*
 * Builds a strip of picture buttons from a .ui file, cuts it to the number asked for and reports a
 * click together with a model index. A button's id in the group is its zero-based index, which the
 * setters, the slots and the emitted item share. The buttons must be bound before their slots are
 * connected and before SetItemNumber; that call in turn comes before pictures, tooltips and
 * states, which reach only the first m_ItemNumber buttons.
 */
#include "OvFormToolbar.h"

#include "OvTopFormManager.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>

OvFormToolbar::OvFormToolbar(OvFormBase *parent, FormNameId nameId)
    : OvFormBase(parent)
    , m_pButtonGroup(new QButtonGroup(this))
{
    setObjectName(OvTopFormManager::GetFormObjName(nameId));
}

void OvFormToolbar::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormToolbar"), QStringLiteral("OvFormToolbar::GenerateFormCtrl load ui file failed"));
}

void OvFormToolbar::bindFormCtrlToWidget()
{
    for (int i = 0; i < kButtonCount; ++i) {
        // Names count from 1 and ids from 0: pushButton1 gets id 0, pushButton5 id 4. A name
        // missing from the .ui file leaves a null pointer, which the group and the connections
        // skip.
        m_pButtons[i] = findChild<QPushButton *>(QStringLiteral("pushButton%1").arg(i + 1));
        AddButtonToGroup(m_pButtonGroup, m_pButtons[i], i);
    }
}

void OvFormToolbar::AddButtonToGroup(QButtonGroup *group, QPushButton *button, int id)
{
    if (group && button)
        group->addButton(button, id);
}

void OvFormToolbar::bindCtrlSlot()
{
    // The slots are virtual, so a click runs a subclass's override where there is one.
    void (OvFormToolbar::*actions[kButtonCount])() = {
        &OvFormToolbar::slotButtonAction1, &OvFormToolbar::slotButtonAction2, &OvFormToolbar::slotButtonAction3,
        &OvFormToolbar::slotButtonAction4, &OvFormToolbar::slotButtonAction5};
    for (int i = 0; i < kButtonCount; ++i)
        if (m_pButtons[i])
            connect(m_pButtons[i], &QPushButton::clicked, this, actions[i]);
}

void OvFormToolbar::SetItemNumber(int n)
{
    const QList<QAbstractButton *> buttons = m_pButtonGroup->buttons();
    // The upper limit is the number of buttons found, not kButtonCount; a number out of range
    // changes nothing.
    if (n < 0 || n > buttons.size())
        return;
    m_ItemNumber = n;
    for (int i = n; i < kButtonCount; ++i)
        if (QAbstractButton *button = GetItemButton(i))
            button->hide();
    if (n == 0) {
        // No button in use: an empty toolbar takes no room.
        resize(0, 0);
        return;
    }
    if (QAbstractButton *last = GetItemButton(n - 1)) {
        // The button may be nested deeper, so its corner is mapped to the toolbar. With n = 3 and
        // button 2 at x = 60, 30 px wide, the toolbar becomes 90 px wide.
        const QPoint inForm = last->mapTo(this, QPoint(0, 0));
        resize(inForm.x() + last->width(), last->height());
        // The .ui root's background follows the toolbar's edge.
        if (m_UiRootWidget)
            m_UiRootWidget->resize(size());
    }
}

QString OvFormToolbar::GetButtonStyleSheet(const QString &normal, const QString &hover) const
{
    return QStringLiteral("QPushButton{ \n\n\tborder-image: url(%1);\n}\n\nQPushButton:hover{\n\tborder-image: url(%2);\n}")
        .arg(normal, hover);
}

void OvFormToolbar::SetToolItemPic(const QStringList &normal, const QStringList &hover)
{
    // Unlike the tooltips, a list that is too short is refused as a whole.
    if (m_ItemNumber <= 0 || normal.size() < m_ItemNumber || hover.size() < m_ItemNumber)
        return;
    for (int i = 0; i < m_ItemNumber; ++i)
        setWidgetStyleSheet(GetItemButton(i), GetButtonStyleSheet(normal.at(i), hover.at(i)));
}

void OvFormToolbar::SetItemTooltip(const QStringList &tips)
{
    // A short list gives tooltips to the buttons it covers and leaves the others.
    const int count = qMin(m_ItemNumber, int(tips.size()));
    for (int i = 0; i < count; ++i)
        setWidgetToolTip(GetItemButton(i), tips.at(i));
}

void OvFormToolbar::SetToolItemStatus(const QStringList &status)
{
    if (m_ItemNumber <= 0 || status.size() < m_ItemNumber)
        return;
    for (int i = 0; i < m_ItemNumber; ++i) {
        // Any other text leaves the button as it is.
        if (status.at(i) == QLatin1String("TRUE"))
            SetCtrlVisible(GetItemButton(i), true);
        else if (status.at(i) == QLatin1String("FALSE"))
            SetCtrlVisible(GetItemButton(i), false);
    }
}

QAbstractButton *OvFormToolbar::GetItemButton(int id) const
{
    return m_pButtonGroup->button(id);
}

void OvFormToolbar::placeAtRowEnd(const QAbstractItemView *view, const QModelIndex &index, int top, int rightGap)
{
    QWidget *viewport = view ? view->viewport() : nullptr;
    if (!viewport || !parentWidget())
        return;
    // A viewport of 300 px, a toolbar of 80 and a gap of 6 give x = 214; a viewport too narrow for
    // them gives 0.
    const QPoint inViewport(qMax(0, viewport->width() - width() - rightGap), view->visualRect(index).top() + top);
    move(parentWidget()->mapFromGlobal(viewport->mapToGlobal(inViewport)));
}

void OvFormToolbar::show()
{
    OvFormBase::show();
    // A root without a layout has no size hint: the toolbar keeps its size.
    if (layout())
        adjustSize();
}

void OvFormToolbar::processButttonAction(ToolbarItem item)
{
    // A default index has row -1: nothing is emitted then, but the toolbar still hides.
    if (m_ModelIndex.row() >= 0 && m_ModelIndex.column() >= 0 && m_ModelIndex.model())
        emit signalToolbarItemAction(item, m_ModelIndex);
    hide();
}

bool OvFormToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Leave)
        hide();
    return OvFormBase::eventFilter(watched, event);
}
