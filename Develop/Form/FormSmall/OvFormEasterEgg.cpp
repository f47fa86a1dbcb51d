/*
 * Runs a modal picture show on a single repeating timer. showEasterEggForm checks the skin, sets
 * the form up, blocks in exec and cleans up afterwards. Timer ticks alternate between fading in
 * the next picture and fading it out, with m_PictureShown telling which is due. A timer id of 0
 * means that no show is running.
 */
#include "OvFormEasterEgg.h"

#include "OvAnimationFinishedEvent.h"
#include "OvAnimationTool.h"
#include "OvEvent.h"
#include "OvGlobalEnv.h"
#include "OvTopFormManager.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimerEvent>

namespace {

// Object-name id of "EasterEggForm".
constexpr FormNameId kEasterEggNameId = 69;
constexpr int kFadeInMs = 1000;

} // namespace

// Shared by all instances and read when a show starts, so SetIntervalMs doesn't alter a running
// one.
int OvFormEasterEgg::m_IntervalMs = 3000;

OvFormEasterEgg::OvFormEasterEgg(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kEasterEggNameId));
    EnableDrag(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    m_EnableFadeAnimation = animationSwitch(QStringLiteral("EnableFadeAnimation"));
}

void OvFormEasterEgg::SetIntervalMs(int ms)
{
    m_IntervalMs = ms;
}

// Control, Alt and Shift must all be held with P. Other modifiers are masked out and don't matter.
bool OvFormEasterEgg::isKeyCombination(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    return event && event->key() == Qt::Key_P && (event->modifiers() & all) == all;
}

void OvFormEasterEgg::showEasterEggForm()
{
    const QString skin = OvGlobalEnv::GetSkinAbsolutePath();
    if (!QDir(skin).exists() || !QFileInfo::exists(skin + QDir::separator() + QStringLiteral("hero.png")))
        return;
    auto *form = qobject_cast<OvFormEasterEgg *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::EasterEgg));
    if (!form)
        return;
    form->preShowEasterEgg();
    form->exec();
    form->postShowEasterEgg();
}

// The old timer is stopped before its id is overwritten, or it could no longer be killed. The
// first picture appears at once; with 3000 ms the next fades in at 3 s and out at 6 s.
void OvFormEasterEgg::preShowEasterEgg()
{
    m_PictureIndex = 0;
    setBackground();
    stopTimer();
    m_TimerId = startTimer(m_IntervalMs);
    m_PictureShown = false;
}

void OvFormEasterEgg::postShowEasterEgg()
{
    stopTimer();
}

// Clearing the id makes a second call harmless, as when closeEvent and postShowEasterEgg both stop
// the timer.
void OvFormEasterEgg::stopTimer()
{
    if (m_TimerId != 0)
        killTimer(m_TimerId);
    m_TimerId = 0;
}

void OvFormEasterEgg::setBackground()
{
    const QString name = m_Pictures.value(m_PictureIndex);
    setStyleSheet(QStringLiteral("QWidget{") + QStringLiteral("border-image:url(Skin/") + name +
                  QStringLiteral(") 15 15 15 15;") + QStringLiteral("border-top: 15px transparent;") +
                  QStringLiteral("border-bottom: 15px transparent;") + QStringLiteral("border-right: 15px transparent;") +
                  QStringLiteral("border-left: 15px transparent;}"));
    const QPixmap picture(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + name);
    resize(picture.size());
    // Transparent parts of the picture are cut out of the window.
    if (!picture.isNull())
        setMask(picture.mask());
    else
        clearMask();
    // Advances after use and wraps round: three pictures give 0, 1, 2, 0. The list must not be
    // empty, as its size is the divisor.
    m_PictureIndex = (m_PictureIndex + 1) % int(m_Pictures.size());
    centerWindow();
}

void OvFormEasterEgg::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_TimerId || m_TimerId == 0) {
        OvFormBase::timerEvent(event);
        return;
    }
    WriteLog(QStringLiteral("OvFormEasterEgg::timerEvent"));
    if (m_PictureShown) {
        m_PictureShown = false;
        playFadeOutAnimation(FadeOutNothing);
        return;
    }
    m_PictureShown = true;
    setBackground();
    // Without an animation the picture has still been changed, just with no fade.
    if (resetAnimation()) {
        m_AnimationTool->fadeAnimation(this, true, kFadeInMs);
        m_AnimationTool->playAnimation();
    }
}

void OvFormEasterEgg::closeEvent(QCloseEvent *event)
{
    WriteLog(QStringLiteral("OvFormEasterEgg::closeEvent"));
    stopTimer();
    OvFormBase::closeEvent(event);
}

// The timer test leaves the opacity alone once the show has stopped, and the m_PictureShown test
// does so when the next picture is already up.
void OvFormEasterEgg::customEvent_AnimationFinished(QEvent *event)
{
    const bool fadedOut = event && event->type() == QEvent::Type(OvEventType::AnimationFinished) &&
                          static_cast<OvAnimationFinishedEvent *>(event)->getAnimationType() == ANIMATION_FADE_OUT;
    OvFormBase::customEvent_AnimationFinished(event);
    // A faded-out picture stays out of sight until the next one fades in.
    if (fadedOut && !m_PictureShown && m_TimerId != 0)
        setWindowOpacity(0.0);
}
