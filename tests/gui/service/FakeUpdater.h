#pragma once
// The updater's side of the link for tests: a server on the link's socket that takes
// the program's connection and collects the messages that arrive; and a private
// runtime folder per test, since the socket's name is fixed.
#include "OvUpdaterFrame.h"
#include "OvUpdaterSocket.h"
#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <sys/stat.h>

namespace ovtest {

class PrivateRuntimeDir {
public:
    void enter(const QString &dir)
    {
        m_Saved = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    void leave() { qputenv("XDG_RUNTIME_DIR", m_Saved); }

private:
    QByteArray m_Saved;
};

// The updater's side of the link: takes one connection, collects what arrives.
class FakeUpdater {
public:
    bool listen()
    {
        QLocalServer::removeServer(OvUpdaterSocket::Path());
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            QLocalSocket *socket = server.nextPendingConnection();
            peer = socket;  // the program connects anew after it dropped the link
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
                buffer += socket->readAll();
                const auto decoded = OvUpdaterFrame::Decode(buffer);
                buffer.remove(0, decoded.consumed);
                received += decoded.messages;
            });
        });
        return server.listen(OvUpdaterSocket::Path());
    }
    bool send(const QByteArray &bytes)
    {
        if (!ovtest::WaitUntil([this] { return peer != nullptr; }, 5000))
            return false;
        peer->write(bytes);
        return peer->flush();
    }
    bool waitFor(const QStringList &expected) { return ovtest::WaitUntil([&] { return received == expected; }, 5000); }

    QLocalServer server;
    QLocalSocket *peer = nullptr;
    QByteArray buffer;
    QStringList received;
};

} // namespace ovtest
