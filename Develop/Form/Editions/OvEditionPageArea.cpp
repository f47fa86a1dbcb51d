// The page area of an edition window (see the header).
#include "OvEditionPageArea.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

// The stack is as large as its current page needs: the stacked layout alone would
// make it as large as the largest page of all. The minimum is at least 1 x 1: a zero
// minimum counts as unset and the scroll area would take the layout's again.
void pageAreaFollowCurrentPage(QScrollArea *area, QStackedWidget *stack)
{
    const QWidget *page = stack->currentWidget();
    const QSize need = page ? page->minimumSize().expandedTo(page->minimumSizeHint()) : QSize();
    stack->setMinimumSize(need.expandedTo(QSize(1, 1)));
    // The area sizes the stack and its scroll bars again (it is not told by itself).
    QCoreApplication::postEvent(area, new QEvent(QEvent::LayoutRequest));
}

} // namespace

namespace OvEditionPageArea {

QScrollArea *fit(QStackedWidget *stack)
{
    QWidget *parent = stack ? stack->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    const QRect place = stack->geometry();
    // The sibling drawn just above the stack, so the area keeps the stack's place in
    // the stacking order.
    const QObjectList siblings = parent->children();
    QWidget *above = nullptr;
    for (qsizetype i = siblings.indexOf(stack) + 1; i < siblings.size() && !above; ++i)
        above = qobject_cast<QWidget *>(siblings.at(i));

    auto *area = new QScrollArea(parent);
    area->setObjectName(stack->objectName() + QStringLiteral("Area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    area->setStyleSheet(QStringLiteral("QScrollArea#%1{background:transparent;}").arg(area->objectName()));
    area->setGeometry(place);
    if (stack->layout())
        stack->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    area->setWidget(stack);
    stack->setAutoFillBackground(false);
    if (above)
        area->stackUnder(above);
    area->setVisible(!stack->isHidden());
    stack->show();
    QObject::connect(stack, &QStackedWidget::currentChanged, area,
                     [area, stack] { pageAreaFollowCurrentPage(area, stack); });
    pageAreaFollowCurrentPage(area, stack);
    return area;
}

} // namespace OvEditionPageArea
