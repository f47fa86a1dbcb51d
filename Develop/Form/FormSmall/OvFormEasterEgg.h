#pragma once
// A hidden dialog opened with Ctrl+Alt+Shift+P on the main window: two credit pictures
// of the skin folder in turn, faded in and out every 3 s, until the user closes it.
// It has no .ui file; its whole look is the current picture.
#include "OvFormBase.h"

#include <QStringList>

class OvFormEasterEgg : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormEasterEgg(OvFormBase *parent = nullptr);

    // Runs the dialog modally when the skin folder holds "hero.png"; else does nothing.
    static void showEasterEggForm();
    // True for P with exactly Ctrl, Alt and Shift held.
    static bool isKeyCombination(const QKeyEvent *event);
    // The time between picture switches; tests shorten it.
    static void SetIntervalMs(int ms);

    void preShowEasterEgg();
    void postShowEasterEgg();
    void setBackground();
    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

    int pictureIndex() const { return m_PictureIndex; }
    bool isPictureShown() const { return m_PictureShown; }
    int timerId() const { return m_TimerId; }

protected:
    void generateFormByUiFile() override {}
    void bindFormCtrlToWidget() override {}
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override {}
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void customEvent_AnimationFinished(QEvent *event) override;

private:
    void stopTimer();

    QStringList m_Pictures{QStringLiteral("hero.png"), QStringLiteral("team.png")};
    int m_PictureIndex = 0;
    int m_TimerId = 0;
    bool m_PictureShown = false;

    static int m_IntervalMs;
};
