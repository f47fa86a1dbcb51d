#pragma once
// The connection service's polling thread: while a connection is up it asks the
// service every 500 ms to fetch the connection's statistics (which the service hands
// to the GUI thread by a posted event). A stop wakes the sleep; a stop requested
// after a start always takes effect, and a start after a stop keeps one worker.
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class OvServiceConnectThread : public QThread {
    Q_OBJECT
public:
    explicit OvServiceConnectThread(QObject *parent);
    ~OvServiceConnectThread() override;

    // Starts polling (or keeps the running worker going).
    void startPolling();
    // Asks the worker to end; does not wait.
    void stop();
    void SetStopped(bool stopped);
    bool isPolling() const;

protected:
    void run() override;

private:
    mutable QMutex m_StopMutex;
    QWaitCondition m_Wake;
    bool m_IsStopped = false;
    bool m_Active = false;
};
