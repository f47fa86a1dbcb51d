// The Quenta window's web views in a real browser engine under Xvfb, with the shipped
// Quenta configuration and pages: the views appear after the first show with their
// own pages, the toolbar page reaches the window by exact link names, no other page in
// the toolbar reaches it, and clicked links leave for the desktop's browser. The
// pictures are kept in PEM_ARTIFACT_DIR.
#include "FormTestFixture.h"

#include "FormSms/OvFormSms.h"
#include "FormWeb/OvWebPane.h"
#include "OvConfigFile.h"
#include "OvFormHome_Quenta.h"
#include "OvFormMain_Quenta.h"
#include "OvFormMiniMain_Quenta.h"
#include "OvQuentaToolbarBridge.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QElapsedTimer>
#include <QProcess>
#include <QStackedWidget>
#include <QTimer>

using namespace ovtest;

namespace {

constexpr int kEngineMs = 60000;

// The engine's processes started by this one, and of them the renderers: the engine's
// processes forked by another of its processes (a zygote; renderers keep the zygote's
// command line).
struct EngineProcesses {
    int all = 0;
    int renderers = 0;
};

EngineProcesses engineProcesses()
{
    QMap<qint64, qint64> parentOf;
    QMap<qint64, QByteArray> nameOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            parentOf.insert(pid, fields.at(1).toLongLong());
            nameOf.insert(pid, text.mid(text.indexOf('(') + 1, text.lastIndexOf(')') - text.indexOf('(') - 1));
        }
    }
    const QByteArray engine("QtWebEngineProc");
    EngineProcesses found;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        if (nameOf.value(it.key()) != engine)
            continue;
        qint64 ancestor = it.value();
        while (ancestor > 1 && ancestor != QCoreApplication::applicationPid())
            ancestor = parentOf.value(ancestor, 0);
        if (ancestor <= 1)
            continue;
        ++found.all;
        if (nameOf.value(it.value()) == engine)
            ++found.renderers;
    }
    return found;
}

int rendererProcesses()
{
    return engineProcesses().renderers;
}

class QuentaWebViewsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        const QString config = path(QStringLiteral("Config/OvConfig.xml"));
        QFile::remove(config);
        ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_RESOURCES_DIR "/Editions/Quenta/OvConfig.xml"), config));
        QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        OvConfigFile::DropSharedStores();
        setConfig(QStringLiteral("LogConfig"), QStringLiteral("LogServerEnabled"), QStringLiteral("0"));
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("0"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_WEB_MODULE), path(QLatin1String(kOvWebEngineModule))));
        // The browser launcher writes what it was handed.
        writeFile(QStringLiteral("Data/launchFirefox.sh"),
                  QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                      .arg(path(QStringLiteral("opened.txt"))));
        QFile(path(QStringLiteral("Data/launchFirefox.sh")))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        main = built<OvFormMain_Quenta>(OvForms::Main);
        ASSERT_NE(main, nullptr);
        // Nothing of the engine before the window is on the screen.
        ASSERT_EQ(main->toolbarPane(), nullptr);
        beforeEngine();
        main->show();
        // Made in the modem's pauses, shown once the window is usable (without a modem,
        // a few seconds after the first paint).
        ASSERT_TRUE(waitUntil([&] { return main->toolbarPane() && main->toolbarPane()->view(); }, kEngineMs));
        ASSERT_TRUE(waitUntil([&] { return main->toolbarPane()->widget()->isVisible(); }, kEngineMs));
    }

    virtual void beforeEngine() {}

    // The value of a script expression in the pane's page.
    QVariant evaluate(OvWebPane *pane, const QString &script)
    {
        QVariant value;
        bool done = false;
        pane->view()->evaluate(script, [&](const QVariant &result) {
            value = result;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, kEngineMs)) << script.toStdString();
        return value;
    }

    // Waits until the pane shows a page with that title, fully loaded.
    bool waitForPage(OvWebPane *pane, const QString &title, int ms = kEngineMs)
    {
        return waitUntil(
            [&] {
                return pane && pane->view() &&
                       evaluate(pane, QStringLiteral("document.readyState === 'complete' ? document.title : ''"))
                               .toString() == title;
            },
            ms);
    }

    QString opened() const
    {
        QFile file(path(QStringLiteral("opened.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void keepPicture(QWidget *widget, const char *name)
    {
        QTest::qWait(500);
        QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
        EXPECT_TRUE(widget->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/%1.png").arg(QLatin1String(name)), "PNG"));
    }

    OvFormMain_Quenta *main = nullptr;
};

TEST_F(QuentaWebViewsTest, EveryViewShowsItsOwnPageAtItsPlace)
{
    ASSERT_TRUE(waitForPage(main->toolbarPane(), QStringLiteral("Toolbar")));
    ASSERT_TRUE(waitForPage(main->sidePane(), QStringLiteral("Offers")));
    // The platform's GL check was skipped for the engine's start only: programs started
    // from here on (the user's browser) make it as usual.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"));
    EXPECT_EQ(main->toolbarPane()->widget()->geometry(), QRect(0, 0, 774, 90));
    // The side view runs down to the toolbar, which sits below the connect strip and the
    // pages.
    EXPECT_EQ(main->sidePane()->widget()->geometry(), QRect(0, 0, 195, 454));
    EXPECT_EQ(main->toolbarPane()->widget()->mapTo(main, QPoint(0, 0)), QPoint(0, 514));
    EXPECT_EQ(main->sidePane()->widget()->mapTo(main, QPoint(0, 0)), QPoint(579, 60));
    // No scroll bars: the page is as wide as the view.
    EXPECT_EQ(evaluate(main->sidePane(), QStringLiteral("window.innerWidth")).toInt(), 195);
    keepPicture(main, "QuentaMainWindow");

    main->slotHomeButtonClicked();
    auto *home = qobject_cast<OvFormHome_Quenta *>(registry().GetOvForm(OvForms::Home));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(waitForPage(home->pane(), QStringLiteral("Home")));
    EXPECT_EQ(home->pane()->widget()->pos(), QPoint(9, 0));
    keepPicture(main, "QuentaHomePage");

    main->slotMinimizeMainForm();
    auto *mini = qobject_cast<OvFormMiniMain_Quenta *>(registry().GetOvForm(OvForms::MiniMain));
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->isVisible());
    ASSERT_TRUE(waitForPage(mini->pane(), QStringLiteral("pemdash")));
    EXPECT_EQ(mini->pane()->widget()->geometry(), QRect(0, 28, 200, 172));
    keepPicture(mini, "QuentaMiniWindow");
    // The four views' pages share one renderer process.
    EXPECT_EQ(rendererProcesses(), 1);

    // New content installed: each view loads its page again.
    for (OvWebPane *pane : {main->sidePane(), home->pane(), mini->pane()})
        evaluate(pane, QStringLiteral("window.marker = 1; true"));
    main->slotDealAllDownloadFolderFinished();
    for (OvWebPane *pane : {main->sidePane(), home->pane(), mini->pane()})
        EXPECT_TRUE(waitUntil([&] { return evaluate(pane, QStringLiteral("window.marker === undefined")).toBool(); },
                              kEngineMs))
            << pane->name().toStdString();
}

// Hidden to the tray, the window's pages are frozen (their timers stop) and run again
// when it shows. A script the program runs in a hidden page still answers, and the page
// rests again afterwards.
TEST_F(QuentaWebViewsTest, PagesOfTheHiddenWindowRestUntilItShows)
{
    const QString count = QStringLiteral(
        "window.freezes = 0; window.resumes = 0; window.ticks = 0;"
        "document.addEventListener('freeze', function () { ++window.freezes; });"
        "document.addEventListener('resume', function () { ++window.resumes; });"
        "setInterval(function () { ++window.ticks; }, 20); true");
    const QString counts = QStringLiteral("window.freezes + ',' + window.resumes");
    const std::vector<OvWebPane *> panes{main->toolbarPane(), main->sidePane()};
    ASSERT_TRUE(waitForPage(panes[0], QStringLiteral("Toolbar")));
    ASSERT_TRUE(waitForPage(panes[1], QStringLiteral("Offers")));
    for (OvWebPane *pane : panes)
        evaluate(pane, count);
    // Shown: nothing rests.
    QTest::qWait(300);
    for (OvWebPane *pane : panes)
        EXPECT_EQ(evaluate(pane, counts).toString(), QStringLiteral("0,0")) << pane->name().toStdString();

    main->hide();
    QTest::qWait(300);
    for (OvWebPane *pane : panes) {
        // The script woke the page from its rest.
        EXPECT_EQ(evaluate(pane, counts).toString(), QStringLiteral("1,1")) << pane->name().toStdString();
        // ... and it rests again once the answer is in.
        EXPECT_TRUE(waitUntil([&] { return evaluate(pane, QStringLiteral("window.freezes")).toInt() >= 2; },
                              kEngineMs))
            << pane->name().toStdString();
    }

    main->show();
    for (OvWebPane *pane : panes) {
        const int before = evaluate(pane, QStringLiteral("window.ticks")).toInt();
        EXPECT_TRUE(waitUntil([&] { return evaluate(pane, QStringLiteral("window.ticks")).toInt() > before + 5; },
                              kEngineMs))
            << pane->name().toStdString();
        const QStringList seen = evaluate(pane, counts).toString().split(QLatin1Char(','));
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0], seen[1]) << pane->name().toStdString() << ": resumed as often as frozen";
    }
}

// From the show on, when the engine's first process came and when the first view was
// placed in the window.
class QuentaEngineStartTest : public QuentaWebViewsTest {
protected:
    void beforeEngine() override
    {
        shown.start();
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (engineAtMs < 0 && engineProcesses().all > 0)
                engineAtMs = shown.elapsed();
            for (OvWebPane *pane : {main->sidePane(), main->toolbarPane()})
                if (viewAtMs < 0 && pane && pane->widget() && pane->widget()->parentWidget())
                    viewAtMs = shown.elapsed();
        });
        watch.start();
    }

    QElapsedTimer shown;
    QTimer watch;
    qint64 engineAtMs = -1;
    qint64 viewAtMs = -1;
};

// The engine starts while the window waits for the modem (here: none, so the window
// counts as usable 3 s after its first paint), with no view in the window yet; the
// views are placed after, filled with their pages.
TEST_F(QuentaEngineStartTest, EngineStartsBeforeTheWindowIsUsableAndTheViewsAfterIt)
{
    ASSERT_TRUE(waitForPage(main->toolbarPane(), QStringLiteral("Toolbar")));
    ASSERT_TRUE(waitForPage(main->sidePane(), QStringLiteral("Offers")));
    EXPECT_TRUE(main->sidePane()->widget()->isVisible());
    ASSERT_GE(engineAtMs, 0);
    EXPECT_LT(engineAtMs, OvFormMain_Quenta::kWebViewsWithoutModemMs);
    EXPECT_GE(viewAtMs, OvFormMain_Quenta::kWebViewsWithoutModemMs);

    // The SMS page, built in the steps before the views from its own pages first, holds
    // every one of them in its stack, none left a window of its own.
    auto *sms = qobject_cast<OvFormSms *>(registry().GetCachedForm(OvForms::Sms));
    ASSERT_NE(sms, nullptr);
    EXPECT_TRUE(sms->isBuilt());
    auto *stack = sms->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetSms"));
    ASSERT_NE(stack, nullptr);
    const QList<int> ids = sms->stackedPageIds();
    EXPECT_EQ(stack->count(), ids.size());
    for (int id : ids) {
        OvFormBase *page = registry().GetCachedForm(id);
        ASSERT_NE(page, nullptr) << id;
        EXPECT_TRUE(page->isBuilt()) << id;
        EXPECT_FALSE(page->isWindow()) << id;
        EXPECT_GE(stack->indexOf(page), 0) << id;
    }
}

// The engine starts with its idle pool threads looking every five minutes whether they
// may end (not every 30 s, a wake-up of each engine process at rest); engine features
// the user gives are kept beside it, in the one feature list the engine reads.
class QuentaWebViewsUserFlagsTest : public QuentaWebViewsTest {
protected:
    void beforeEngine() override
    {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-features=UserFeatureOne --lang=en");
    }
};

TEST_F(QuentaWebViewsUserFlagsTest, TheEngineTakesTheSlowThreadReclaimBesideTheUsersFeatures)
{
    ASSERT_TRUE(waitForPage(main->toolbarPane(), QStringLiteral("Toolbar")));
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    EXPECT_EQ(flags.count("--enable-features="), 1) << flags.constData();
    EXPECT_TRUE(flags.contains("--enable-features=UseFiveMinutesThreadReclaimTime,UserFeatureOne ")) << flags.constData();
    EXPECT_TRUE(flags.contains("--lang=en")) << flags.constData();
    EXPECT_TRUE(flags.contains("--renderer-process-limit=1")) << flags.constData();
}

TEST_F(QuentaWebViewsTest, ToolbarScriptsReachTheWindowByExactLinkNames)
{
    OvWebPane *toolbar = main->toolbarPane();
    ASSERT_TRUE(waitForPage(toolbar, QStringLiteral("Toolbar")));
    constexpr int kStays = -1;
    const struct {
        const char *link;
        int page;
    } cases[] = {{"SMS", OvForms::Sms},          {"sms", kStays},       {"Call", OvForms::CallModule},
                 {"phonebook", OvForms::PhonebookModule}, {"Phonebook", kStays}, {"NetInfo", OvForms::DataModule},
                 {"LiveTV", kStays}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        main->slotHomeButtonClicked();
        evaluate(toolbar, QStringLiteral("OvFormMain_Quenta.sendLink('%1'); true").arg(QLatin1String(c.link)));
        if (c.page == kStays) {
            QTest::qWait(300);
            EXPECT_EQ(main->getCurFormId(), OvForms::Home);
        } else {
            EXPECT_TRUE(waitUntil([&] { return main->getCurFormId() == c.page; }, kEngineMs));
        }
    }
    // The page's own buttons do the same.
    main->slotHomeButtonClicked();
    evaluate(toolbar, QStringLiteral("document.querySelector('[data-link=Call]').click(); true"));
    EXPECT_TRUE(waitUntil([&] { return main->getCurFormId() == OvForms::CallModule; }, kEngineMs));
}

// A remote page for the toolbar: an https server on 127.0.0.1 with a certificate made
// here, trusted only by this test's own certificate store (its HOME).
class QuentaToolbarRemotePageTest : public QuentaWebViewsTest {
protected:
    void beforeEngine() override
    {
        const QString home = path(QStringLiteral("home"));
        const QString nssdb = home + QStringLiteral("/.pki/nssdb");
        QDir().mkpath(nssdb);
        writeFile(QStringLiteral("site/remote.html"),
                  QStringLiteral("<title>Remote</title><p>Not the program's page</p>"));
        ASSERT_EQ(run(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), path(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), path(QStringLiteral("cert.pem"))}),
                  0);
        ASSERT_EQ(run(QStringLiteral("certutil"), {QStringLiteral("-N"), QStringLiteral("-d"), QStringLiteral("sql:") + nssdb,
                                                   QStringLiteral("--empty-password")}),
                  0);
        ASSERT_EQ(run(QStringLiteral("certutil"),
                      {QStringLiteral("-A"), QStringLiteral("-d"), QStringLiteral("sql:") + nssdb, QStringLiteral("-n"),
                       QStringLiteral("pemdash-test"), QStringLiteral("-t"), QStringLiteral("C,,"), QStringLiteral("-i"),
                       path(QStringLiteral("cert.pem"))}),
                  0);
        qputenv("HOME", home.toUtf8());
        const QString server = QStringLiteral(
            "import http.server, ssl, sys, functools\n"
            "h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])\n"
            "s = http.server.HTTPServer(('127.0.0.1', 0), h)\n"
            "c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain(sys.argv[2], sys.argv[3])\n"
            "s.socket = c.wrap_socket(s.socket, server_side=True)\n"
            "print(s.server_address[1], flush=True)\n"
            "s.serve_forever()\n");
        m_Server.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), server, path(QStringLiteral("site")), path(QStringLiteral("cert.pem")),
                        path(QStringLiteral("key.pem"))});
        ASSERT_TRUE(m_Server.waitForReadyRead(10000));
        m_Port = QString::fromUtf8(m_Server.readLine()).trimmed().toInt();
        ASSERT_GT(m_Port, 0);
    }
    void TearDown() override
    {
        m_Server.kill();
        m_Server.waitForFinished(5000);
        QuentaWebViewsTest::TearDown();
    }
    static int run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return -1;
        return process.exitCode();
    }
    QUrl remote() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/remote.html").arg(m_Port)); }

    QProcess m_Server;
    int m_Port = 0;
};

TEST_F(QuentaToolbarRemotePageTest, OtherPagesInTheToolbarCannotReachTheWindow)
{
    OvWebPane *toolbar = main->toolbarPane();
    ASSERT_TRUE(waitForPage(toolbar, QStringLiteral("Toolbar")));
    const QString reach = QStringLiteral(
        "[typeof window.OvFormMain_Quenta, typeof qt !== 'undefined' && !!qt.webChannelTransport].join()");
    EXPECT_EQ(evaluate(toolbar, reach).toString(), QStringLiteral("object,true"));
    auto *bridge = main->findChild<OvQuentaToolbarBridge *>();
    ASSERT_NE(bridge, nullptr);

    // A remote page loaded into the view, then a blank page the page's own script goes to.
    for (const QUrl &target : {remote(), QUrl(QStringLiteral("about:blank"))}) {
        SCOPED_TRACE(target.toString().toStdString());
        if (target == remote())
            toolbar->view()->load(target);
        else
            evaluate(toolbar, QStringLiteral("location.href = '%1'; true").arg(target.toString()));
        const bool arrived = waitUntil([&] { return toolbar->view()->url() == target; }, 15000);
        ASSERT_TRUE(arrived) << toolbar->view()->url().toString().toStdString();
        if (target == remote()) {
            ASSERT_TRUE(waitForPage(toolbar, QStringLiteral("Remote")));
        }
        EXPECT_FALSE(toolbar->view()->showsOwnPage());
        EXPECT_EQ(evaluate(toolbar, reach).toString(), QStringLiteral("undefined,false"));
        // Even a call that got through would be refused by the window's side.
        main->slotHomeButtonClicked();
        bridge->sendLink(QStringLiteral("SMS"));
        EXPECT_EQ(main->getCurFormId(), OvForms::Home);
    }
    EXPECT_EQ(formLogWith(QStringLiteral("sendLink refused")).size(), 2);

    // Files outside the toolbar's folder are refused outright.
    writeFile(QStringLiteral("Data/other.html"), QStringLiteral("<title>Other</title>"));
    const QUrl other = QUrl::fromLocalFile(path(QStringLiteral("Data/other.html")));
    evaluate(toolbar, QStringLiteral("location.href = '%1'; true").arg(other.toString()));
    QTest::qWait(500);
    EXPECT_NE(toolbar->view()->url(), other);

    // Back on its own page, the toolbar reaches the window again.
    toolbar->reload();
    ASSERT_TRUE(waitForPage(toolbar, QStringLiteral("Toolbar")));
    EXPECT_EQ(evaluate(toolbar, reach).toString(), QStringLiteral("object,true"));
}

TEST_F(QuentaWebViewsTest, LinksOfTheSidePageOpenInTheBrowserAndTheToolbarsAreDropped)
{
    const QString clickLink = QStringLiteral("var a = document.createElement('a'); a.href = '%1';"
                                             "document.body.appendChild(a); a.click(); true");
    ASSERT_TRUE(waitForPage(main->sidePane(), QStringLiteral("Offers")));
    const QUrl side = main->sidePane()->view()->url();
    evaluate(main->sidePane(), clickLink.arg(QStringLiteral("https://offers.example.net/plan?a=1&b=2")));
    EXPECT_TRUE(waitUntil([&] { return !opened().isEmpty(); }, kEngineMs));
    EXPECT_EQ(opened(), QStringLiteral("https://offers.example.net/plan?a=1&b=2"));
    EXPECT_EQ(main->sidePane()->view()->url(), side);

    // A link to a file is not handed to the browser.
    QFile::remove(path(QStringLiteral("opened.txt")));
    evaluate(main->sidePane(), clickLink.arg(QUrl::fromLocalFile(path(QStringLiteral("Config/OvConfig.xml"))).toString()));
    QTest::qWait(500);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(main->sidePane()->view()->url(), side);

    ASSERT_TRUE(waitForPage(main->toolbarPane(), QStringLiteral("Toolbar")));
    const QUrl toolbar = main->toolbarPane()->view()->url();
    evaluate(main->toolbarPane(), clickLink.arg(QStringLiteral("https://offers.example.net/")));
    QTest::qWait(500);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(main->toolbarPane()->view()->url(), toolbar);
}

} // namespace
