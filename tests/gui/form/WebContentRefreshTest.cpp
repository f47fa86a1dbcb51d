// The refresh of the operator web content: when it starts in a connection, and the
// chain side -> mini -> home -> install against a local https server.
#include "OvServiceConnectBeanForUiRead.h"
#include "OvWebContentRefresh.h"
#include "WebContentFixture.h"

using namespace webtest;

namespace {

// Starts each test with old pages installed and a complete set of new content on the server, so a
// test can tell an install from an untouched folder. Tests feed connection times through the bean
// and watch the signals of a refresh object attached to it.
class WebContentRefreshTest : public WebContentTestBase {
protected:
    void SetUp() override
    {
        WebContentTestBase::SetUp();
        root.write("Offline/home.html", "old home\n");
        root.write("Offline/side.html", "<a href=\"old\"><img src=\"res/old.png\"/></a>\n");
        root.write("Offline/mini.html", "<a href=\"old\"><img src=\"res/old.png\"/></a>\n");
        for (const char *kind : {"side", "mini"}) {
            // The image body names its kind, for example "side-image", so a mix-up of the two ads
            // would show in the installed files.
            server->put(QStringLiteral("ads/%1/getAd").arg(QLatin1String(kind)), QByteArray(kind) + "-image");
            putSide(kind, server->url(QStringLiteral("/ads/%1/getAd").arg(QLatin1String(kind))));
        }
        // The page refers to images/a.png and css/main.css, but both files are served directly
        // beside the page, which is where the refresh asks for them.
        putHome({QStringLiteral("<link href=\"css/main.css\" rel=\"stylesheet\">"),
                 QStringLiteral("<img src=\"images/a.png\">")});
        server->put(kHomeFolder + QStringLiteral("a.png"), bytes("a-image"));
        server->put(kHomeFolder + QStringLiteral("main.css"), bytes("body{}"));
    }

    void enable(const QString &need = QStringLiteral("1"))
    {
        configure({{QStringLiteral("NeedUpdateHtml"), need}});
    }
    // Connection time signals as the connection service sends them.
    void tick(qint64 ms)
    {
        // State and duration are set before the signal goes out, so a receiver that reads the bean
        // sees the new values.
        bean.m_ConnectState = CONNECT_STATE_CONNECTED;
        bean.m_ConnectionInfo.m_DurationInMS = quint64(ms);
        bean.EmitConnectSignal(CONNECT_SIGNAL_TIME_CHANGED);
    }
    void disconnectNow()
    {
        bean.m_ConnectState = CONNECT_STATE_DISCONNECTED;
        bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
    }
    // With the settings as they are the refresh is off: ten seconds into a connection
    // nothing runs and the server is asked nothing.
    void expectNoRefresh()
    {
        server->clearRequests();
        OvWebContentRefresh refresh(&bean);
        EXPECT_FALSE(refresh.isEnabled());
        // Uses the very time that starts an enabled refresh, so a missing start can only come from
        // the settings. The short wait after it gives a wrongly started run time to reach the
        // server.
        tick(10000);
        QTest::qWait(100);
        EXPECT_FALSE(refresh.isRunning());
        EXPECT_TRUE(server->requests().isEmpty());
        disconnectNow();
    }
    static bool waitEnded(QSignalSpy &ended)
    {
        // Waits for one more signal than there was on entry, not for the first one ever. This lets
        // one spy serve several chains, but a signal that came before the call doesn't count, and
        // the wait would then last its full 30 seconds.
        const qsizetype before = ended.size();
        QElapsedTimer timer;
        timer.start();
        while (ended.size() == before && timer.elapsed() < 30000)
            QTest::qWait(5);
        return ended.size() > before;
    }

    // Belongs to the fixture, so it outlives the refresh objects that tests create locally with a
    // pointer to it.
    OvServiceConnectBeanForUiRead bean;
};

TEST_F(WebContentRefreshTest, StartsOnceAtTheTenthSecondOfAConnection)
{
    enable();
    struct Case {
        const char *what;
        std::vector<qint64> times;
        int starts;
    };
    // A start needs a tick within the tenth second: 9999 is too early, and 11000 after 9500 is too
    // late and isn't made up for. The last case uses 1 min 10 s, 1 h 10 s and 2 h 10 s, which
    // would start a refresh if only the seconds part of the time were compared.
    const std::vector<Case> cases{
        {"9.5 s then 10.0 s and 10.5 s", {9500, 10000, 10500}, 1},
        {"shorter than 10 s", {500, 5000, 9999}, 0},
        {"a missed tenth second", {9500, 11000, 11500}, 0},
        {"a minute or an hour past", {70000, 3610000, 7210000}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OvWebContentRefresh refresh(&bean);
        QSignalSpy starts(&refresh, &OvWebContentRefresh::startUpdateHtml);
        QSignalSpy ended(&refresh, &OvWebContentRefresh::refreshEnded);
        for (qint64 ms : c.times)
            tick(ms);
        EXPECT_EQ(starts.size(), c.starts);
        // The chain must finish before the refresh object goes out of scope and the next case
        // begins.
        if (c.starts) {
            EXPECT_TRUE(waitEnded(ended));
        }
        disconnectNow();
    }

    // Once per connection; the next connection refreshes again.
    OvWebContentRefresh refresh(&bean);
    QSignalSpy starts(&refresh, &OvWebContentRefresh::startUpdateHtml);
    QSignalSpy ended(&refresh, &OvWebContentRefresh::refreshEnded);
    tick(10000);
    ASSERT_TRUE(waitEnded(ended));
    // Both times would start a chain in a fresh connection, so the count staying at 1 shows that
    // the start is used up until a disconnect.
    tick(10500);
    tick(10000);
    EXPECT_EQ(starts.size(), 1);
    disconnectNow();
    tick(10000);
    EXPECT_EQ(starts.size(), 2);
    // No chain starts while one runs, even in a new connection.
    disconnectNow();
    // The second chain is deliberately not awaited before this tick, so the new connection meets a
    // running chain and the count stays at 2.
    tick(10000);
    EXPECT_EQ(starts.size(), 2);
    // Exactly two ends show that the disconnect didn't cut the second chain short and that no
    // third one was started.
    ASSERT_TRUE(waitEnded(ended) && ended.size() == 2);
    // A shortened refresh time works the same way.
    disconnectNow();
    // With the limit at 200 ms, the tick at 100 is too early and the one at 200 starts the third
    // chain.
    refresh.setRefreshAtMs(200);
    tick(100);
    tick(200);
    EXPECT_EQ(starts.size(), 3);
}

TEST_F(WebContentRefreshTest, OffUnlessNeedUpdateHtmlIsANumberOtherThanZero)
{
    // The whole text has to be a number: "1x" keeps the refresh off although it begins with a
    // digit.
    for (const QString &need : {QStringLiteral("0"), QString(), QStringLiteral("yes"), QStringLiteral("1x")}) {
        SCOPED_TRACE(need.toStdString());
        enable(need);
        expectNoRefresh();
    }
    enable(QStringLiteral("2"));
    EXPECT_TRUE(OvWebContentRefresh(&bean).isEnabled());
}

// Without the operator's content server (an empty, example or malformed host, or a
// page URL that is not https on a usable host) the refresh stays off and asks nothing.
TEST_F(WebContentRefreshTest, OffUntilTheOperatorsContentServerIsSetUp)
{
    const QString page = server->url(QStringLiteral("/side/getHtmlAd"));
    // Each case spoils one setting and leaves the rest valid. The path and user cases build on the
    // real server host, so only the added part can be the reason for staying off. The mixed-case
    // entry shows that neither capitals nor a port hide an example host.
    const struct {
        const char *what;
        QMap<QString, QString> keys;
    } cases[] = {
        {"no host", {{QStringLiteral("WebContentHost"), QString()}}},
        {"an example host", {{QStringLiteral("WebContentHost"), QStringLiteral("content.operator.example")}}},
        {"an example.com host", {{QStringLiteral("WebContentHost"), QStringLiteral("www.Example.COM:8443")}}},
        {"a never-resolving host", {{QStringLiteral("WebContentHost"), QStringLiteral("cdn.invalid")}}},
        {"a host with a path", {{QStringLiteral("WebContentHost"), server->host() + QStringLiteral("/x")}}},
        {"a host with a user", {{QStringLiteral("WebContentHost"), QStringLiteral("me@") + server->host()}}},
        {"no home page URL", {{QStringLiteral("HomeOnlineUrl"), QString()}}},
        {"a plain-http page", {{QStringLiteral("MainSideAdOnlineUrl"), QString(page).replace(QStringLiteral("https:"), QStringLiteral("http:"))}}},
        {"a page on an example host", {{QStringLiteral("MiniMainOnlineUrl"), QStringLiteral("https://ads.example/mini")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QString, QString> keys = c.keys;
        // The defaults don't hold this key, so without it each case would be off for the wrong
        // reason.
        keys[QStringLiteral("NeedUpdateHtml")] = QStringLiteral("1");
        configure(keys);
        expectNoRefresh();
    }
    // Counter-check: with the unspoiled settings the same configuration turns the refresh on.
    enable();
    EXPECT_TRUE(OvWebContentRefresh(&bean).isEnabled());
}

TEST_F(WebContentRefreshTest, SideMiniAndHomeRunsThenTheInstallAndOneReload)
{
    enable();
    OvWebContentRefresh refresh(&bean);
    QSignalSpy reload(&refresh, &OvWebContentRefresh::signalDealAllDownloadFolderFinished);
    QSignalSpy ended(&refresh, &OvWebContentRefresh::refreshEnded);
    tick(10000);
    // Arrives while the chain is running; the request list below, with each address once, shows
    // that it starts nothing more.
    tick(10500);
    ASSERT_TRUE(waitEnded(ended));
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_EQ(reload.size(), 1);
    // The comparison covers order as well as content: each page comes before the files it refers
    // to, and side, mini and home follow one another.
    EXPECT_EQ(server->requests(),
              (QStringList{QStringLiteral("/side/getHtmlAd"), QStringLiteral("/ads/side/getAd"),
                           QStringLiteral("/mini/getHtmlAd"), QStringLiteral("/ads/mini/getAd"),
                           kHomePath + QStringLiteral("Home%20screen.html"), kHomePath + QStringLiteral("a.png"),
                           kHomePath + QStringLiteral("main.css")}));
    // The image reference moves from images/ to res/, while the stylesheet link stays. The last
    // line also gains a newline that the served page didn't have.
    EXPECT_EQ(readFile(QStringLiteral("Offline/home.html")),
              QStringLiteral("<link href=\"css/main.css\" rel=\"stylesheet\">\n<img src=\"res/a.png\">\n"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/res/a.png")), QStringLiteral("a-image"));
    // Ad images are installed under their configured width and height, here 300 and 250, not under
    // the name getAd from the URL.
    EXPECT_EQ(readFile(QStringLiteral("Offline/res/300x250")), QStringLiteral("side-image"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/res/200x172")), QStringLiteral("mini-image"));
    EXPECT_EQ(readFile(QStringLiteral("Offline/side.html")),
              QStringLiteral("<a href=\"https://ads.example/go\"><img src=\"res/300x250\"/></a>\n"));
}

TEST_F(WebContentRefreshTest, AFailedRunEndsTheChainWithNothingInstalled)
{
    enable();
    struct Case {
        const char *what;
        const char *missing;
        QStringList requests;
    };
    // The missing file still appears as the last request, because it is asked for before the
    // failure is known. In the first case mini and home are never requested; in the second only
    // the very last file fails.
    const std::vector<Case> cases{
        {"the side check fails", "ads/side/getAd", {QStringLiteral("/side/getHtmlAd"), QStringLiteral("/ads/side/getAd")}},
        {"the home run fails", "Custom-HTML Pages/HTML pages/main.css",
         {QStringLiteral("/side/getHtmlAd"), QStringLiteral("/ads/side/getAd"), QStringLiteral("/mini/getHtmlAd"),
          QStringLiteral("/ads/mini/getAd"), kHomePath + QStringLiteral("Home%20screen.html"),
          kHomePath + QStringLiteral("a.png"), kHomePath + QStringLiteral("main.css")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Run by hand so that each case gets the old pages and a complete server again. It also
        // rewrites the default configuration, which is why enable has to follow.
        SetUp();
        enable();
        QFile::remove(path(QStringLiteral("server/docroot/")) + QLatin1String(c.missing));
        server->clearRequests();
        OvWebContentRefresh refresh(&bean);
        QSignalSpy reload(&refresh, &OvWebContentRefresh::signalDealAllDownloadFolderFinished);
        QSignalSpy ended(&refresh, &OvWebContentRefresh::refreshEnded);
        tick(10000);
        ASSERT_TRUE(waitEnded(ended));
        EXPECT_FALSE(ended.first().first().toBool());
        EXPECT_EQ(reload.size(), 0);
        EXPECT_EQ(server->requests(), c.requests);
        EXPECT_EQ(readFile(QStringLiteral("Offline/home.html")), QStringLiteral("old home\n"));
        // Matters most in the second case: the side ad was downloaded successfully there, yet it
        // isn't installed because a later run failed.
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Offline/res/300x250"))));
        disconnectNow();
        TearDown();
    }
    // The loop ended with a TearDown, and the framework calls it once more after the test body, so
    // the fixture is set up again to keep the calls paired.
    SetUp();
}

} // namespace
