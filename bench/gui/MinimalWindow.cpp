// The reference of the start-up benchmark: a Qt program that shows one window and
// answers the same test hook as pemdash ("windows", "quit") on the socket named by
// PEMDASH_TEST_HOOK, so both are timed the same way. With PEMBENCH_TRAY set it also
// shows a tray icon, and "hide" hides the window to it (the idle benchmark's reference).
// "firstpaint" answers when the window first painted (milliseconds since the epoch).
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {

qint64 g_FirstPaintMs = 0;

class FirstPaintNote : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && g_FirstPaintMs == 0)
            g_FirstPaintMs = QDateTime::currentMSecsSinceEpoch();
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("MinimalWindow"));
    window.resize(640, 420);
    FirstPaintNote paintNote;
    window.installEventFilter(&paintNote);
    QSystemTrayIcon tray;
    if (qEnvironmentVariableIsSet("PEMBENCH_TRAY")) {
        QPixmap icon(22, 22);
        icon.fill(Qt::darkCyan);
        tray.setIcon(QIcon(icon));
        tray.setToolTip(QStringLiteral("Minimal"));
        tray.show();
    }
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, [socket, &window] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                if (line == "windows") {
                    socket->write("ok " + (window.isVisible() ? window.objectName().toUtf8() : QByteArray()) + "\n");
                } else if (line == "firstpaint") {
                    socket->write(g_FirstPaintMs ? "ok " + QByteArray::number(g_FirstPaintMs) + " MinimalWindow\n"
                                                 : QByteArray("ok\n"));
                } else if (line == "hide") {
                    window.hide();
                    socket->write("ok\n");
                } else if (line == "quit") {
                    socket->write("ok\n");
                    socket->flush();
                    QCoreApplication::quit();
                } else {
                    socket->write("err unknown\n");
                }
            }
        });
    });
    server.listen(qEnvironmentVariable("PEMDASH_TEST_HOOK"));
    window.show();
    return app.exec();
}
