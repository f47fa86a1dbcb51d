/*
 * Keeps track of the current and the previous page by form id and carries out the switch between
 * them. A null m_pBackWidget means the pages sit in the stack itself; otherwise they are children
 * of the back widget and are shown and hidden by hand. setBackWidget therefore comes before
 * addWidgetToBack. A slide outlives the call that starts it: the outgoing page stays visible until
 * an event, or the next switch, leads to formSwitchFinished, which hides it and drops the
 * animation tool.
 */
#include "OvStackedWidget.h"

#include "OvAnimationFinishedEvent.h"
#include "OvAnimationTool.h"
#include "OvFormBase.h"
#include "OvConfigValue.h"
#include "OvTopFormManager.h"

#include <QParallelAnimationGroup>
#include <QStackedWidget>

namespace {

constexpr QEvent::Type kStackedWidgetAnimationFinished = QEvent::Type(1971);

} // namespace

OvStackedWidget::OvStackedWidget(FormId initial, QObject *parent, bool buildInitial)
    : QObject(parent)
    , m_CurrentFormId(initial)
    , m_PreFormId(initial)
    , m_EnableAnimation(switchOn(QStringLiteral("EnableAnimation")))
    , m_EnableFormSwitchAnimation(switchOn(QStringLiteral("EnableFormSwitchAnimation")))
{
    if (!buildInitial)
        return;
    if (OvFormBase *first = form(initial))
        first->initFormUi();
}

// The pages belong to the registry, which hands them out for the rest of the run:
// they leave the back widget before it goes.
OvStackedWidget::~OvStackedWidget()
{
    // The animation goes first, before the pages it moves are taken off the back widget.
    delete m_AnimationTool;
    if (!m_pBackWidget)
        return;
    for (OvFormBase *page : m_pBackWidget->findChildren<OvFormBase *>(Qt::FindDirectChildrenOnly)) {
        page->hide();
        page->setParent(nullptr, page->windowFlags() | Qt::Dialog);
    }
    delete m_pBackWidget;
}

bool OvStackedWidget::switchOn(const QString &key)
{
    // Read only at construction, so a later change of the setting does not reach an existing
    // object. A slide needs both switches on.
    return OvConfig::isOn({OvConfigSection::Animation, key});
}

OvFormBase *OvStackedWidget::form(FormId id)
{
    return OvTopFormManager::GetInstance()->GetOvForm(id);
}

void OvStackedWidget::setBackWidget(QStackedWidget *stack, bool useBackWidget)
{
    if (!stack)
        return;
    m_pStackedWidget = stack;
    if (!useBackWidget) {
        m_pBackWidget = nullptr;
        return;
    }
    m_pBackWidget = new QWidget(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                                             Qt::WindowStaysOnTopHint);
    m_pBackWidget->setAttribute(Qt::WA_TranslucentBackground);
    // The stack becomes the parent of the back widget and may delete it first; the QPointer then
    // reads null.
    stack->addWidget(m_pBackWidget);
    m_pBackWidget->installEventFilter(this);
}

bool OvStackedWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pBackWidget && event->type() == QEvent::Resize)
        for (OvFormBase *page : m_pBackWidget->findChildren<OvFormBase *>(Qt::FindDirectChildrenOnly))
            page->resize(m_pBackWidget->size());
    return QObject::eventFilter(watched, event);
}

void OvStackedWidget::addWidgetToBack(FormId id)
{
    OvFormBase *page = form(id);
    if (!page || !m_pStackedWidget)
        return;
    if (!m_pBackWidget) {
        m_pStackedWidget->addWidget(page);
        return;
    }
    page->setParent(m_pBackWidget, Qt::Widget);
    // The stack's size is used at first; later resizes of the back widget arrive through
    // eventFilter.
    page->setGeometry(0, 0, m_pStackedWidget->width(), m_pStackedWidget->height());
    page->hide();
    if (id == m_CurrentFormId)
        page->show();
}

void OvStackedWidget::setCurrentWidgetToBack(FormId id, bool slideToLeft)
{
    // This must come before the ids change, because it uses them to find the two pages of the
    // slide still running.
    finishRunningSlide();
    OvFormBase *next = form(id);
    OvFormBase *current = form(m_CurrentFormId);
    if (next)
        next->initFormUi();
    // Going from form 3 to form 5 leaves 3 as the previous id and 5 as the current one, so the end
    // of the slide hides form 3. The ids move on even when the new form does not exist.
    m_PreFormId = m_CurrentFormId;
    if (m_pStackedWidget && next) {
        if (!m_pBackWidget) {
            m_pStackedWidget->setCurrentWidget(next);
        } else {
            // Without a slide the old page is hidden here; with one it must stay visible to move
            // out.
            if ((!m_EnableAnimation || !m_EnableFormSwitchAnimation) && current && current != next)
                current->hide();
            next->show();
            if (current)
                formSwitchAnimation(*current, *next, slideToLeft);
        }
    }
    m_CurrentFormId = id;
}

void OvStackedWidget::selectUnbuilt(FormId id)
{
    OvFormBase *page = form(id);
    m_PreFormId = m_CurrentFormId;
    m_CurrentFormId = id;
    if (!page || !m_pStackedWidget)
        return;
    if (m_pBackWidget)
        page->show();
    else
        m_pStackedWidget->setCurrentWidget(page);
}

void OvStackedWidget::buildCurrent()
{
    OvFormBase *page = form(m_CurrentFormId);
    if (!page || page->isBuilt())
        return;
    // What the build puts into a page already shown stays hidden unless the page is
    // shown again, as a switch to a page built on the way does.
    const bool shown = page->isVisible();
    if (shown)
        page->hide();
    page->initFormUi();
    if (shown)
        page->show();
}

void OvStackedWidget::formSwitchAnimation(OvFormBase &from, OvFormBase &to, bool slideToLeft)
{
    // resetAnimation stands last in the condition because it creates the tool: that happens only
    // when a slide is really wanted.
    if (from.objectName() == to.objectName() || !m_EnableAnimation || !m_EnableFormSwitchAnimation ||
        !resetAnimation())
        return;
    m_IsSwitching = true;
    m_AnimationTool->formSwitchAnimation(&from, &to, m_pStackedWidget ? m_pStackedWidget->width() : to.width(),
                                         slideToLeft);
    m_AnimationTool->playAnimation();
}

bool OvStackedWidget::resetAnimation()
{
    // An existing tool means a slide has not been cleaned up yet, so no second one starts.
    if (m_AnimationTool)
        return false;
    m_AnimationTool = new OvAnimationTool(this);
    return true;
}

void OvStackedWidget::formSwitchFinished()
{
    m_IsSwitching = false;
    // With both ids equal, the previous page is the one on show and must stay.
    if (m_PreFormId != m_CurrentFormId)
        if (OvFormBase *previous = form(m_PreFormId))
            previous->hide();
    // Deletion waits for the event loop, but the pointer is cleared at once, so a switch that has
    // just ended a slide can create its new tool in the same call.
    if (m_AnimationTool)
        m_AnimationTool->deleteLater();
    m_AnimationTool = nullptr;
}

void OvStackedWidget::customEvent(QEvent *event)
{
    if (event->type() == kStackedWidgetAnimationFinished) {
        customEvent_AnimationFinished(event);
        event->accept();
    }
    QObject::customEvent(event);
}

void OvStackedWidget::finishRunningSlide()
{
    if (!m_IsSwitching)
        return;
    // Stopped, the slide posts no finished event.
    if (m_AnimationTool && m_AnimationTool->getAnimationGroup())
        m_AnimationTool->getAnimationGroup()->stop();
    // The current id still names the page that was sliding in; stopping may leave it halfway, so
    // it is put in place.
    if (OvFormBase *shown = form(m_CurrentFormId))
        shown->move(0, 0);
    formSwitchFinished();
}

void OvStackedWidget::customEvent_AnimationFinished(QEvent *event)
{
    if (event->type() != kStackedWidgetAnimationFinished)
        return;
    // The end of a slide that was finished early comes late: the slide now running
    // is not over.
    if (m_AnimationTool && m_AnimationTool->getAnimationGroup() &&
        m_AnimationTool->getAnimationGroup()->state() == QAbstractAnimation::Running)
        return;
    // The cast relies on each event of this type being an OvAnimationFinishedEvent. Only the
    // animation types numbered below ANIMATION_FADE_IN end a page switch.
    if (static_cast<OvAnimationFinishedEvent *>(event)->getAnimationType() < ANIMATION_FADE_IN)
        formSwitchFinished();
}
