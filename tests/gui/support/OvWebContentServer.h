#pragma once
// A local operator content server for tests and benchmarks: Python's http.server over
// TLS on 127.0.0.1 (tests/gui/form/web_content_server.py) with a certificate made for
// it by openssl, in a folder of the caller's. Pages are files put under its root;
// every request path is recorded. Set PEM_WEB_CONTENT_SERVER to the script.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ovtest {

class WebContentServer {
public:
    // Makes the certificate (CN and address 127.0.0.1) and starts the server.
    explicit WebContentServer(const QString &folder) : m_Folder(folder)
    {
        QDir().mkpath(root());
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile(), QStringLiteral("-out"), caFile(),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        m_Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_Server.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(PEM_WEB_CONTENT_SERVER), root(), caFile(), keyFile(), logFile()});
        if (!m_Server.waitForStarted(10000))
            return;
        while (!m_Server.canReadLine() && m_Server.waitForReadyRead(10000)) {
        }
        m_Port = m_Server.readLine().trimmed().toInt();
    }
    ~WebContentServer()
    {
        if (m_Server.state() != QProcess::NotRunning) {
            m_Server.kill();
            m_Server.waitForFinished(5000);
        }
    }
    WebContentServer(const WebContentServer &) = delete;
    WebContentServer &operator=(const WebContentServer &) = delete;

    bool ok() const { return m_Port > 0; }
    int port() const { return m_Port; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_Port); }
    QString url(const QString &path) const { return QStringLiteral("https://") + host() + path; }
    QString caFile() const { return m_Folder + QStringLiteral("/cert.pem"); }

    // Puts a file under the server's root ("Custom-HTML Pages/HTML pages/a.png").
    void put(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = root() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    // The request paths so far, as sent.
    QStringList requests() const
    {
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearRequests() const { QFile::remove(logFile()); }

private:
    QString root() const { return m_Folder + QStringLiteral("/docroot"); }
    QString keyFile() const { return m_Folder + QStringLiteral("/key.pem"); }
    QString logFile() const { return m_Folder + QStringLiteral("/requests.log"); }

    QString m_Folder;
    QProcess m_Server;
    int m_Port = 0;
};

} // namespace ovtest
