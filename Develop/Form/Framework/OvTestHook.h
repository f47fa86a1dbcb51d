#pragma once
// A test-only remote control. When PEMDASH_TEST_HOOK names a socket path, the program
// listens there (owner-only) for one command per line and answers one line, "ok ..."
// or "err ...". End-to-end tests drive the real program by its widgets' object names
// through it. Without the variable nothing is opened.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class OvTestHook : public QObject {
    Q_OBJECT
public:
    // Starts the hook when the environment asks for it; returns whether it listens.
    static bool InstallFromEnvironment();

    // Runs one command line and returns its answer (without the line end).
    static QString Execute(const QString &line);

private:
    explicit OvTestHook(QObject *parent);
    bool listen(const QString &path);
    void onConnection();
    void onReadable(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};
