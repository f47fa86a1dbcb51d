// The main window as a window: its maximum size, the hover zoom of the function
// buttons, minimise, and the one road by which the program is closed (the close
// button, the tray's exit and the window manager's close all take it).
#include "OvFormMain.h"

#include "FormSmall/OvFormEasterEgg.h"
#include "OvAnimationFinishedEvent.h"
#include "OvAnimationTool.h"
#include "OvConfigValue.h"
#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvServiceMainInterface.h"
#include "OvServiceManager.h"
#include "OvTopFormManager.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kCloseFadeMs = 600;
// The counters beside the SMS and call buttons: under the mouse and without it.
const QSize kCountInSize(24, 24);
const QSize kCountOutSize(20, 20);

// The buttons that zoom under the mouse, in the order they are watched.
constexpr const char *kZoomButtons[] = {"pushButtonInternet", "pushButtonShortMessage", "pushButtonPhonebook",
                                        "pushButtonSettings", "pushButtonUssd",         "pushButtonStk",
                                        "pushButtonDataRecord", "pushButtonHome",       "pushButtonUnreadSmsCount",
                                        "pushButtonUnreadCallCount", "pushButtonCall"};

// A function button and the counter that zooms with it (SMS and call).
struct ZoomPair {
    const char *button;
    const char *counter;
};
constexpr ZoomPair kZoomPairs[] = {{"pushButtonShortMessage", "pushButtonUnreadSmsCount"},
                                   {"pushButtonCall", "pushButtonUnreadCallCount"}};

bool isZoomButton(const QObject *object)
{
    for (const char *name : kZoomButtons)
        if (object->objectName() == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- size

void OvFormMain::applyMaximumSize()
{
    const qint64 width = OvConfig::number({OvConfigSection::Public, QStringLiteral("MainWindowWidth")});
    const qint64 height = OvConfig::number({OvConfigSection::Public, QStringLiteral("MainWindowHeight")});
    // A negative size is no size: like a missing or zero one, it leaves the window as it is.
    if (width <= 0 || height <= 0 || width > QWIDGETSIZE_MAX || height > QWIDGETSIZE_MAX)
        return;
    setMaximumSize(int(width), int(height));
}

// ---------------------------------------------------------------- hover zoom

void OvFormMain::watchZoomButtons()
{
    for (const char *name : kZoomButtons)
        installCtrlToEventFilter(child<QPushButton>(name), true);
}

void OvFormMain::recordZoomCentres()
{
    for (const char *name : kZoomButtons)
        if (QPushButton *button = child<QPushButton>(name)) {
            const QRect frame = button->geometry();
            m_BtnCenters.insert(button, QPoint(frame.x() + frame.width() / 2, frame.y() + frame.height() / 2));
        }
}

void OvFormMain::zoomOnHover(QObject *watched, bool entered)
{
    if (!m_ZoomMainFucButton)
        return;
    auto zoom = [this](QPushButton *button, QSize size) {
        if (button)
            buttonCenterZoom(button, m_BtnCenters.value(button), size);
    };
    const QSize buttonSize = entered ? m_BtnMouseInSize : m_BtnMouseOutSize;
    for (const ZoomPair &pair : kZoomPairs)
        if (watched->objectName() == QLatin1String(pair.button) ||
            watched->objectName() == QLatin1String(pair.counter)) {
            zoom(child<QPushButton>(pair.button), buttonSize);
            zoom(child<QPushButton>(pair.counter), entered ? kCountInSize : kCountOutSize);
            return;
        }
    zoom(qobject_cast<QPushButton *>(watched), buttonSize);
}

bool OvFormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pLabelSimStatus && event->type() == QEvent::MouseButtonRelease)
        offerSimCodeAgain();
    // Enter and leave of the zoomable buttons end here, zoomed or not.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && watched != this &&
        isZoomButton(watched)) {
        zoomOnHover(watched, event->type() == QEvent::Enter);
        return true;
    }
    return OvFormBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------- keys and dragging

void OvFormMain::keyPressEvent(QKeyEvent *event)
{
    if (OvFormEasterEgg::isKeyCombination(event)) {
        event->accept();
        OvFormEasterEgg::showEasterEggForm();
        return;
    }
    OvFormBase::keyPressEvent(event);
}

void OvFormMain::mousePressEvent(QMouseEvent *event)
{
    if (m_pWidgetTitleBar &&
        !QRect(m_pWidgetTitleBar->mapTo(this, QPoint(0, 0)), m_pWidgetTitleBar->size())
             .contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    OvFormBase::mousePressEvent(event);
}

// ---------------------------------------------------------------- minimise and close

void OvFormMain::slotMinimizeMainForm()
{
    showMinimized();
}

void OvFormMain::slotCloseButtonClick()
{
    if (OvConfig::number({OvConfigSection::Public, QStringLiteral("MinimiseWhenExitClick")}) != 0)
        slotMinimizeMainForm();
    else
        slotCloseMainForm();
}

void OvFormMain::slotCloseMainForm()
{
    if (GetFormManager()->QueryFormShouldClose())
        closeMainForm(true);
}

// A close from outside (the window manager's) is the close button's: the window
// stays, and minimises or asks as the settings say. The program's own close of its
// windows, as a quit on its way makes it, goes through.
void OvFormMain::closeEvent(QCloseEvent *event)
{
    if (!event->spontaneous() || m_Closing) {
        OvFormBase::closeEvent(event);
        return;
    }
    event->ignore();
    slotCloseButtonClick();
}

bool OvFormMain::closeMainForm(bool askUser)
{
    if (m_Closing)
        return true;
    if (!askUser) {
        if (!GetFormManager()->QueryFormShouldClose())
            return false;
    } else if (OvConfig::number({QStringLiteral("OvFormMainConfig"), QStringLiteral("FormMainUICloseInformation")}, 1) ==
               1) {
        if (OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_CloseUI_str")), OvMsgBoxAll,
                                      OvMsgBoxWordingForm, OvForms::MessageBox) != OvFormMessageBox::ResultAccepted)
            return false;
    }
    m_Closing = true;
    WriteLog(QStringLiteral("the user closes the program"), Ov_LOG_NOTICE);
    // With the window's fade on, the program quits when the window has faded out. A
    // fade that cannot start (another animation of the window runs) does not hold
    // the quit back.
    if (!m_EnableAnimation || !m_EnableFadeAnimation || !resetAnimation()) {
        quitMainUI();
        return true;
    }
    m_AnimationTool->fadeAnimation(this, false, kCloseFadeMs);
    m_AnimationTool->playAnimation();
    return true;
}

void OvFormMain::customEvent_AnimationFinished(QEvent *event)
{
    if (!event || event->type() != QEvent::Type(OvEventType::AnimationFinished))
        return;
    const AnimationType type = static_cast<OvAnimationFinishedEvent *>(event)->getAnimationType();
    if (type == ANIMATION_FADE_OUT && m_Closing) {
        deleteAnimation(type);
        quitMainUI();
        return;
    }
    OvFormBase::customEvent_AnimationFinished(event);
}

void OvFormMain::quitMainUI()
{
    m_Closing = true;
    emit signalAboutToQuit();
    if (auto *service = qobject_cast<OvServiceMainInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain)))
        service->quitApp();
}
