// The SMS web view in a real browser engine under Xvfb: its own page loads and calls
// the program through the web channel; other files, other pages and the channel on
// them stay out of reach. The view's screenshot is kept in PEM_ARTIFACT_DIR.
#include "FormTestFixture.h"

#include "FormWeb/OvFormSmsWeb.h"
#include "FormWeb/OvSmsWebBridge.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>

using namespace ovtest;

namespace {

constexpr int kEngineMs = 60000;

class SmsWebViewTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The browser engine's module, where the program looks for it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_WEB_MODULE), path(QLatin1String(kOvWebEngineModule))));
        form = built<OvFormSmsWeb>(OvForms::SmsWeb);
        ASSERT_NE(form, nullptr);
        form->show();
        ASSERT_NE(form->webView(), nullptr);
        ASSERT_NE(form->bridge(), nullptr);
    }

    // The value of a script expression in the page shown.
    QVariant evaluate(const QString &script)
    {
        QVariant value;
        bool done = false;
        form->webView()->evaluate(script, [&](const QVariant &result) {
            value = result;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, kEngineMs)) << script.toStdString();
        return value;
    }

    bool waitForOwnPage(QSignalSpy &ready) { return waitUntil([&] { return !ready.isEmpty(); }, kEngineMs); }

    OvFormSmsWeb *form = nullptr;
};

// Without the engine's module the view stays empty and the log says why; the form
// works on and builds the view once the module is there.
using SmsWebViewWithoutEngineTest = FormTest;

TEST_F(SmsWebViewWithoutEngineTest, StaysEmptyAndSaysWhy)
{
    auto *form = built<OvFormSmsWeb>(OvForms::SmsWeb);
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->webView(), nullptr);
    EXPECT_EQ(form->bridge(), nullptr);
    EXPECT_EQ(formLogWith(QStringLiteral("no web view: pemdash-web.so not found")).size(), 1);
    form->hide();

    ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_WEB_MODULE), path(QLatin1String(kOvWebEngineModule))));
    form->show();
    EXPECT_NE(form->webView(), nullptr);
}

TEST_F(SmsWebViewTest, OwnPageLoadsAndItsCallsReachTheProgram)
{
    QSignalSpy ready(form->bridge(), &OvSmsWebBridge::signalPageReady);
    ASSERT_TRUE(waitForOwnPage(ready));
    EXPECT_EQ(ready.first().first().toString(), QStringLiteral("Messages"));
    EXPECT_EQ(form->webView()->url(), OvFormSmsWeb::ownPageUrl());

    // The picture as the user sees it.
    QTest::qWait(500);
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    EXPECT_TRUE(form->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/MiniSmsWeb.png"), "PNG"));

    QSignalSpy inbox(form, &OvFormSmsWeb::signalOpenInbox);
    evaluate(QStringLiteral("document.getElementById('buttonInbox').click(); true"));
    EXPECT_TRUE(waitUntil([&] { return !inbox.isEmpty(); }, kEngineMs));

    // The page's close call hides the view.
    evaluate(QStringLiteral("new QWebChannel(qt.webChannelTransport, c => c.objects.pemdash.closeView()); true"));
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }, kEngineMs));

    // The program's end releases the view; a later show builds it again.
    form->DoFormClose();
    EXPECT_EQ(form->webView(), nullptr);
    form->show();
    ASSERT_NE(form->webView(), nullptr);
    QSignalSpy readyAgain(form->bridge(), &OvSmsWebBridge::signalPageReady);
    EXPECT_TRUE(waitForOwnPage(readyAgain));
}

TEST_F(SmsWebViewTest, OwnPageReachesNoFileBeyondItsFolder)
{
    QSignalSpy ready(form->bridge(), &OvSmsWebBridge::signalPageReady);
    ASSERT_TRUE(waitForOwnPage(ready));
    const auto load = [this](const QString &url) {
        evaluate(QStringLiteral("window.probe = 'pending'; var i = new Image();"
                                "i.onload = () => window.probe = 'loaded'; i.onerror = () => window.probe = 'blocked';"
                                "i.src = '%1'; true")
                     .arg(url));
        QString probe;
        waitUntil([&] {
            probe = evaluate(QStringLiteral("window.probe")).toString();
            return probe != QLatin1String("pending");
        }, kEngineMs);
        return probe;
    };
    EXPECT_EQ(load(QStringLiteral("messages.svg")), QStringLiteral("loaded"));
    EXPECT_EQ(load(QUrl::fromLocalFile(path(QStringLiteral("Skin/hero.png"))).toString()), QStringLiteral("blocked"));
}

TEST_F(SmsWebViewTest, OtherPagesAreRefusedAndBlankPagesGetNoChannel)
{
    QSignalSpy ready(form->bridge(), &OvSmsWebBridge::signalPageReady);
    ASSERT_TRUE(waitForOwnPage(ready));
    const QUrl own = OvFormSmsWeb::ownPageUrl();

    for (const QUrl &url : {QUrl::fromLocalFile(path(QStringLiteral("Config/OvConfig.xml"))),
                            QUrl(QStringLiteral("http://127.0.0.1:9/")),
                            QUrl(QStringLiteral("data:text/html,<p>x</p>"))}) {
        SCOPED_TRACE(url.toString().toStdString());
        form->loadPage(url);
        QTest::qWait(300);
        EXPECT_EQ(form->webView()->url(), own);
    }
    EXPECT_EQ(formLogWith(QStringLiteral("refused navigation")).size(), 3);

    // The page's own way out is refused as well.
    evaluate(QStringLiteral("location.href = '%1'; true")
                 .arg(QUrl::fromLocalFile(path(QStringLiteral("Config/OvConfig.xml"))).toString()));
    QTest::qWait(300);
    EXPECT_EQ(form->webView()->url(), own);

    // A page that is not the program's own sees no channel.
    QSignalSpy loaded(form->webView()->widget(), SIGNAL(loadFinished(bool)));
    form->loadPage(QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }, kEngineMs));
    EXPECT_EQ(evaluate(QStringLiteral("typeof qt !== 'undefined' && !!qt.webChannelTransport")).toBool(), false);

    // Back on the own page the channel is there again.
    ready.clear();
    form->loadPage();
    EXPECT_TRUE(waitForOwnPage(ready));
}

} // namespace
