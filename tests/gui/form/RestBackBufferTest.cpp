// A window at rest lets its back buffer go, on a real X server: the pixels the user sees
// stay what they were when the window comes back on the screen, and the buffer comes
// back with the next paint.
#include "OvRestBackBuffer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Longer than each wait below between a paint and a look at the buffer.
constexpr auto kQuiet = 500ms;

// What the X server shows of the window (not what Qt holds for it).
QImage onScreen(QWidget &window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

struct Window {
    QWidget top;
    QLabel *label;
    Window()
    {
        top.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        top.setStyleSheet(QStringLiteral("QWidget { background: #e8f0fe; } QLabel { color: #0b57d0; font-size: 16pt; }"
                                         "QPushButton { background: white; border: 2px solid #0b57d0; }"));
        auto *box = new QVBoxLayout(&top);
        label = new QLabel(QStringLiteral("Signal 5/5"));
        box->addWidget(label);
        box->addWidget(new QPushButton(QStringLiteral("Open connection")));
        top.setGeometry(40, 40, 420, 260);
        OvRestBackBuffer::Watch(&top, kQuiet);
    }
};

// Another window laid over the watched one and taken away: the X server keeps no
// pixels of the part it covered, so the program must draw it again.
void coverAndUncover(const QRect &area)
{
    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setStyleSheet(QStringLiteral("background: #d93025;"));
    cover.setGeometry(area);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    QTest::qWait(50);
    cover.hide();
    QTest::qWait(100);
}

TEST(RestBackBufferTest, AWindowUncoveredAfterItsBufferWentShowsWhatItShowedBefore)
{
    Window w;
    w.top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
    QTest::qWait(100);
    const QImage before = onScreen(w.top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OvRestBackBuffer::IsReleased(&w.top); }, 3000));

    // Regression: Qt answers an exposure with nothing dirty from the buffer as it is,
    // and a released buffer left the uncovered part as the cover had painted it.
    coverAndUncover(w.top.geometry().adjusted(20, 20, -20, -20));
    EXPECT_FALSE(OvRestBackBuffer::IsReleased(&w.top)) << "the window was drawn anew";
    EXPECT_EQ(onScreen(w.top), before);

    // Rests again after that paint; shown again after being hidden, it is whole.
    ASSERT_TRUE(QTest::qWaitFor([&] { return OvRestBackBuffer::IsReleased(&w.top); }, 3000));
    w.top.hide();
    w.top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
    QTest::qWait(100);
    EXPECT_EQ(onScreen(w.top), before);
}

TEST(RestBackBufferTest, AWindowThatKeepsPaintingKeepsItsBufferAndAChangeAfterARestIsWhole)
{
    Window w;
    w.top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.top));
    // A paint every 50 ms, each sooner than the quiet time: the buffer stays.
    for (int i = 0; i < 10; ++i) {
        w.label->setText(QStringLiteral("Signal %1/5").arg(i % 5));
        QTest::qWait(50);
        ASSERT_FALSE(OvRestBackBuffer::IsReleased(&w.top)) << "after paint " << i;
    }
    w.label->setText(QStringLiteral("Signal 5/5"));
    QTest::qWait(100);
    const QImage before = onScreen(w.top);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OvRestBackBuffer::IsReleased(&w.top); }, 3000));

    // One widget changes after the rest: what the X server shows is that change alone.
    w.label->setText(QStringLiteral("Signal 4/5"));
    QTest::qWait(100);
    EXPECT_FALSE(OvRestBackBuffer::IsReleased(&w.top));
    w.label->setText(QStringLiteral("Signal 5/5"));
    QTest::qWait(100);
    coverAndUncover(w.top.geometry());
    EXPECT_EQ(onScreen(w.top), before);
}

} // namespace
