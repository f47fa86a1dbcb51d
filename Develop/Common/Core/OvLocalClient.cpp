/*
 * Sends log messages to a server over a local socket that sits in a private folder. deliver()
 * queues a message under m_PendingMutex, and flushPending() takes the whole queue on the owning
 * thread, connects if needed and writes the frames. Until setServerDirectory() has named a folder,
 * nothing can connect and messages are dropped.
 */
#include "OvLocalClient.h"
#include "OvHandOver.h"

#include "OvLogFormat.h"

#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

const QString OvLocalClient::ServerName = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");

namespace {
constexpr int kConnectWaitMs = 500;
// Messages waiting for the owning thread; beyond this the newest are dropped, so a
// stalled event loop cannot make the queue grow without bound.
constexpr qsizetype kMaxPending = 10000;
}

OvLocalClient::OvLocalClient(QObject *parent)
    : QObject(parent), m_Socket(new QLocalSocket(this))
{
    // A server that goes away is noticed, so a later message connects anew.
    connect(m_Socket, &QLocalSocket::disconnected, this, [this] { m_Connected = false; });
}

OvLocalClient::~OvLocalClient()
{
    m_Socket->disconnectFromServer();
}

void OvLocalClient::setServerDirectory(const QString &dir)
{
    m_ServerDir = dir;
    // deliver() reads the encoded path on other threads, so it changes under the queue's lock.
    std::lock_guard<std::mutex> guard(m_PendingMutex);
    m_ServerSocketFile = QFile::encodeName(serverPath());
}

QString OvLocalClient::serverPath() const
{
    return m_ServerDir.isEmpty() ? QString() : m_ServerDir + QLatin1Char('/') + ServerName;
}

bool OvLocalClient::IsPrivateDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a private folder is refused too. Mode
    // 0700 passes; 0750 fails because 0750 & 077 leaves 050.
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

qint64 OvLocalClient::unsentBytes() const
{
    return m_Socket->bytesToWrite();
}

bool OvLocalClient::hasConnectedToServer() const
{
    return m_Connected;
}

void OvLocalClient::createNewConnectToServerWhenNeeded()
{
    if (m_Connected)
        return;
    if (!IsPrivateDirectory(m_ServerDir))
        return;
    // QLocalSocket refuses to connect while an earlier attempt is still open, so that one is
    // dropped first.
    m_Socket->abort();
    m_Socket->connectToServer(serverPath(), QIODevice::ReadWrite);
    // Blocks the owning thread for up to kConnectWaitMs; on failure sendMessgetToServer() discards
    // the messages.
    m_Connected = m_Socket->waitForConnected(kConnectWaitMs);
}

void OvLocalClient::sendMessgetToServer(QString &message)
{
    if (!m_Connected)
        return;
    // A server that does not read cannot make the socket's buffer grow without bound:
    // frames beyond the limit are dropped until it catches up.
    for (const QByteArray &frame : OvLogFormat::Frames(message)) {
        if (m_Socket->bytesToWrite() + frame.size() > kMaxUnsentBytes)
            break;
        m_Socket->write(frame);
    }
    m_Socket->flush();
}

bool OvLocalClient::disConnectSocketFromServer()
{
    if (m_Connected) {
        m_Socket->disconnectFromServer();
        m_Connected = false;
    }
    return true;
}

void OvLocalClient::deliver(const QString &message)
{
    {
        std::lock_guard<std::mutex> guard(m_PendingMutex);
        struct stat st {};
        if (!m_Connected.load() &&
            (m_ServerSocketFile.isEmpty() || ::lstat(m_ServerSocketFile.constData(), &st) != 0))
            return;
        if (m_Pending.size() < kMaxPending)
            m_Pending.append(message);
        if (QThread::currentThread() != thread()) {
            // One queued call drains the whole queue, so a second is posted only after
            // flushPending() has cleared the flag.
            if (!m_FlushPosted) {
                m_FlushPosted = true;
                OvHandOver::invokeQueued(this, &OvLocalClient::flushPending);
            }
            return;
        }
    }
    // Runs after the guard's block has ended, since flushPending() locks the same non-recursive
    // mutex.
    flushPending();
}

void OvLocalClient::flushPending()
{
    QStringList messages;
    {
        std::lock_guard<std::mutex> guard(m_PendingMutex);
        // Swapping keeps the lock short: other threads can queue while this one connects and
        // writes.
        messages.swap(m_Pending);
        m_FlushPosted = false;
    }
    if (messages.isEmpty())
        return;
    createNewConnectToServerWhenNeeded();
    for (QString &message : messages)
        sendMessgetToServer(message);
}
