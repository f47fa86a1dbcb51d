#pragma once
// This program's end of the link to the updater: a local-socket client that sends
// and receives one short text at a time. The socket is looked for only in this
// user's private runtime folder, and a server run by another user is refused, so no
// one else can pose as the updater (and make the program quit or switch the modem).
#include "OvLog.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalSocket;

class OvLocalClientUpdate : public QObject {
    Q_OBJECT
public:
    // The longest wait for the connection (500 ms) and for "close" to leave at quit;
    // replaceable for tests.
    static int ConnectWaitMs;
    static int FlushWaitMs;

    explicit OvLocalClientUpdate(QObject *parent = nullptr);
    ~OvLocalClientUpdate() override;

    // Connects when not connected, waiting at most ConnectWaitMs; the caller checks
    // isConnectedToUpdater() afterwards.
    void setupNewConnectToUpdater();
    bool isConnectedToUpdater() const;
    // Writes one frame; a message too long for a frame is dropped.
    void sendMessage(QString &message);
    // The same, then waits at most FlushWaitMs until the bytes have left; true when they did.
    bool sendMessageAndFlush(QString &message);
    bool disconnectSocket();
    void WriteLog(const QString &text, Ov_LOG_LEVEL level) const;

    QString lastMessage() const { return m_Message; }

signals:
    void signalMsgFromKovilso(QString &message);

public slots:
    // Takes every complete frame that has arrived; a malformed frame ends the connection.
    void readMessage();

private:
    bool writeFrame(const QString &message);

    QLocalSocket *m_Socket;
    QByteArray m_Received;  // bytes of a frame not complete yet
    QString m_Message;
};
