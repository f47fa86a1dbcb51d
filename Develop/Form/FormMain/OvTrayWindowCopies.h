#pragma once
// The tray icon's blink drawn from copies kept on the X server. Qt repaints the tray's
// window for every picture it is given and puts the result to the server, most of a
// blink tick's CPU. Here, once Qt has painted a picture (over the panel's background
// where the tray has no alpha visual), the window's content is copied into a pixmap on
// the server; the ticks after that copy the pixmap back into the window, one request
// with no answer and no event. Every few seconds a picture goes through Qt again, so a
// background, a size or a window that changed is taken over. Off the X11 platform, or
// with no tray window, every picture goes through Qt.
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstdint>

struct xcb_connection_t;

class OvTrayWindowCopies {
public:
    OvTrayWindowCopies() = default;
    ~OvTrayWindowCopies();
    OvTrayWindowCopies(const OvTrayWindowCopies &) = delete;
    OvTrayWindowCopies &operator=(const OvTrayWindowCopies &) = delete;

    // Shows picture `which` (0 or 1) of the blink: true when it was drawn from its copy;
    // false when the caller must give it to Qt, which paints it (the next call keeps a
    // copy of that).
    bool show(int which);
    // The blink ended: the copies go, and the window is painted by Qt again if it shows
    // a copy of another picture than Qt's own.
    void reset();

    // Ticks a copy is drawn before its picture goes through Qt again.
    static constexpr int kCopiesBeforeRepaint = 20;

private:
    QWidget *trayWindow();
    bool follow(QWidget *tray); // the window and its size as they are now
    void release();

    xcb_connection_t *m_X = nullptr;
    QPointer<QWidget> m_Tray;
    std::uint32_t m_Window = 0;
    QSize m_Size;
    std::uint8_t m_Depth = 0;
    std::uint32_t m_Gc = 0;
    std::uint32_t m_Pixmaps[2] = {0, 0};
    int m_Uses[2] = {0, 0};      // draws since the copy was taken
    bool m_Kept[2] = {false, false};
    int m_QtPainted = -1;         // the picture Qt was given at the last call
    bool m_ShowsCopy = false;     // the window shows a copy drawn after Qt's last paint
};
