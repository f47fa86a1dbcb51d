/*
 * Holds the local-socket link to the updater and turns its byte stream into separate messages.
 * Outgoing text is encoded as a frame and written; incoming bytes gather in m_Received until a
 * frame is complete, and each decoded message is kept in m_Message and emitted. Setting up the
 * connection returns nothing, so a caller tests isConnectedToUpdater() afterwards. The buffer is
 * emptied when a connection ends, so bytes of two connections are not joined into one frame.
 */
#include "OvLocalClientUpdate.h"

#include "OvPeerCheck.h"
#include "OvUpdaterFrame.h"
#include "OvUpdaterSocket.h"

#include <QLocalSocket>

int OvLocalClientUpdate::ConnectWaitMs = 500;
int OvLocalClientUpdate::FlushWaitMs = 500;

OvLocalClientUpdate::OvLocalClientUpdate(QObject *parent) : QObject(parent), m_Socket(new QLocalSocket(this))
{
    connect(m_Socket, &QLocalSocket::readyRead, this, &OvLocalClientUpdate::readMessage);
    // What is left of a frame belongs to the connection that sent it.
    connect(m_Socket, &QLocalSocket::disconnected, this, [this] { m_Received.clear(); });
}

OvLocalClientUpdate::~OvLocalClientUpdate()
{
    m_Socket->disconnectFromServer();
}

void OvLocalClientUpdate::setupNewConnectToUpdater()
{
    WriteLog(QStringLiteral("OvLocalClientUpdate::setupNewConnectToUpdater enter"), Ov_LOG_DEBUG);
    m_Received.clear();
    if (!isConnectedToUpdater()) {
        // Drops an attempt still under way, because connectToServer() needs an unconnected socket.
        m_Socket->abort();
        const QString path = OvUpdaterSocket::Path();
        if (!path.isEmpty()) {
            m_Socket->connectToServer(path, QIODevice::ReadWrite);
            m_Socket->waitForConnected(ConnectWaitMs);
        }
        WriteLog(QStringLiteral("OvLocalClientUpdate::setupNewConnectToUpdater connectToServer"), Ov_LOG_DEBUG);
        // The descriptor exists only once connected, so the check comes here, before any frame is
        // written.
        if (isConnectedToUpdater() && !OvPeerCheck::IsSameUser(int(m_Socket->socketDescriptor()))) {
            WriteLog(QStringLiteral("OvLocalClientUpdate::setupNewConnectToUpdater refused a server of another user"),
                     Ov_LOG_WARNING);
            m_Socket->abort();
        }
    }
    WriteLog(QStringLiteral("OvLocalClientUpdate::setupNewConnectToUpdater leave"), Ov_LOG_DEBUG);
}

bool OvLocalClientUpdate::isConnectedToUpdater() const
{
    return m_Socket && m_Socket->state() == QLocalSocket::ConnectedState;
}

bool OvLocalClientUpdate::writeFrame(const QString &message)
{
    WriteLog(QStringLiteral("OvLocalClientUpdate::sendMessage enter"), Ov_LOG_DEBUG);
    const QByteArray frame = OvUpdaterFrame::Encode(message);
    if (frame.isEmpty()) {
        WriteLog(QStringLiteral("OvLocalClientUpdate::sendMessage message too long, dropped"), Ov_LOG_WARNING);
        return false;
    }
    // write() only queues the bytes: true means the socket took the whole frame, not that it has
    // left.
    const bool written = m_Socket->write(frame) == frame.size();
    WriteLog(QStringLiteral("OvLocalClientUpdate::sendMessage sendmsg") + message, Ov_LOG_DEBUG);
    return written;
}

void OvLocalClientUpdate::sendMessage(QString &message)
{
    writeFrame(message);
}

bool OvLocalClientUpdate::sendMessageAndFlush(QString &message)
{
    if (!writeFrame(message))
        return false;
    m_Socket->flush();
    // flush() sends what it can without blocking; the loop waits for the rest, and a failed wait
    // gives false.
    while (m_Socket->bytesToWrite() > 0) {
        if (!m_Socket->waitForBytesWritten(FlushWaitMs))
            return false;
    }
    return true;
}

bool OvLocalClientUpdate::disconnectSocket()
{
    if (isConnectedToUpdater())
        m_Socket->disconnectFromServer();
    return true;
}

void OvLocalClientUpdate::WriteLog(const QString &text, Ov_LOG_LEVEL level) const
{
    OvWriteLog(level, text, QStringLiteral("Service.log"));
}

void OvLocalClientUpdate::readMessage()
{
    m_Received.append(m_Socket->readAll());
    const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(m_Received);
    // Done before the messages are emitted, since a slot may close the connection and so clear the
    // buffer.
    m_Received.remove(0, decoded.consumed);
    if (decoded.bad) {
        WriteLog(QStringLiteral("OvLocalClientUpdate::readMessage malformed frame, disconnected"), Ov_LOG_WARNING);
        m_Received.clear();
        m_Socket->abort();
    }
    // Works on the local result, so messages decoded ahead of a malformed part are still
    // delivered.
    for (const QString &message : decoded.messages) {
        m_Message = message;
        emit signalMsgFromKovilso(m_Message);
    }
}
