/*
 * Plays the updater's side of a local-socket link, driven by Qt signals. Bytes from the program
 * gather in m_Received, are decoded into messages and reach handle; a check request starts an HTTP
 * query whose reply comes back to takeAnswer, which records the result through OvFunctionConfig
 * before it sends the outcome. Commands on standard input use the same send path, and m_Program is
 * the current connection or null. Nothing arrives from the program until listen has succeeded, and
 * an event loop must run for the signals to be delivered.
 */
#include "UpdaterStandin.h"

#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvPeerCheck.h"
#include "OvUpdaterFrame.h"
#include "OvUpdaterSocket.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QNetworkReply>
#include <QSettings>
#include <QSocketNotifier>
#include <QUrlQuery>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kUpdateInfo = QStringLiteral("UpdateInfo.xml");
const QString kClientInfo = QStringLiteral("ClientInfo");
const QString kUpdatingInfo = QStringLiteral("UpdatingInfo");
// An answer longer than this is no version text.
constexpr qint64 kMaxAnswerBytes = 4096;

} // namespace

UpdaterStandin::UpdaterStandin(Options options, QObject *parent) : QObject(parent), m_Options(std::move(options))
{
    connect(&m_Server, &QLocalServer::newConnection, this, &UpdaterStandin::takeConnection);
    // Watching the descriptor lets commands arrive through the event loop, between socket and HTTP
    // events, without a reading thread.
    m_Input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_Input, &QSocketNotifier::activated, this, &UpdaterStandin::readCommand);
}

void UpdaterStandin::say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    // Standard output is block-buffered when it goes to a pipe; without the flush a reader would
    // see the lines late.
    std::fflush(stdout);
}

bool UpdaterStandin::listen()
{
    const QString path = OvUpdaterSocket::Path();
    if (path.isEmpty()) {
        say(QStringLiteral("refused no private runtime folder"));
        return false;
    }
    // A socket file left by a run that ended abruptly would make listen fail with the address in
    // use.
    QLocalServer::removeServer(path);
    // The access option only takes effect when it is set before listen.
    m_Server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Server.listen(path)) {
        say(QStringLiteral("refused ") + m_Server.errorString());
        return false;
    }
    say(QStringLiteral("listening ") + path);
    return true;
}

void UpdaterStandin::takeConnection()
{
    // Several connections may be pending at once, so the queue is emptied. The last accepted one
    // ends up as m_Program.
    while (QLocalSocket *socket = m_Server.nextPendingConnection()) {
        if (!OvPeerCheck::IsSameUser(int(socket->socketDescriptor()))) {
            say(QStringLiteral("refused a peer of another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_Program)
            m_Program->deleteLater();  // the program connects anew after it lost the link
        m_Program = socket;
        // Half a frame from the previous connection must not be put in front of the new one's
        // bytes.
        m_Received.clear();
        connect(socket, &QLocalSocket::readyRead, this, &UpdaterStandin::readProgram);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        say(QStringLiteral("connected"));
    }
}

void UpdaterStandin::readProgram()
{
    if (!m_Program)
        return;
    m_Received.append(m_Program->readAll());
    const OvUpdaterFrame::Decoded decoded = OvUpdaterFrame::Decode(m_Received);
    // Only the decoded bytes go; the start of an unfinished frame stays until more data arrives.
    m_Received.remove(0, decoded.consumed);
    if (decoded.bad) {
        say(QStringLiteral("refused a malformed frame"));
        // The connection is dropped, but messages decoded ahead of the bad frame are still handled
        // below. Answers to them end in "not sent", as the socket is no longer connected.
        m_Program->abort();
        m_Received.clear();
    }
    for (const QString &message : decoded.messages)
        handle(message);
}

void UpdaterStandin::handle(const QString &message)
{
    say(QStringLiteral("received ") + message);
    // "1" is an automatic check and "2" is not; the difference reaches the server as the query
    // item auto. Other messages, apart from "close", are only printed.
    if (message == QLatin1String("1") || message == QLatin1String("2"))
        checkForUpdate(message == QLatin1String("1"));
    else if (message == QLatin1String("close"))
        QCoreApplication::exit(0);
}

void UpdaterStandin::checkForUpdate(bool automatic)
{
    // The facts the program wrote, read under the file's lock as the program writes them.
    OvFunctionConfig info(kUpdateInfo, false);
    const QString iniPath = OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/UpdateCfg.ini");
    QString server = m_Options.serverUrl;
    if (QFileInfo::exists(iniPath)) {
        const QString configured = QSettings(iniPath, QSettings::IniFormat).value(QStringLiteral("Service/ServiceURL")).toString();
        // A non-empty address in the ini file wins over the one from the options; an empty entry
        // leaves the option in force.
        if (!configured.isEmpty())
            server = configured;
    }
    QUrl url(server + QStringLiteral("/newest"));
    // With no server set at all the URL is just "/newest", which has no scheme and so ends here
    // too.
    if (!url.isValid() || url.scheme() != QLatin1String("http")) {
        say(QStringLiteral("check failed no http update server"));
        send(QStringLiteral("checkfailed"));
        return;
    }
    QUrlQuery query;
    for (const char *key : {"device", "firmwareversion", "operatingsystem", "OSCalSize", "Architecture", "LinInISOVersion",
                            "clientgroup", "language"})
        query.addQueryItem(QString::fromLatin1(key), info.ReadConfigItem(kClientInfo, QString::fromLatin1(key), {}));
    query.addQueryItem(QStringLiteral("auto"), automatic ? QStringLiteral("1") : QStringLiteral("0"));
    url.setQuery(query);
    // The query is left out of the printed line, which keeps the client facts off standard output.
    say(QStringLiteral("checked ") + url.toString(QUrl::RemoveQuery));
    QNetworkRequest request(url);
    // After ten seconds without progress the request is aborted; it still emits finished, so
    // takeAnswer reports the failure.
    request.setTransferTimeout(10000);
    QNetworkReply *reply = m_Http.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { takeAnswer(reply); });
}

void UpdaterStandin::takeAnswer(QNetworkReply *reply)
{
    // The reply is still emitting its signal, so it may not be deleted directly. Scheduling this
    // first covers every return below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        say(QStringLiteral("check failed ") + reply->errorString());
        send(QStringLiteral("checkfailed"));
        return;
    }
    // An answer of "2.1\r\nnotes" gives "2.1": the first line is cut at the newline and trimming
    // removes the carriage return.
    const QString newest = QString::fromUtf8(reply->read(kMaxAnswerBytes)).section(QLatin1Char('\n'), 0, 0).trimmed();
    OvFunctionConfig info(kUpdateInfo, false);
    const QString installed = info.ReadConfigItem(kClientInfo, QStringLiteral("LinInISOVersion"), {});
    // Versions are compared for equality, not order, so an older version on the server also counts
    // as new. An empty answer counts as up to date.
    if (newest.isEmpty() || newest == installed) {
        info.WriteConfigItem(kUpdatingInfo, QStringLiteral("updateReslut"), QStringLiteral("0"));
        say(QStringLiteral("uptodate"));
        send(QStringLiteral("uptodate"));
        return;
    }
    // Both entries are written before "found" is sent, so the program can read them as soon as it
    // gets the message.
    info.WriteConfigItem(kUpdatingInfo, QStringLiteral("NewVersion"), newest);
    info.WriteConfigItem(kUpdatingInfo, QStringLiteral("updateReslut"), QStringLiteral("1"));
    say(QStringLiteral("newer ") + newest);
    send(QStringLiteral("found"));
    if (m_Options.answer != QLatin1String("none"))
        send(m_Options.answer);
}

void UpdaterStandin::send(const QString &message)
{
    // The link may be gone by the time an HTTP reply or a typed command leads here; the message is
    // then reported and dropped, not queued.
    if (!m_Program || m_Program->state() != QLocalSocket::ConnectedState) {
        say(QStringLiteral("not sent ") + message);
        return;
    }
    m_Program->write(OvUpdaterFrame::Encode(message));
    m_Program->flush();
    say(QStringLiteral("sent ") + message);
}

void UpdaterStandin::readCommand()
{
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // At end of input the descriptor stays readable, so an enabled notifier would fire again
        // and again.
        m_Input->setEnabled(false);  // no more commands; keep serving
        return;
    }
    m_InputLine.append(buffer, n);
    qsizetype end;
    // One read may bring several lines or part of one; the unfinished rest waits in m_InputLine.
    while ((end = m_InputLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_InputLine.left(end)).trimmed();
        m_InputLine.remove(0, end + 1);
        if (line == QLatin1String("quit"))
            QCoreApplication::exit(0);
        else if (line.startsWith(QLatin1String("send ")))
            send(line.mid(5));
    }
    // Only text without a newline is left here, so this bounds what an endless line can take up.
    if (m_InputLine.size() > 4096)
        m_InputLine.clear();
}
