#include "OvModemWatch.h"

#include "OvWindowAudience.h"

OvModemWatch::OvModemWatch(SendProbe send, Busy busy, QObject *parent)
    : QObject(parent), m_Send(std::move(send)), m_Busy(std::move(busy))
{
    connect(&m_Timer, &QTimer::timeout, this, &OvModemWatch::tick);
    new OvWindowAudience([this](bool shown) { followAudience(shown); }, this);
}

int OvModemWatch::pace() const
{
    // Nobody sees a hidden program's status: it looks seldom and wakes the modem little.
    return m_Shown ? m_Timing.probeMs : m_Timing.hiddenProbeMs;
}

void OvModemWatch::followAudience(bool shown)
{
    if (m_Shown == shown)
        return;
    m_Shown = shown;
    if (!m_Timer.isActive())
        return;
    m_Timer.start(pace());
    if (shown)
        tick();
}

void OvModemWatch::start()
{
    m_Failures = 0;
    m_ProbeSent.invalidate();
    m_Silent = false;
    m_Shown = OvWindowAudience::anyWindowShown();
    m_Timer.start(pace());
}

void OvModemWatch::stop()
{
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
        return;
    }
    if (m_Send())
        m_ProbeSent.start();
}

void OvModemWatch::answered(bool ok)
{
    if (!m_Timer.isActive())
        return; // the modem went meanwhile
    m_ProbeSent.invalidate();
    if (ok) {
        m_Failures = 0;
        setSilent(false);
        return;
    }
    if (++m_Failures >= m_Timing.failures)
        setSilent(true);
}

void OvModemWatch::setSilent(bool silent)
{
    if (m_Silent == silent)
        return;
    m_Silent = silent;
    emit silenceChanged(silent);
}
