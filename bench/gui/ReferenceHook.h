// The test hook of the start-up benchmark's reference programs: the same commands as
// pemdash's hook ("windows", "firstpaint", "hide", "quit") on the socket named by
// PEMDASH_TEST_HOOK, so a reference and the program are timed the same way.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace benchref {

// Notes when the watched window first painted (milliseconds since the epoch).
class FirstPaintNote : public QObject {
public:
    qint64 paintedMs = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedMs == 0)
            paintedMs = QDateTime::currentMSecsSinceEpoch();
        return false;
    }
};

// Answers the hook for one window until the program ends.
class Hook {
public:
    explicit Hook(QWidget &window) : m_Window(window)
    {
        window.installEventFilter(&m_Paint);
        m_Server.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&m_Server, &QLocalServer::newConnection, [this] {
            QLocalSocket *socket = m_Server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { answer(*socket); });
        });
        m_Server.listen(qEnvironmentVariable("PEMDASH_TEST_HOOK"));
    }

private:
    void answer(QLocalSocket &socket)
    {
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine().trimmed();
            const QByteArray name = m_Window.objectName().toUtf8();
            if (line == "windows") {
                socket.write("ok " + (m_Window.isVisible() ? name : QByteArray()) + "\n");
            } else if (line == "firstpaint") {
                socket.write(m_Paint.paintedMs ? "ok " + QByteArray::number(m_Paint.paintedMs) + " " + name + "\n"
                                               : QByteArray("ok\n"));
            } else if (line == "hide") {
                m_Window.hide();
                socket.write("ok\n");
            } else if (line == "quit") {
                socket.write("ok\n");
                socket.flush();
                QCoreApplication::quit();
            } else {
                socket.write("err unknown\n");
            }
        }
    }

    QWidget &m_Window;
    FirstPaintNote m_Paint;
    QLocalServer m_Server;
};

} // namespace benchref
