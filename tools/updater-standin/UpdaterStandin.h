#pragma once
// The stand-in updater: one program connection at a time on the updater link, in
// this user's private runtime folder, from a peer of this user only.
//
// On "1" or "2" (check for an update) it reads the client facts the program wrote
// into "UpdateInfo.xml", the server address of "UpdateCfg.ini" (or the one given),
// asks "<server>/newest" with the facts as query items, and takes the answer's first
// line as the newest version. A version other than the installed one ("LinInISOVersion")
// is "installed": UpdatingInfo/updateReslut "1" and NewVersion are marked in
// "UpdateInfo.xml" and the configured answer goes to the program ("close" by default).
// The same version marks updateReslut "0". The program is told the outcome of every
// check: "uptodate", "found" (before the configured answer) or "checkfailed". "close"
// from the program ends the updater.
//
// Every step is printed as one line on standard output ("listening <path>",
// "connected", "received <message>", "checked <url>", "newer <version>", "uptodate",
// "sent <message>", "check failed <why>", "refused <why>"); a line "send <message>"
// on standard input sends that message, "quit" ends it.
#include <QByteArray>
#include <QLocalServer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalSocket;
class QSocketNotifier;

class UpdaterStandin : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString serverUrl;          // used when "UpdateCfg.ini" names none
        QString answer = QStringLiteral("close");  // sent when a newer version was installed; "none": nothing
    };

    explicit UpdaterStandin(Options options, QObject *parent = nullptr);
    bool listen();

private:
    void takeConnection();
    void readProgram();
    void handle(const QString &message);
    void checkForUpdate(bool automatic);
    void takeAnswer(QNetworkReply *reply);
    void send(const QString &message);
    void readCommand();
    static void say(const QString &line);

    Options m_Options;
    QLocalServer m_Server;
    QPointer<QLocalSocket> m_Program;
    QByteArray m_Received;
    QNetworkAccessManager m_Http;
    QSocketNotifier *m_Input = nullptr;
    QByteArray m_InputLine;
};
