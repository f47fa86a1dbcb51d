#include "OvModemWatch.h"

#include "OvWindowAudience.h"

OvModemWatch::OvModemWatch(SendProbe send, Busy busy, QObject *parent)
    : QObject(parent), m_Send(std::move(send)), m_Busy(std::move(busy))
{
    m_Timer.setSingleShot(true);
    connect(&m_Timer, &QTimer::timeout, this, &OvModemWatch::tick);
    new OvWindowAudience([this](bool shown) { followAudience(shown); }, this);
}

int OvModemWatch::pace() const
{
    // Nobody sees a hidden program's status: it looks seldom and wakes the modem little.
    return m_Shown ? m_Timing.probeMs : m_Timing.hiddenProbeMs;
}

int OvModemWatch::nextWait() const
{
    // A probe out or one failed: looked at again soon, until silence is told.
    if (!m_Silent && (m_ProbeSent.isValid() || m_Failures > 0))
        return std::min(m_Timing.probeMs, pace());
    return pace();
}

void OvModemWatch::followAudience(bool shown)
{
    if (m_Shown == shown)
        return;
    m_Shown = shown;
    if (!m_Watching)
        return;
    emit atRestChanged(!shown);
    if (shown) {
        // The stores' round resumes an interval from now: this look lists them.
        m_ListNext = true;
        tick();
        return;
    }
    m_Timer.start(nextWait());
}

void OvModemWatch::start()
{
    ++m_Start; // what was out for an earlier start answers for nothing now
    m_Failures = 0;
    m_ProbeSent.invalidate();
    m_Silent = false;
    m_ListNext = false;
    m_Watching = true;
    m_Shown = OvWindowAudience::anyWindowShown();
    emit atRestChanged(!m_Shown);
    m_Timer.start(pace());
}

void OvModemWatch::stop()
{
    ++m_Start;
    m_Watching = false;
    m_Timer.stop();
    m_ProbeSent.invalidate();
    m_Failures = 0;
    m_Silent = false;
}

void OvModemWatch::tick()
{
    if (m_ProbeSent.isValid()) {
        // Still waiting: the worker is held by commands the modem leaves unanswered,
        // unless a long operation of its own keeps it.
        if (m_ProbeSent.elapsed() >= m_Timing.unansweredMs && !m_Busy())
            setSilent(true);
    } else {
        // A listing waits while a long operation holds the modem's stores or lines.
        const bool list = (!m_Shown || m_ListNext) && !m_Busy();
        m_ListNext = false;
        const quint64 start = m_Start;
        if (m_Send(list, [this, start](bool ok) { answered(start, ok); }))
            m_ProbeSent.start();
    }
    m_Timer.start(nextWait());
}

void OvModemWatch::answered(quint64 start, bool ok)
{
    if (!m_Watching || start != m_Start)
        return; // the modem went, or was started afresh, meanwhile
    m_ProbeSent.invalidate();
    if (ok) {
        m_Failures = 0;
        setSilent(false);
    } else if (++m_Failures >= m_Timing.failures) {
        setSilent(true);
    }
    m_Timer.start(nextWait());
}

void OvModemWatch::setSilent(bool silent)
{
    if (m_Silent == silent)
        return;
    m_Silent = silent;
    emit silenceChanged(silent);
}
