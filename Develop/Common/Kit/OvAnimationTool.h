#pragma once
// Builds the window effects of the GUI from property animations. One tool prepares one
// effect; playAnimation starts it; when it ends the tool posts an OvAnimationFinishedEvent
// (type 1971) to its receiver, which decides what follows.
#include "OvAnimationType.h"

#include <QEasingCurve>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

#include <memory>

class OvImageWidget;
class OvPropertyAnimation;
class QMenu;
class QParallelAnimationGroup;
class QPropertyAnimation;
class QWidget;

class OvAnimationTool : public QObject
{
    Q_OBJECT

public:
    explicit OvAnimationTool(const QObject *receiver);
    ~OvAnimationTool() override;

    void playAnimation();
    AnimationType getAnimationType() const { return m_AnimationType; }
    void deleteAnimation();

    void formSwitchAnimation(QWidget *out, QWidget *in, int width, bool forward);
    void fadeAnimation(QWidget *widget, bool fadeIn, int ms);
    void shakeAnimation(QWidget *widget, QPoint pos);
    void topLeftZoomAnimation(QWidget *widget, QSize from, QSize to);
    void centerZoomAnimation(QWidget *widget, QSize from, QSize to, QPoint centre);
    void mainFormGeometryAnimation(QWidget *widget, QRect target);
    void menuZoomAnimation(QMenu *menu, bool open);
    void shutterAnimation(QVector<QWidget *> widgets, qreal split);
    void moveAnimation(QWidget *widget, QPoint target);

    void minimizeAnimationFadeTrayIcon(QWidget *form, int ms);
    void minimizeAnimationFadeCenter(QWidget *form, int ms);
    void maximizeAnimationShowFromTrayIcon(QWidget *form, int ms);
    void maximizeAnimationShowFromCenter(QWidget *form, int ms);
    void minimizeAnimationRotate(QWidget *form, int ms);
    void maximizeAnimationRotate(QWidget *form, int ms);

    // What is prepared, for the receiver and for tests.
    QParallelAnimationGroup *getAnimationGroup() const { return m_Group.get(); }
    QPropertyAnimation *getPropertyAnimation() const { return m_Animation.get(); }
    OvImageWidget *getRotateWidget() const { return m_RotateWidget.get(); }
    QWidget *getFadeWidget() const { return m_FadeWidget.get(); }

    static QRect getScreenInfo();
    // The point 80 and 40 pixels in from the right and bottom edges of the screen.
    static QPoint trayCorner(const QRect &screen);
    // The rectangle of a size about a centre (integer halves).
    static QRect rectAbout(QSize size, QPoint centre);

    static AnimationKeyValues getMainFormAnimationKeyValue();
    static AnimationKeyValues getFormAnimationKeyValue();
    static AnimationKeyValues getMaxAnimationMainFormKeyValue();
    static AnimationKeyValues getMaxAnimationFormKeyValue();

public slots:
    void slotAnimationFinished();

protected:
    OvPropertyAnimation *createPropertyAnimation(QObject *target, const QByteArray &property, int ms,
                                                 QEasingCurve::Type easing, const QVariant &from,
                                                 const QVariant &to);
    OvPropertyAnimation *createPropertyAnimation(QObject *target, const QByteArray &property, int ms,
                                                 QEasingCurve::Type easing, const AnimationKeyValues &frames);
    void buildParallelAnimationGroup(const QVector<QPropertyAnimation *> &animations);
    void createAnimationWidget(QRect rect);

private:
    // Keeps one animation as the prepared one; with notify, its end posts the finished event.
    void setSingleAnimation(QPropertyAnimation *animation, bool notify);
    void setGroup(QParallelAnimationGroup *group);

    void minimizeFade(QWidget *form, int ms, bool towardsTray);
    void maximizeFade(QWidget *form, int ms, bool fromTray);

    QPointer<QObject> m_Receiver;
    std::unique_ptr<OvImageWidget> m_RotateWidget;
    std::unique_ptr<QWidget> m_FadeWidget;
    std::unique_ptr<QParallelAnimationGroup> m_Group;
    std::unique_ptr<QPropertyAnimation> m_Animation;
    AnimationType m_AnimationType = ANIMATION_NONE;
};
