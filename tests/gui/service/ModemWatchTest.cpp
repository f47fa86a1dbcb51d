// The watch of the modem's answers with a probe of the test's own: when it tells
// silence, when it does not, its pace with and without a window shown, and which
// probes list the message stores.
#include "OvModemWatch.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Probe {
    int sent = 0;
    int listings = 0;
    bool busy = false;
    bool lastListed = false;
    std::vector<OvModemWatch::Answer> answers; // of every probe sent, in order
    bool send(bool listStores, OvModemWatch::Answer answer)
    {
        ++sent;
        listings += listStores;
        lastListed = listStores;
        answers.push_back(std::move(answer));
        return true;
    }
    // The outcome of the last probe sent.
    void answer(bool ok) { answers.back()(ok); }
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
    OvModemWatch watch([&](bool list, OvModemWatch::Answer answer) { return probe.send(list, std::move(answer)); }, [&] { return probe.busy; });
    watch.setTiming(quick());
    QSignalSpy told(&watch, &OvModemWatch::silenceChanged);
    watch.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 1; }, 2000));

    probe.answer(false);
    EXPECT_FALSE(watch.silent()) << "one failed probe is not yet silence";
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 2; }, 2000));
    probe.answer(false);
    EXPECT_TRUE(watch.silent());
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.takeFirst().at(0).toBool());

    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 3; }, 2000));
    probe.answer(true);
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
    probe.answer(true); // the answer of a modem gone tells nothing
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(probe.listings, 0) << "while a window shows, the stores keep their own round";
}

// A probe's outcome counts only for the start it was sent in: after a new start (a
// replug, a reset) the old one's failure counts for nothing, its answer neither ends
// the new start's wait for its own probe nor a silence told since.
TEST(ModemWatchTest, AProbeOfAnEarlierStartTellsNothingAboutTheNewOne)
{
    QWidget window(nullptr, Qt::Window);
    window.show();
    Probe probe;
    OvModemWatch watch([&](bool list, OvModemWatch::Answer answer) { return probe.send(list, std::move(answer)); },
                       [] { return false; });
    watch.setTiming(quick());
    QSignalSpy told(&watch, &OvModemWatch::silenceChanged);
    watch.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 1; }, 2000));
    const OvModemWatch::Answer old = probe.answers[0];

    watch.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 2; }, 2000));
    old(false);
    QTest::qWait(60);
    EXPECT_EQ(probe.sent, 2) << "the old probe's answer ended the wait for the new one";
    probe.answer(false);
    EXPECT_FALSE(watch.silent()) << "the old probe's failure counted for the new start";

    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 3; }, 2000));
    probe.answer(false);
    EXPECT_TRUE(watch.silent());
    old(true);
    EXPECT_TRUE(watch.silent()) << "an answer to an earlier start's probe ended the silence";
    EXPECT_EQ(told.count(), 1);
}

TEST(ModemWatchTest, AHiddenProgramLooksSeldomAndAWindowShownLooksAtOnce)
{
    Probe probe;
    OvModemWatch watch([&](bool list, OvModemWatch::Answer answer) { return probe.send(list, std::move(answer)); }, [&] { return false; });
    watch.setTiming(quick());
    watch.start();
    QTest::qWait(300);
    EXPECT_EQ(probe.sent, 0) << "no window: the slow pace";

    QWidget window(nullptr, Qt::Window);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.sent == 1; }, 2000)) << "a look as the window shows";
    EXPECT_TRUE(probe.lastListed) << "the look as the window shows lists the stores";
    probe.answer(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.sent == 2; }, 2000)) << "then the quick pace";
    EXPECT_FALSE(probe.lastListed);
}

// Hidden, each look is a listing of the stores at the slow pace, and the stores' own
// round is told to pause; a look that fails or goes unanswered is followed up at the
// quick pace, so silence is told within a slow interval and a few quick ones.
TEST(ModemWatchTest, AtRestEveryLookListsTheStoresAndAFailedOneIsFollowedUpQuickly)
{
    Probe probe;
    OvModemWatch watch([&](bool list, OvModemWatch::Answer answer) { return probe.send(list, std::move(answer)); }, [&] { return probe.busy; });
    OvModemWatch::Timing timing = quick();
    timing.hiddenProbeMs = 400;
    watch.setTiming(timing);
    QSignalSpy rest(&watch, &OvModemWatch::atRestChanged);
    QSignalSpy told(&watch, &OvModemWatch::silenceChanged);
    watch.start();
    ASSERT_EQ(rest.count(), 1);
    EXPECT_TRUE(rest.takeFirst().at(0).toBool());
    EXPECT_TRUE(watch.atRest());

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 1; }, 3000));
    EXPECT_GE(clock.elapsed(), 350) << "the slow pace";
    EXPECT_TRUE(probe.lastListed);
    clock.restart();
    probe.answer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 2; }, 3000));
    EXPECT_GE(clock.elapsed(), 350) << "an answered look leaves the slow pace";
    EXPECT_TRUE(probe.lastListed);

    // A failed look: the next comes at the quick pace, and silence with it.
    clock.restart();
    probe.answer(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 3; }, 3000));
    EXPECT_LT(clock.elapsed(), 300);
    probe.answer(false);
    EXPECT_TRUE(watch.silent());
    ASSERT_EQ(told.count(), 1);
    // Told: back to the slow pace, and the first answer ends the silence.
    clock.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 4; }, 3000));
    EXPECT_GE(clock.elapsed(), 350) << "a silent modem is not asked at the quick pace while hidden";
    probe.answer(true);
    EXPECT_FALSE(watch.silent());

    // A look left unanswered: looked at again at the quick pace, silence told once
    // the wait is long enough.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 5; }, 3000));
    clock.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.silent(); }, 3000));
    EXPECT_LT(clock.elapsed(), 350) << "told before the next slow look";
    EXPECT_EQ(probe.sent, 5);
    probe.answer(true);

    // A long operation holds the modem: the look asks the short command only.
    probe.busy = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sent == 6; }, 3000));
    EXPECT_FALSE(probe.lastListed);
    probe.busy = false;
    probe.answer(true);

    // A window shown: no longer at rest, and its look lists the stores at once.
    QWidget window(nullptr, Qt::Window);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rest.count() == 1; }, 2000));
    EXPECT_FALSE(rest.takeFirst().at(0).toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.sent == 7; }, 2000));
    EXPECT_TRUE(probe.lastListed);
}

} // namespace
