#pragma once
// Whether the running modem still answers. A short command goes to the device's
// worker at a steady pace; two that come back without an answer, or one left
// unanswered for long while no long operation holds the modem (a network search, a
// send, a call), make the modem "not answering"; the first answer after that makes
// it ready again. The watch only tells: the main service shows it, and a replug
// starts the modem afresh.
//
// While every window is hidden the program wakes the modem as seldom as it may: a
// look comes every few minutes and, in the same job, lists the message stores for
// messages whose notice was lost, so the stores' own slow round of lists pauses
// meanwhile (atRestChanged). A look that fails or stays unanswered is followed up at
// the quick pace until silence is told; a window shown brings a look with a listing
// at once.
//
// Each look's outcome belongs to the modem's start it was sent in: one that comes
// back after the watch stopped or started afresh (a replug, a reset) tells nothing
// about the modem started since.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class OvModemWatch : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int probeMs = 5000;         // between two looks while a window shows
        int hiddenProbeMs = 300000; // between two looks while every window is hidden
        int unansweredMs = 10000; // a probe left unanswered this long counts as silence
        int failures = 2;         // failed probes in a row that count as silence
    };
    // A probe's outcome (true: the modem answered), called on the GUI thread.
    using Answer = std::function<void(bool ok)>;
    // Posts one probe to the device's worker, with a listing of the message stores
    // when listStores; its outcome is handed to answer. False when it could not be
    // posted (answer is then never called).
    using SendProbe = std::function<bool(bool listStores, Answer answer)>;
    // Whether a long operation holds the modem (its commands may keep a probe waiting).
    using Busy = std::function<bool()>;

    OvModemWatch(SendProbe send, Busy busy, QObject *parent = nullptr);

    void setTiming(const Timing &timing) { m_Timing = timing; }
    // The modem started: watched from now on, taken as answering.
    void start();
    // The modem went: nothing more is watched or told.
    void stop();
    bool silent() const { return m_Silent; }
    // Every window hidden while the modem is watched: the probes list the stores.
    bool atRest() const { return m_Watching && !m_Shown; }

signals:
    void silenceChanged(bool silent);
    // At start and as the windows show or all hide.
    void atRestChanged(bool atRest);

private:
    void tick();
    // The outcome of a probe sent in the given start.
    void answered(quint64 start, bool ok);
    void setSilent(bool silent);
    // A window was shown or every window hidden: the pace follows, a look at once.
    void followAudience(bool shown);
    int pace() const;
    // The wait before the next tick, from what is out and what failed.
    int nextWait() const;

    SendProbe m_Send;
    Busy m_Busy;
    bool m_Shown = true;
    bool m_Watching = false;
    bool m_ListNext = false; // the next probe lists the stores although a window shows
    Timing m_Timing;
    QTimer m_Timer;
    QElapsedTimer m_ProbeSent; // valid while a probe is out
    int m_Failures = 0;
    bool m_Silent = false;
    quint64 m_Start = 0; // counts the starts and stops: a probe's answer names its own
};
