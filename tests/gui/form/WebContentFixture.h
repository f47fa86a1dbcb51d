/*
 * Test fixture that gives each test a program folder, a local https server and a configuration
 * file whose page URLs point at that server. SetUp builds these in order, because the
 * configuration takes its URLs, host and certificate file from the running server. A test then
 * puts pages on the server, may call configure again with changed keys, and drives an updater with
 * run, which blocks until the download has ended. What arrived can be listed per temporary folder.
 */
#pragma once
// A program folder with the offline web-content folders and a configuration that points
// the updater at a local https server trusted through its own certificate.
#include "OvCoreTestSupport.h"
#include "OvLocalHtmlUpdate.h"
#include "OvWebContentServer.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace webtest {

// Percent-encoded form of kHomeFolder: requests are compared with this one, while files are put on
// the server under the decoded one.
const QString kHomePath = QStringLiteral("/Custom-HTML%20Pages/HTML%20pages/");
const QString kHomeFolder = QStringLiteral("Custom-HTML Pages/HTML pages/");

inline QByteArray bytes(const char *text)
{
    return QByteArray(text);
}

class WebContentTestBase : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        server = std::make_unique<ovtest::WebContentServer>(path(QStringLiteral("server")));
        ASSERT_TRUE(server->ok()) << "the local https server did not start";
        // These names must match the folder keys in configure: OfflinePath, then tmp with main,
        // side and mini, then res and css.
        for (const char *folder : {"Offline/tmp/main", "Offline/tmp/side", "Offline/tmp/mini", "Offline/res", "Offline/css"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        configure({});
    }

    // The test configuration with some keys replaced.
    void configure(const QMap<QString, QString> &changes)
    {
        QMap<QString, QString> keys{
            {QStringLiteral("OfflinePath"), QStringLiteral("Offline")},
            {QStringLiteral("HomeOnlineUrl"), server->url(kHomePath + QStringLiteral("Home%20screen.html"))},
            {QStringLiteral("MainSideAdOnlineUrl"), server->url(QStringLiteral("/side/getHtmlAd"))},
            {QStringLiteral("MiniMainOnlineUrl"), server->url(QStringLiteral("/mini/getHtmlAd"))},
            {QStringLiteral("HomeOfflineHtml"), QStringLiteral("home.html")},
            {QStringLiteral("SideAdOfflineHtml"), QStringLiteral("side.html")},
            {QStringLiteral("MiniMainOfflineHtml"), QStringLiteral("mini.html")},
            {QStringLiteral("HomeOfflineHtmlRes"), QStringLiteral("res")},
            {QStringLiteral("HomeOfflineHtmlstylecss"), QStringLiteral("css")},
            {QStringLiteral("tempDownloadFolder"), QStringLiteral("tmp")},
            {QStringLiteral("tempDownloadFolderHome"), QStringLiteral("main")},
            {QStringLiteral("tempDownloadFolderAd"), QStringLiteral("side")},
            {QStringLiteral("tempDownloadFolderMin"), QStringLiteral("mini")},
            {QStringLiteral("setSideAdImageWidth"), QStringLiteral("300")},
            {QStringLiteral("setSideAdImageHeight"), QStringLiteral("250")},
            {QStringLiteral("setMiniMainImageWidth"), QStringLiteral("200")},
            {QStringLiteral("setMiniMainImageHeight"), QStringLiteral("172")},
            {QStringLiteral("WebContentHost"), server->host()},
            {QStringLiteral("WebContentCaFile"), server->caFile()},
        };
        // Starts from the defaults on each call, so changes from an earlier call are lost. A key
        // missing from the defaults, such as NeedUpdateHtml, is added, and an empty value keeps
        // its key in the file with value="".
        for (auto it = changes.begin(); it != changes.end(); ++it)
            keys[it.key()] = it.value();
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OvConfiguration><PublicConfig>\n");
        for (auto it = keys.begin(); it != keys.end(); ++it)
            xml += QStringLiteral("<config id=\"%1\" value=\"%2\"/>\n").arg(it.key(), it.value().toHtmlEscaped());
        xml += QStringLiteral("</PublicConfig></OvConfiguration>\n");
        writeConfig(xml);
        // Must follow the write, so that objects created afterwards don't work with settings
        // loaded from the previous file.
        OvConfigFile::DropSharedStores();
    }

    // Runs one download of the kind to its end; whether it passed its check.
    static bool run(OvLocalHtmlUpdate &updater, OvLocalHtmlUpdate::Kind kind)
    {
        // The spy exists before the run starts, so even an end signalled from inside the update
        // call is counted.
        QSignalSpy ended(&updater, &OvLocalHtmlUpdate::runEnded);
        switch (kind) {
        case OvLocalHtmlUpdate::KindHome: updater.updateMainHtml(); break;
        case OvLocalHtmlUpdate::KindSide: updater.updateSideHtml(); break;
        default: updater.updateMiniHtml(); break;
        }
        QElapsedTimer timer;
        timer.start();
        // qWait keeps the event loop turning while the run works. After 20 seconds without an end,
        // the expectation below fails and the result is false.
        while (ended.isEmpty() && timer.elapsed() < 20000)
            QTest::qWait(5);
        EXPECT_EQ(ended.size(), 1);
        return !ended.isEmpty() && ended.first().first().toBool();
    }

    QStringList downloaded(const char *kind) const
    {
        return QDir(path(QStringLiteral("Offline/tmp/") + QLatin1String(kind))).entryList(QDir::Files, QDir::Name);
    }

    void putHome(const QStringList &lines) const
    {
        server->put(kHomeFolder + QStringLiteral("Home screen.html"), lines.join(QLatin1Char('\n')).toUtf8());
    }
    // The kind is also the server folder, so "side" and "mini" match the /side/getHtmlAd and
    // /mini/getHtmlAd URLs in the configuration.
    void putSide(const char *kind, const QString &imageUrl) const
    {
        server->put(QLatin1String(kind) + QStringLiteral("/getHtmlAd"),
                    QStringLiteral("<a href=\"https://ads.example/go\"><img src=\"%1\"/></a>\n").arg(imageUrl).toUtf8());
    }

    std::unique_ptr<ovtest::WebContentServer> server;
};

} // namespace webtest
