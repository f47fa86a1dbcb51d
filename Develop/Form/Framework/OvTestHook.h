#pragma once
// A test-only remote control. When PEMDASH_TEST_HOOK names a socket path, the program
// listens there for one command per line and answers one line, "ok ..." or "err ...".
// End-to-end tests drive the real program by its widgets' object names through it.
// Without the variable nothing is opened. Since it drives everything (it reads what is
// typed, answers file dialogs, takes screenshots), it listens only in a folder of the
// user's own that no one else can enter, refuses any other path with one line in
// main.log, never removes a file that is not a socket, writes its screenshots only into
// that folder, and says in main.log once that it is on (see OvHookFolder).
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class OvTestHook : public QObject {
    Q_OBJECT
public:
    // Starts the hook when the environment asks for it; returns whether it listens.
    static bool InstallFromEnvironment();
    // Starts the hook on the socket path; false (one line in main.log) when the path's
    // folder is not the user's own and closed to others, or the hook is on already.
    static bool Install(const QString &socketPath);

    // Runs one command line and returns its answer (without the line end).
    static QString Execute(const QString &line);

private:
    explicit OvTestHook(QObject *parent);
    bool listen(const QString &path);
    void onConnection();
    void onReadable(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
};
