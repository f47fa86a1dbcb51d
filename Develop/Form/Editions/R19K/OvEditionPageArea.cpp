// The page area of an edition window (see the header).
#include "OvEditionPageArea.h"

#include <QEvent>
#include <QFrame>
#include <QSizePolicy>
#include <QVariant>
#include <QLayout>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

const char *const kFollowed = "ovPageAreaFollowed";
const char *const kOwnPolicy = "ovPageAreaOwnPolicy";
const char *const kFollower = "ovPageAreaFollower";

void pageAreaFollowCurrentPage(QScrollArea *area, QStackedWidget *stack);

// Every stack in the area (the pages of a section inside a page too) counts only its
// current page: the others keep their sizes but ask for no room (their size policy is
// Ignored while they are hidden, their own again when shown). A stacked layout alone
// would ask for the room of the largest page of all.
void stacksFollowTheirCurrentPage(QScrollArea *area, QStackedWidget *top)
{
    QList<QStackedWidget *> stacks = top->findChildren<QStackedWidget *>();
    stacks.prepend(top);
    for (QStackedWidget *stack : std::as_const(stacks)) {
        if (!stack->property(kFollowed).toBool()) {
            stack->setProperty(kFollowed, true);
            if (stack != top) {
                QObject::connect(stack, &QStackedWidget::currentChanged, area,
                                 [area, top] { pageAreaFollowCurrentPage(area, top); });
                if (QObject *follower = area->property(kFollower).value<QObject *>())
                    stack->installEventFilter(follower);
            }
        }
        for (int i = 0; i < stack->count(); ++i) {
            QWidget *page = stack->widget(i);
            if (!page->property(kOwnPolicy).isValid()) {
                page->setProperty(kOwnPolicy, QVariant::fromValue(page->sizePolicy()));
                // A form built as a window kept the minimum its layout gave the window;
                // as a page its layout's own minimum holds.
                if (page->layout() && page->layout()->sizeConstraint() == QLayout::SetDefaultConstraint)
                    page->setMinimumSize(0, 0);
            }
            page->setSizePolicy(page == stack->currentWidget()
                                    ? page->property(kOwnPolicy).value<QSizePolicy>()
                                    : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
        }
    }
}

// The stack is as large as the area, or as its current page needs where that is more.
// The area does not size the stack itself: it would ask the stacked layout, which
// answers for the largest page of all.
void pageAreaFollowCurrentPage(QScrollArea *area, QStackedWidget *stack)
{
    stacksFollowTheirCurrentPage(area, stack);
    const QWidget *page = stack->currentWidget();
    const QSize need = page ? page->minimumSize().expandedTo(page->minimumSizeHint()).expandedTo(QSize(1, 1))
                            : QSize(1, 1);
    stack->setMinimumSize(need);
    stack->resize(area->maximumViewportSize().expandedTo(need));
}

// Follows the current page when its needs change after it became current (a sub-page
// built or switched, texts translated, the style applied on first show) and the area
// when its size changes.
class PageAreaFollower : public QObject {
public:
    PageAreaFollower(QScrollArea *area, QStackedWidget *stack)
        : QObject(area), m_Area(area), m_Stack(stack)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The stack's layout or that of a stack inside one of its pages.
        const bool pageChanged = watched != m_Area && event->type() == QEvent::LayoutRequest;
        const bool areaResized = watched == m_Area && event->type() == QEvent::Resize;
        if (pageChanged || areaResized)
            pageAreaFollowCurrentPage(m_Area, m_Stack);
        return false;
    }

private:
    QScrollArea *m_Area;
    QStackedWidget *m_Stack;
};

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
    area->setWidgetResizable(false);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    // Transparent by the application's style sheet: one of the area's own would style
    // every page in it again.
    area->setProperty("pageArea", true);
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
    auto *follower = new PageAreaFollower(area, stack);
    area->setProperty(kFollower, QVariant::fromValue<QObject *>(follower));
    stack->installEventFilter(follower);
    area->installEventFilter(follower);
    pageAreaFollowCurrentPage(area, stack);
    return area;
}

} // namespace OvEditionPageArea
