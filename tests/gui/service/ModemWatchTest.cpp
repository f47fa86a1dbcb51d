// The watch of the modem's answers with a probe of the test's own: when it tells
// silence, when it does not, and its pace with and without a window shown.
#include "OvModemWatch.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Probe {
    int sent = 0;
    bool busy = false;
};

OvModemWatch::Timing quick()
{
    OvModemWatch::Timing timing;
    timing.probeMs = 20;
    timing.hiddenProbeMs = 60000;
    timing.unansweredMs = 150;
    return timing;
}

TEST(ModemWatchTest, SilenceIsToldByFailedOrUnansweredProbesAndEndsWithTheNextAnswer)
{
    QWidget window(nullptr, Qt::Window);
    window.show();
    Probe probe;
    OvModemWatch watch([&] { return ++probe.sent, true; }, [&] { return probe.busy; });
    watch.setTiming(quick());
    QSignalSpy told(&watch, &OvModemWatch::silenceChanged);
    watch.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 1; }, 2000));

    watch.answered(false);
    EXPECT_FALSE(watch.silent()) << "one failed probe is not yet silence";
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 2; }, 2000));
    watch.answered(false);
    EXPECT_TRUE(watch.silent());
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.takeFirst().at(0).toBool());

    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 3; }, 2000));
    watch.answered(true);
    EXPECT_FALSE(watch.silent());
    ASSERT_EQ(told.count(), 1);
    EXPECT_FALSE(told.takeFirst().at(0).toBool());

    // A probe left unanswered: not while a long operation holds the modem, then told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 4; }, 2000));
    probe.busy = true;
    QTest::qWait(300);
    EXPECT_FALSE(watch.silent()) << "a search or a send may keep the probe waiting";
    EXPECT_EQ(probe.sent, 4) << "one probe out at a time";
    probe.busy = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.silent(); }, 2000));

    watch.stop();
    watch.answered(true); // the answer of a modem gone tells nothing
    EXPECT_EQ(told.count(), 1);
}

TEST(ModemWatchTest, AHiddenProgramLooksSeldomAndAWindowShownLooksAtOnce)
{
    Probe probe;
    OvModemWatch watch([&] { return ++probe.sent, true; }, [&] { return false; });
    watch.setTiming(quick());
    watch.start();
    QTest::qWait(300);
    EXPECT_EQ(probe.sent, 0) << "no window: the slow pace";

    QWidget window(nullptr, Qt::Window);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.sent == 1; }, 2000)) << "a look as the window shows";
    watch.answered(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.sent == 2; }, 2000)) << "then the quick pace";
}

} // namespace
