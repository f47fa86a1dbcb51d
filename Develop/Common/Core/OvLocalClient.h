#pragma once
// Client of the local log server. The socket is used only from the thread that owns
// this object; other threads hand their messages over with a queued call.
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

class QLocalSocket;

class OvLocalClient : public QObject {
    Q_OBJECT
public:
    static const QString ServerName;  // "D41D8CD98F00B204E9800998ECF8427E"

    explicit OvLocalClient(QObject *parent = nullptr);
    ~OvLocalClient() override;

    // The folder that holds the server's socket. It must be a directory owned by
    // this user with no group or other permissions, else no connection is made.
    void setServerDirectory(const QString &dir);
    QString serverPath() const;
    static bool IsPrivateDirectory(const QString &dir);

    bool hasConnectedToServer() const;
    void createNewConnectToServerWhenNeeded();
    void sendMessgetToServer(QString &message);
    bool disConnectSocketFromServer();

    // Bytes written but not yet taken by the server; never above kMaxUnsentBytes.
    static constexpr qint64 kMaxUnsentBytes = 1 << 20;
    qint64 unsentBytes() const;

    // Queues the message and sends everything queued, in order, on the owning
    // thread: at once when called there, else through a queued call. Without a
    // connection and without the server's socket in its folder the message is
    // dropped at once, as the owning thread would drop it, without waking that thread.
    void deliver(const QString &message);

private:
    void flushPending();

    QLocalSocket *m_Socket;
    std::mutex m_PendingMutex;
    QStringList m_Pending;
    bool m_FlushPosted = false;
    QByteArray m_ServerSocketFile;  // guarded by m_PendingMutex
    QString m_ServerDir;
    std::atomic<bool> m_Connected{false};
};
