/*
 * Runs the downloader against a small local HTTP server and checks the files it leaves behind. The
 * fixture fills a table of paths and answers; its download helper starts a transfer and spins an
 * event loop, in which the server answers too, until a finished or failed signal arrives. Tests
 * then look at the folder, the paths the server saw and the final address.
 */
#include "KitFixture.h"

#include "OvHttpDownLoad.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using kittest::KitTest;

struct Answer {
    QByteArray status;
    QByteArray body;
    QByteArray location;
    // Without a length the client learns the end of the body from the closed connection.
    bool withLength = true;
};

Answer ok(const QByteArray &body, bool withLength = true) { return {"200 OK", body, {}, withLength}; }
Answer redirect(const QByteArray &location) { return {"302 Found", "moved", location, true}; }

// A small HTTP/1.1 server on 127.0.0.1 answering fixed paths, one request per connection.
class TestHttpServer : public QObject {
public:
    TestHttpServer()
    {
        // Port 0 lets the system pick a free port, which url reads back.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                serve(socket);
        });
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    QMap<QByteArray, Answer> answers;
    QList<QByteArray> requested;

private:
    void serve(QTcpSocket *socket)
    {
        // Keeps the socket alive until this object goes, so a pointer used as a key in pending
        // cannot come back for another connection.
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray &buffer = pending[socket];
            buffer += socket->readAll();
            // A request can arrive in pieces; nothing is answered until the empty line that ends
            // its header is there.
            if (!buffer.contains("\r\n\r\n"))
                return;
            // The second word of "GET /r1 HTTP/1.1" is "/r1". It is looked up as sent, so the
            // table keeps percent escapes undecoded.
            const QByteArray path = buffer.split(' ').value(1);
            requested << path;
            const Answer answer = answers.value(path, Answer{"404 Not Found", "no such page", {}, true});
            QByteArray reply = "HTTP/1.1 " + answer.status + "\r\nConnection: close\r\n";
            if (!answer.location.isEmpty())
                reply += "Location: " + answer.location + "\r\n";
            if (answer.withLength)
                reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            reply += "\r\n" + answer.body;
            socket->write(reply);
            // Qt closes the connection only after the reply has been written out.
            socket->disconnectFromHost();
        });
    }

    QTcpServer server;
    QMap<QTcpSocket *, QByteArray> pending;
};

class HttpDownloadTest : public KitTest {
protected:
    HttpDownloadTest()
    {
        http.answers["/files/update.bin"] = ok(QByteArray(100000, 'u'));
        http.answers["/r1"] = redirect("/r2");
        http.answers["/r2"] = redirect("/files/final.txt");
        http.answers["/files/final.txt"] = ok("final body");
        http.answers["/stream.txt"] = ok("streamed without a length", false);
        http.answers["/dir/"] = ok("<html/>");
        http.answers["/loop"] = redirect("/loop");
        http.answers["/tofile"] = redirect("file:///etc/hostname");
        http.answers["/a/..%2F..%2Fescape.txt"] = ok("kept inside");
        downloader.setDownLoadDir(folder);
    }

    // Runs the event loop until the downloader reports its end; true for finished.
    bool download(const QString &address)
    {
        // Set up before the download starts, so a signal sent from within downloadFile is counted
        // as well.
        QSignalSpy finished(&downloader, &OvHttpDownLoad::downLoadFileFinished);
        QSignalSpy failed(&downloader, &OvHttpDownLoad::downLoadFileFailed);
        QEventLoop loop;
        QObject::connect(&downloader, &OvHttpDownLoad::downLoadFileFinished, &loop, &QEventLoop::quit);
        QObject::connect(&downloader, &OvHttpDownLoad::downLoadFileFailed, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // only a guard against a hang
        downloader.downloadFile(address.startsWith('/') ? http.url(address) : address);
        loop.exec();
        // Fails on a timeout, where the sum is 0, and when more than one end was reported.
        EXPECT_EQ(finished.size() + failed.size(), 1) << address.toStdString();
        return finished.size() == 1;
    }
    QByteArray saved(const QString &name) const
    {
        QFile file(folder + "/" + name);
        // The marker text keeps a missing file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Hidden files are listed too, so that a leftover temporary file does not go unnoticed.
    QStringList folderEntries() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    TestHttpServer http;
    QString folder = path("download");
    // Declared last and so destroyed first, while the server still exists.
    OvHttpDownLoad downloader;
};

TEST_F(HttpDownloadTest, DefaultFolderIsTheDownloadFolder)
{
    EXPECT_EQ(OvHttpDownLoad().downLoadDir(), path("download"));
}

TEST_F(HttpDownloadTest, SavesTheBodyUnderTheAddressFileName)
{
    ASSERT_TRUE(download("/files/update.bin"));
    EXPECT_EQ(saved("update.bin"), QByteArray(100000, 'u'));
    EXPECT_EQ(folderEntries(), QStringList{"update.bin"});  // no temporary file left

    ASSERT_TRUE(download("/dir/"));
    // An address that ends in a slash has no file name, so index.html is used.
    EXPECT_EQ(saved("index.html"), "<html/>");
}

TEST_F(HttpDownloadTest, FollowsARedirectChainAndKeepsOnlyTheFinalBody)
{
    ASSERT_TRUE(download("/r1"));
    // The name comes from the address asked for, not from the last one in the chain, and the
    // "moved" bodies of the redirects are not saved.
    EXPECT_EQ(saved("r1"), "final body");
    EXPECT_EQ(http.requested, (QList<QByteArray>{"/r1", "/r2", "/files/final.txt"}));
    EXPECT_EQ(downloader.currentUrl(), QUrl(http.url("/files/final.txt")));
}

TEST_F(HttpDownloadTest, ABodyWithoutLengthStillFinishes)
{
    ASSERT_TRUE(download("/stream.txt"));
    EXPECT_EQ(saved("stream.txt"), "streamed without a length");
}

TEST_F(HttpDownloadTest, FailuresLeaveNoFileAndKeepAnEarlierOne)
{
    QDir().mkpath(folder);
    QFile old(folder + "/missing.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier copy");
    old.close();

    EXPECT_FALSE(download("/missing.txt"));  // 404
    // The 404 answer has a body of its own, which must not replace the earlier file.
    EXPECT_EQ(saved("missing.txt"), "earlier copy");

    EXPECT_FALSE(download("/loop"));    // redirections are capped
    EXPECT_FALSE(download("/tofile"));  // only http and https targets
    EXPECT_FALSE(download("file:///etc/hostname"));
    EXPECT_FALSE(download("not a url"));
    EXPECT_EQ(folderEntries(), QStringList{"missing.txt"});
}

TEST_F(HttpDownloadTest, FileNameNeverLeavesTheFolder)
{
    ASSERT_TRUE(download("/a/..%2F..%2Fescape.txt"));
    // Decoded, the last part reads ../../escape.txt, and only what follows its last slash becomes
    // the file name.
    EXPECT_EQ(saved("escape.txt"), "kept inside");
    EXPECT_FALSE(QFile::exists(path("escape.txt")));
}

TEST_F(HttpDownloadTest, ANewDownloadReplacesOneUnderWay)
{
    downloader.downloadFile(http.url("/files/update.bin"));
    // The first transfer is replaced before this test has run an event loop for it. It has to end
    // silently: a failure reported for it during this call would raise the count in download to 2.
    ASSERT_TRUE(download("/files/final.txt"));
    EXPECT_EQ(folderEntries(), QStringList{"final.txt"});
}

TEST_F(HttpDownloadTest, TooLargeABodyFails)
{
    // The limit of 1000 bytes is far below the body's 100000; the part already received must not
    // stay in the folder either.
    downloader.setMaxBytes(1000);
    EXPECT_FALSE(download("/files/update.bin"));
    EXPECT_TRUE(folderEntries().isEmpty());
}

} // namespace
