// Download runs of the operator web content against a local https server, and the
// install of their folders over the offline pages.
#include "WebContentFixture.h"

#include <QXmlStreamReader>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace webtest;

namespace {
// Adds nothing to the shared fixture; it gives the download tests a suite name of their own.
class WebContentTest : public WebContentTestBase {};

// The page must come first because it names everything else. Images follow in page order, and the
// style sheet is fetched last although its link stands at the top of the page.
TEST_F(WebContentTest, HomeRunFetchesPageImagesAndFirstStyleSheetInOrder)
{
    // Two references are there to be passed over: css/other.css, because one style sheet is taken
    // per page, and images/second.png, because one image is taken per line. Neither is put on the
    // server, and neither may show up in the requests.
    putHome({QStringLiteral("<link href=\"css/main.css\" rel=\"stylesheet\">"),
             QStringLiteral("<link href=\"css/other.css\" rel=\"stylesheet\">"),
             QStringLiteral("<img src=\"images/banner.png\"><img src=\"images/second.png\">"),
             QStringLiteral("<img src=\"/img/a.png\">")});
    // Server files are stored under decoded folder names, whereas the request list below holds the
    // escaped paths that went over the wire.
    server->put(kHomeFolder + QStringLiteral("banner.png"), bytes("banner"));
    server->put(kHomeFolder + QStringLiteral("img/a.png"), bytes("a"));
    server->put(kHomeFolder + QStringLiteral("main.css"), bytes("body{}"));

    OvLocalHtmlUpdate updater;
    // The spy records only what is emitted after it is attached, so it has to exist before the run
    // starts.
    QSignalSpy finished(&updater, &OvLocalHtmlUpdate::updateAllHtmlFinished);
    EXPECT_TRUE(run(updater, OvLocalHtmlUpdate::KindHome));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(server->requests(),
              (QStringList{kHomePath + QStringLiteral("Home%20screen.html"), kHomePath + QStringLiteral("banner.png"),
                           kHomePath + QStringLiteral("img/a.png"), kHomePath + QStringLiteral("main.css")}));
    // The listing is sorted by name with capitals first, so it does not show the fetch order. It
    // does show that img/a.png is stored flat as a.png, next to the page.
    EXPECT_EQ(downloaded("main"),
              (QStringList{QStringLiteral("Home screen.html"), QStringLiteral("a.png"), QStringLiteral("banner.png"),
                           QStringLiteral("main.css")}));
}

// A run can fetch all it wants and still fail, because the files are checked against the page's
// own references at the end. Each row therefore fixes three things: the missing signal, the
// requests made and the files left behind.
TEST_F(WebContentTest, HomeRunsThatEndWithoutTheirSignal)
{
    struct Case {
        const char *what;
        QString pageUrl;             // empty: the configured "Home screen.html"
        QStringList page;            // the page's lines
        QStringList present;         // files under the home resources folder
        QStringList wantRequests;    // request paths after the page's
        QStringList wantFiles;       // the home download folder afterwards
    };
    const QString css = QStringLiteral("<link href=\"main.css\" rel=\"stylesheet\">");
    const QString big(QStringLiteral("big.png"));
    QStringList manyImages;
    // The loop includes its upper limit, so it makes kMaxReferences + 1 images, one over what a
    // page may name. Each is a separate list entry and so a separate line, since a second image on
    // a line would not count.
    for (int i = 0; i <= OvLocalHtmlUpdate::kMaxReferences; ++i)
        manyImages << QStringLiteral("<img src=\"i%1.png\">").arg(i);
    // Some rows fail on a name, not on a transfer. For "a%20b.png" the file on disk is "a b.png",
    // while the check looks for the escaped spelling. With rel before href the run asks for a file
    // called "stylesheet", which the server does not have. The page over its limit asks for
    // 1048577 bytes, one more than 1 MiB, and leaves no file at all.
    const std::vector<Case> cases{
        {"a page URL ending in / is stored as index.html and fails its check", server->url(kHomePath),
         {QStringLiteral("<img src=\"a.png\">"), css}, {QStringLiteral("a.png"), QStringLiteral("main.css")},
         {kHomePath + QStringLiteral("a.png"), kHomePath + QStringLiteral("main.css")},
         {QStringLiteral("a.png"), QStringLiteral("index.html"), QStringLiteral("main.css")}},
        {"a percent-escaped image is stored decoded and checked escaped", {},
         {QStringLiteral("<img src=\"a%20b.png\">"), css}, {QStringLiteral("a b.png"), QStringLiteral("main.css")},
         {kHomePath + QStringLiteral("a%20b.png"), kHomePath + QStringLiteral("main.css")},
         {QStringLiteral("Home screen.html"), QStringLiteral("a b.png"), QStringLiteral("main.css")}},
        {"rel before href names the style sheet \"stylesheet\"", {},
         {QStringLiteral("<img src=\"a.png\">"), QStringLiteral("<link rel=\"stylesheet\" href=\"main.css\">")},
         {QStringLiteral("a.png"), QStringLiteral("main.css")},
         {kHomePath + QStringLiteral("a.png"), kHomePath + QStringLiteral("stylesheet")},
         {QStringLiteral("Home screen.html"), QStringLiteral("a.png")}},
        {"a missing image is dropped and the rest still fetched", {},
         {QStringLiteral("<img src=\"gone.png\">"), QStringLiteral("<img src=\"b.png\">"), css},
         {QStringLiteral("b.png"), QStringLiteral("main.css")},
         {kHomePath + QStringLiteral("gone.png"), kHomePath + QStringLiteral("b.png"), kHomePath + QStringLiteral("main.css")},
         {QStringLiteral("Home screen.html"), QStringLiteral("b.png"), QStringLiteral("main.css")}},
        {"an image over 2 MiB ends the run and goes", {},
         {QStringLiteral("<img src=\"big.png\">"), QStringLiteral("<img src=\"b.png\">"), css},
         {big, QStringLiteral("b.png"), QStringLiteral("main.css")},
         {kHomePath + big},
         {QStringLiteral("Home screen.html")}},
        {"a page naming too many resources fetches none", {}, manyImages, {}, {}, {QStringLiteral("Home screen.html")}},
        {"a page over 1 MiB ends the run", server->url(QStringLiteral("/big/1048577/Home%20screen.html")), {}, {}, {}, {}},
        {"a page without images fetches its style sheet and fails its check", {}, {css}, {QStringLiteral("main.css")},
         {kHomePath + QStringLiteral("main.css")}, {QStringLiteral("Home screen.html"), QStringLiteral("main.css")}},
    };
    for (const Case &c : cases) {
        // Puts the row's description into each failure message, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.what);
        configure(c.pageUrl.isEmpty() ? QMap<QString, QString>{}
                                      : QMap<QString, QString>{{QStringLiteral("HomeOnlineUrl"), c.pageUrl}});
        // A URL ending in a slash names no file, so the page is put on the server as index.html,
        // the same name the download will get. The remaining rows use the usual page name.
        const QString pageFile = c.pageUrl.isEmpty() || !c.pageUrl.endsWith(QLatin1Char('/'))
            ? QStringLiteral("Home screen.html")
            : QStringLiteral("index.html");
        server->put(kHomeFolder + pageFile, c.page.join(QLatin1Char('\n')).toUtf8());
        // The oversized image is 3 << 20 = 3145728 bytes, well past the limit of 2 MiB = 2097152.
        // The row shows that b.png and main.css, both available, are no longer asked for after it.
        for (const QString &name : c.present)
            server->put(kHomeFolder + name, name == big ? QByteArray(3 << 20, 'x') : bytes("data"));
        // Requests of the previous row must go first, because the check below relies on the page
        // being entry 0.
        server->clearRequests();

        // A fresh updater for each row keeps the state of one run from reaching the next.
        OvLocalHtmlUpdate updater;
        QSignalSpy finished(&updater, &OvLocalHtmlUpdate::updateAllHtmlFinished);
        EXPECT_FALSE(run(updater, OvLocalHtmlUpdate::KindHome));
        EXPECT_EQ(finished.size(), 0);
        // Drops the page's own request. When the page was the only one, mid(1) is an empty list,
        // which is what the rows without further requests expect.
        EXPECT_EQ(server->requests().mid(1), c.wantRequests);
        EXPECT_EQ(downloaded("main"), c.wantFiles);
        // Takes the row's files off the server. Otherwise an image left from one row could be
        // served in a later one that needs it to be missing.
        QDir(path(QStringLiteral("server/docroot/Custom-HTML Pages"))).removeRecursively();
    }
}

TEST_F(WebContentTest, AStalePageOfAnEarlierRunIsNeverLeftBeside)
{
    // Both leftovers have names that this run does not write itself, so they can disappear only if
    // the run clears its folder. A stale index.html matters most, since that is a name a
    // downloaded page can have.
    root.write("Offline/tmp/main/index.html", "<p>stale</p>");
    root.write("Offline/tmp/main/old.png", "old");
    putHome({QStringLiteral("<img src=\"a.png\">"), QStringLiteral("<link href=\"main.css\" rel=\"stylesheet\">")});
    server->put(kHomeFolder + QStringLiteral("a.png"), bytes("a"));
    server->put(kHomeFolder + QStringLiteral("main.css"), bytes("b{}"));
    OvLocalHtmlUpdate updater;
    EXPECT_TRUE(run(updater, OvLocalHtmlUpdate::KindHome));
    EXPECT_EQ(downloaded("main"),
              (QStringList{QStringLiteral("Home screen.html"), QStringLiteral("a.png"), QStringLiteral("main.css")}));
}

// Unlike a home run, these runs stop at the first image of the whole page and fetch no style
// sheet. Each kind reports through a signal of its own.
TEST_F(WebContentTest, SideAndMiniRunsFetchTheirPageAndFirstImage)
{
    server->put(QStringLiteral("ads/getAd"), bytes("image"));
    // The second image stands on its own line, so a limit of one per line would still let it
    // through. That /ads/second is not requested shows that the limit here is one per page.
    server->put(QStringLiteral("side/getHtmlAd"),
                QStringLiteral("<a href=\"https://ads.example/go\"><img src=\"%1\"/></a>\n<img src=\"%2\"/>\n")
                    .arg(server->url(QStringLiteral("/ads/getAd")), server->url(QStringLiteral("/ads/second")))
                    .toUtf8());
    putSide("mini", server->url(QStringLiteral("/ads/getAd")));

    OvLocalHtmlUpdate side;
    QSignalSpy sideDone(&side, &OvLocalHtmlUpdate::updateSideImgFinished);
    EXPECT_TRUE(run(side, OvLocalHtmlUpdate::KindSide));
    EXPECT_EQ(sideDone.size(), 1);
    EXPECT_EQ(server->requests(), (QStringList{QStringLiteral("/side/getHtmlAd"), QStringLiteral("/ads/getAd")}));
    // The page is asked for as getHtmlAd but stored with .html added, while the image keeps its
    // name without an extension.
    EXPECT_EQ(downloaded("side"), (QStringList{QStringLiteral("getAd"), QStringLiteral("getHtmlAd.html")}));

    // A redirected page keeps the name of the URL first asked for.
    configure({{QStringLiteral("MiniMainOnlineUrl"), server->url(QStringLiteral("/redirect/5/mini/getHtmlAd"))}});
    // Five redirects are the most that are followed; the redirect test further down covers the
    // sixth.
    OvLocalHtmlUpdate mini;
    QSignalSpy miniDone(&mini, &OvLocalHtmlUpdate::updateMiniImgFinished);
    EXPECT_TRUE(run(mini, OvLocalHtmlUpdate::KindMini));
    EXPECT_EQ(miniDone.size(), 1);
    EXPECT_EQ(downloaded("mini"), (QStringList{QStringLiteral("getAd"), QStringLiteral("getHtmlAd.html")}));
}

TEST_F(WebContentTest, OnlyHttpsImagesTheServerNamesAreRequested)
{
    server->put(QStringLiteral("ads/getAd"), bytes("image"));
    // The first four rows fail on the scheme. The next two are https URLs on the right server
    // whose last segments, ".." and ".hidden", are not plain file names. The last one is relative
    // and is not resolved against the page's address.
    const QStringList refused{
        QStringLiteral("file://") + path(QStringLiteral("Config/OvConfig.xml")),
        QStringLiteral("qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png"),
        QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
        QStringLiteral("http://127.0.0.1:%1/ads/getAd").arg(server->port()),
        server->url(QStringLiteral("/ads/..")),
        server->url(QStringLiteral("/ads/.hidden")),
        QStringLiteral("getAd"),
    };
    for (const QString &image : refused) {
        SCOPED_TRACE(image.toStdString());
        putSide("side", image);
        server->clearRequests();
        OvLocalHtmlUpdate updater;
        EXPECT_FALSE(run(updater, OvLocalHtmlUpdate::KindSide));
        // The server's list cannot show a file:, qrc: or data: address, because such a request
        // would never reach it. The updater's own list can, and it must hold the page alone.
        EXPECT_EQ(updater.requestedUrls().size(), 1);
        EXPECT_EQ(server->requests(), QStringList{QStringLiteral("/side/getHtmlAd")});
        // The page itself was fetched properly and stays in the folder even though the run fails.
        EXPECT_EQ(downloaded("side"), QStringList{QStringLiteral("getHtmlAd.html")});
    }
}

// The number of requests shows where a chain was cut, which the failed result alone would not
// tell.
TEST_F(WebContentTest, RedirectsAreBoundedAndStayOnHttps)
{
    putSide("side", server->url(QStringLiteral("/ads/getAd")));
    struct Case {
        const char *what;
        QString pageUrl;
        int requests;
    };
    // The first request plus five followed redirects make 6; the answer to the sixth request is
    // one more redirect, and that is not followed. For the http target the count stays at 1, the
    // request that was answered with the redirect.
    const std::vector<Case> cases{
        {"a loop stops after five redirects", server->url(QStringLiteral("/loop")), 6},
        {"six redirects in a row are too many", server->url(QStringLiteral("/redirect/6/side/getHtmlAd")), 6},
        {"a redirect to http is not followed", server->url(QStringLiteral("/to-http/side/getHtmlAd")), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        configure({{QStringLiteral("MainSideAdOnlineUrl"), c.pageUrl}});
        server->clearRequests();
        OvLocalHtmlUpdate updater;
        EXPECT_FALSE(run(updater, OvLocalHtmlUpdate::KindSide));
        EXPECT_EQ(server->requests().size(), c.requests);
        // No page may be stored when the chain is cut, not even the body of a redirect answer.
        EXPECT_TRUE(downloaded("side").isEmpty());
    }
}

TEST_F(WebContentTest, AnUntrustedCertificateFetchesNothing)
{
    putSide("side", server->url(QStringLiteral("/ads/getAd")));
    // The system's authorities do not know the test's certificate; an unreadable CA
    // file trusts nothing.
    for (const QString &ca : {QString(), path(QStringLiteral("no-such-ca.pem"))}) {
        configure({{QStringLiteral("WebContentCaFile"), ca}});
        OvLocalHtmlUpdate updater;
        EXPECT_FALSE(run(updater, OvLocalHtmlUpdate::KindSide));
        // The TLS handshake fails before any HTTP request is sent, so the server has nothing to
        // record.
        EXPECT_TRUE(server->requests().isEmpty());
        EXPECT_TRUE(downloaded("side").isEmpty());
    }
}

// ---- install ----

namespace {

// Starts from finished download folders, so the install can be tested without a server. Pages,
// images and style sheets of all three kinds end up in one offline folder.
class WebContentInstallTest : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The two advertisement sizes differ on purpose. Both images are downloaded as getAd and
        // installed into the same res folder, where only the names 300x250 and 200x172 keep them
        // apart.
        writeConfig(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OvConfiguration><PublicConfig>"
            "<config id=\"OfflinePath\" value=\"Offline\"/><config id=\"HomeOfflineHtml\" value=\"home.html\"/>"
            "<config id=\"SideAdOfflineHtml\" value=\"side.html\"/><config id=\"MiniMainOfflineHtml\" value=\"mini.html\"/>"
            "<config id=\"HomeOfflineHtmlRes\" value=\"res\"/><config id=\"HomeOfflineHtmlstylecss\" value=\"css\"/>"
            "<config id=\"tempDownloadFolder\" value=\"tmp\"/><config id=\"tempDownloadFolderHome\" value=\"main\"/>"
            "<config id=\"tempDownloadFolderAd\" value=\"side\"/><config id=\"tempDownloadFolderMin\" value=\"mini\"/>"
            "<config id=\"setSideAdImageWidth\" value=\"300\"/><config id=\"setSideAdImageHeight\" value=\"250\"/>"
            "<config id=\"setMiniMainImageWidth\" value=\"200\"/><config id=\"setMiniMainImageHeight\" value=\"172\"/>"
            "</PublicConfig></OvConfiguration>\n"));
        prepare();
    }
    // The offline folder with installed pages and three checked downloads.
    void prepare()
    {
        // Removing the whole tree lets a test call this again between rows; installed pages,
        // installed images and files added by the row before all go.
        QDir(path(QStringLiteral("Offline"))).removeRecursively();
        for (const char *folder : {"Offline/res", "Offline/css"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        root.write("Offline/home.html", "old home\n");
        // The side page already has an anchor around its image and the mini page has a bare image,
        // so one install exercises both ways of placing the downloaded anchor.
        root.write("Offline/side.html", "<div><a href=\"old\"><img src=\"res/old.png\"/></a></div>\n");
        root.write("Offline/mini.html", "<img src=\"res/oldmini.png\"/>\n");
        // Both references carry a folder, so an installed page shows whether it was rewritten:
        // images/banner.png has to become res/banner.png.
        root.write("Offline/tmp/main/Home screen.html",
                   "<link href=\"css/main.css\" rel=\"stylesheet\">\n<img src=\"images/banner.png\">\n");
        root.write("Offline/tmp/main/banner.png", "banner-bytes");
        root.write("Offline/tmp/main/main.css", "body{}");
        // The two folders get the same file names but different image bytes, so a mix-up of kinds
        // would show in the installed content.
        for (const char *kind : {"side", "mini"}) {
            const std::string folder = std::string("Offline/tmp/") + kind + "/";
            root.write(folder + "getHtmlAd.html", "<a href=\"https://ads.example/go\"><img src=\"https://ads.example/getAd\"/></a>\n");
            root.write(folder + "getAd", std::string(kind) + "-image");
        }
    }
    static bool install()
    {
        OvLocalHtmlUpdate updater;
        return install(updater);
    }
    // Returns whether the success signal came. It also checks on every call that the two signals
    // agree: installEnded reports each outcome through its bool, and the other signal may come
    // once after success and not at all after failure.
    static bool install(OvLocalHtmlUpdate &updater)
    {
        // Both spies are attached before the install starts, so neither signal can be missed.
        QSignalSpy done(&updater, &OvLocalHtmlUpdate::signalDealAllDownloadFolderFinished);
        QSignalSpy ended(&updater, &OvLocalHtmlUpdate::installEnded);
        updater.dealWebpageDownloadFolder();
        // Runs the event loop for up to ten seconds. The wait succeeds only for a signal that
        // arrives while it is waiting, so the install has to report after the call above has
        // returned.
        EXPECT_TRUE(ended.wait(10000));
        // The size is tested first because first() on an empty list is not allowed, which is the
        // state after a timeout. The conditional covers the whole && expression, so the expected
        // count is 1 only for an ended install that reported true.
        EXPECT_EQ(done.size(), ended.size() == 1 && ended.first().first().toBool() ? 1 : 0);
        return done.size() == 1;
    }
};

} // namespace

TEST_F(WebContentInstallTest, InstallsAllThreeFoldersWithLocalLinks)
{
    // Stops the test here on failure, since the file checks below would only repeat the same fault
    // many times.
    ASSERT_TRUE(install());
    // The style sheet line looks unchanged because the installed folder is also called css; the
    // image line shows the rewrite.
    EXPECT_EQ(readFile(QStringLiteral("Offline/home.html")),
              QStringLiteral("<link href=\"css/main.css\" rel=\"stylesheet\">\n<img src=\"res/banner.png\">\n"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/res/banner.png")), QStringLiteral("banner-bytes"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/css/main.css")), QStringLiteral("body{}"));
    // The downloaded name getAd has no extension, so the configured size replaces all of it.
    EXPECT_EQ(readFile(QStringLiteral("Offline/res/300x250")), QStringLiteral("side-image"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/res/200x172")), QStringLiteral("mini-image"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/side.html")),
              QStringLiteral("<div><a href=\"https://ads.example/go\"><img src=\"res/300x250\"/></a></div>\n"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/mini.html")),
              QStringLiteral("<a href=\"https://ads.example/go\"><img src=\"res/200x172\"/></a>\n"));
}

// The folders are handled in the order home, side, mini. An empty file stops its own folder before
// anything there is installed, while folders already done stay installed.
TEST_F(WebContentInstallTest, AnEmptyFileStopsTheInstallAtItsFolder)
{
    struct Case {
        const char *emptyFile;
        bool homeInstalled;
        bool sideInstalled;
    };
    // In the first row the empty file is not named by the page, yet it still stops the home folder
    // and with it the two after it. In the second row home is already in place when the side
    // folder stops.
    const std::vector<Case> cases{
        {"Offline/tmp/main/empty.png", false, false},
        {"Offline/tmp/side/getAd", true, false},
        {"Offline/tmp/mini/getAd", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.emptyFile);
        // Restores the starting state, including the empty file of the row before; without it the
        // first row would make all later ones fail.
        prepare();
        root.write(c.emptyFile, "");
        EXPECT_FALSE(install());
        // The page counts as installed once it differs from its starting text, and that comparison
        // result is matched against the row.
        EXPECT_EQ(readFile(QStringLiteral("Offline/home.html")) != QStringLiteral("old home\n"), c.homeInstalled);
        EXPECT_EQ(QFile::exists(path(QStringLiteral("Offline/res/300x250"))), c.sideInstalled);
        // The mini folder comes last, so it stays uninstalled in every row.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Offline/res/200x172"))));
        EXPECT_EQ(readFile(QStringLiteral("Offline/mini.html")), QStringLiteral("<img src=\"res/oldmini.png\"/>\n"));
    }
}

TEST_F(WebContentInstallTest, MissingInstalledAdPageIsCreatedAndHiddenFilesAreNotInstalled)
{
    // With no installed page there are no lines to place the anchor in, so the new page is empty.
    // The install still counts as successful.
    QFile::remove(path(QStringLiteral("Offline/side.html")));
    root.write("Offline/tmp/main/.secret.png", "hidden");
    // The link's target is a real, non-empty file, so the link would pass a check for empty files.
    // It must be left out because it is a link, and neither it nor the hidden file may stop the
    // install.
    QFile::link(path(QStringLiteral("Config/OvConfig.xml")), path(QStringLiteral("Offline/tmp/main/link.png")));
    ASSERT_TRUE(install());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Offline/side.html"))));
    EXPECT_EQ(readFile(QStringLiteral("Offline/side.html")), QString());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Offline/res/.secret.png"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Offline/res/link.png"))));
}

TEST_F(WebContentInstallTest, AnUnreadableSourceKeepsTheInstalledPage)
{
    // Switching to another file-access user needs root, so other accounts skip the test instead of
    // failing it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to read as another user";
    // The offline folders are open to everyone except the downloaded pages, which this
    // thread then cannot read.
    for (const char *sub : {".", "Offline", "Offline/res", "Offline/css", "Offline/tmp", "Offline/tmp/main",
                            "Offline/tmp/side", "Offline/tmp/mini"})
        ::chmod(path(QString::fromLatin1(sub)).toLocal8Bit().constData(), 0777);
    // The installed pages are made writable for the other user. If one stays unchanged, the cause
    // is then the unreadable source and not a refused write.
    for (const char *file : {"Offline/home.html", "Offline/side.html", "Offline/mini.html"})
        ::chmod(path(QString::fromLatin1(file)).toLocal8Bit().constData(), 0666);
    ::chmod(path(QStringLiteral("Offline/tmp/main/Home screen.html")).toLocal8Bit().constData(), 0);
    ::chmod(path(QStringLiteral("Offline/tmp/side/getHtmlAd.html")).toLocal8Bit().constData(), 0);
    // The install's steps run on this thread here, the one whose file access is changed.
    OvLocalHtmlUpdate updater;
    // The call returns the previous id, which is kept for restoring. With a non-root id the kernel
    // applies the file modes, so mode 0 really blocks reading, which it would not do for root.
    const int before = ::setfsuid(65534);
    // The && chain runs a step only if the one before returned true. An unreadable page must
    // therefore not count as a failure, or the mini folder would never be reached.
    const bool installed = updater.dealHomeWebpageDownloadFolder() && updater.dealSideAdWebpageDownloadFolder()
        && updater.dealMiniWindowWebpageDownloadFolder();
    ::setfsuid(before);
    // Checked only after the old id is back, because the file reads below would otherwise be
    // refused as well.
    EXPECT_TRUE(installed);
    EXPECT_EQ(readFile(QStringLiteral("Offline/home.html")), QStringLiteral("old home\n"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/side.html")),
              QStringLiteral("<div><a href=\"old\"><img src=\"res/old.png\"/></a></div>\n"));
    // What could be read was installed.
    EXPECT_EQ(readFile(QStringLiteral("Offline/mini.html")),
              QStringLiteral("<a href=\"https://ads.example/go\"><img src=\"res/200x172\"/></a>\n"));
}

// Reads the configuration file that ships with the program, not one made by a fixture, so a
// changed folder key there breaks this test.
TEST(WebContentShippedConfig, DownloadAndInstallSidesNameTheSameFolders)
{
    QFile file(QStringLiteral(PEM_RESOURCES_DIR "/Editions/Quenta/OvConfig.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QMap<QString, QString> keys;
    QXmlStreamReader xml(&file);
    // Only config elements inside PublicConfig are collected; the same id in another section must
    // not replace the public value.
    bool inPublic = false;
    // atEnd() is also true after a parse error, so malformed XML ends the loop. The keys not read
    // by then are missing and fail the comparisons below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("PublicConfig"))
            inPublic = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("PublicConfig"))
            inPublic = false;
        else if (inPublic && xml.isStartElement() && xml.name() == QLatin1String("config"))
            keys[xml.attributes().value(QLatin1String("id")).toString()] =
                xml.attributes().value(QLatin1String("value")).toString();
    }
    // A missing key reads as an empty string. The comparisons with a value therefore fail for it,
    // while the isEmpty checks accept both an absent key and an empty one.
    const auto key = [&](const char *name) { return keys.value(QString::fromLatin1(name)); };
    // The download side writes <OfflinePath>/tmp/{main,side,mini}.
    EXPECT_EQ(key("tempDownloadFolder"), QStringLiteral("tmp"));
    // These three names must match the subfolders the download side uses. If they differed, the
    // install would look in a folder that no run fills.
    EXPECT_EQ(key("tempDownloadFolderHome"), QStringLiteral("main"));
    EXPECT_EQ(key("tempDownloadFolderAd"), QStringLiteral("side"));
    EXPECT_EQ(key("tempDownloadFolderMin"), QStringLiteral("mini"));
    // The shipped program refreshes its operator pages once a connection is up and the
    // operator has set up its content server: no made-up server is shipped.
    EXPECT_EQ(key("NeedUpdateHtml"), QStringLiteral("1"));
    EXPECT_TRUE(key("WebContentCaFile").isEmpty());
    // Each key is checked by itself and named in the message, so a failure tells which server
    // address was filled in.
    for (const char *server : {"WebContentHost", "HomeOnlineUrl", "MainSideAdOnlineUrl", "MiniMainOnlineUrl"})
        EXPECT_TRUE(key(server).isEmpty()) << server;
}

} // namespace
