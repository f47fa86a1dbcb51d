#pragma once
// Whether the user can see any of the program's windows: a shown, unminimised
// window or dialog (the tray icon of an X11 tray is a window of its own that shows
// no figures). A service that polls at the rate a user can see keeps one: it calls
// back on the GUI thread with anyWindowShown() after a window was shown, hidden,
// minimised or restored (once the change has taken effect, once for a burst of
// them); the service compares it with what it follows.
#include <QObject>

#include <functional>

class OvWindowAudience : public QObject {
    Q_OBJECT
public:
    using Follow = std::function<void(bool shown)>;

    // Watches every window of the application from now on.
    OvWindowAudience(Follow follow, QObject *parent);

    static bool anyWindowShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    Follow m_Follow;
    bool m_Queued = false;
};
