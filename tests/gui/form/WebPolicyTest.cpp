// What the SMS web view may load and who may call the program from it.
#include "FormWeb/OvSmsWebBridge.h"
#include "FormWeb/OvWebPolicy.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Lays out a web folder with two pages, a file beside that folder and a link inside it that points
// to the outside file, so the tests can tell where a path really leads from what it looks like.
class SmsWebPolicyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.write("Data/SmsWeb/index.html", "<html></html>");
        root.write("Data/SmsWeb/style.css", "");
        root.write("Data/secret.txt", "secret");
        QFile::link(dir() + QStringLiteral("/Data/secret.txt"), dir() + QStringLiteral("/Data/SmsWeb/link.txt"));
    }
    QString dir() const { return QString::fromStdString(root.path()); }
    QUrl file(const QString &relative) const { return QUrl::fromLocalFile(dir() + QLatin1Char('/') + relative); }
    pemtest::TempRoot root;
};

TEST_F(SmsWebPolicyTest, OwnPagesAreTheFilesOfTheWebFolderOnly)
{
    const OvWebPolicy policy(dir() + QStringLiteral("/Data/SmsWeb"));
    const QUrl own = file(QStringLiteral("Data/SmsWeb/index.html"));
    EXPECT_TRUE(policy.isOwnPage(own));
    EXPECT_TRUE(policy.isOwnPage(file(QStringLiteral("Data/SmsWeb/style.css"))));
    EXPECT_FALSE(policy.isOwnPage(file(QStringLiteral("Data/secret.txt"))));
    // Read as text this lies under the web folder, but ".." leads to Data/secret.txt.
    EXPECT_FALSE(policy.isOwnPage(file(QStringLiteral("Data/SmsWeb/../secret.txt"))));
    EXPECT_FALSE(policy.isOwnPage(file(QStringLiteral("Data/SmsWeb/link.txt"))));
    // SmsWebOther begins with SmsWeb, so a path comparison needs the slash after the folder name;
    // a bare text prefix would match here.
    EXPECT_FALSE(policy.isOwnPage(file(QStringLiteral("Data/SmsWebOther/index.html"))));
    // A file address with a host is refused even when its path is that of an own page.
    EXPECT_FALSE(policy.isOwnPage(QUrl(QStringLiteral("file://host") + dir() + QStringLiteral("/Data/SmsWeb/index.html"))));
    EXPECT_FALSE(policy.isOwnPage(QUrl(QStringLiteral("https://example.org/index.html"))));
    // A missing web folder owns nothing.
    EXPECT_FALSE(OvWebPolicy(dir() + QStringLiteral("/Nowhere")).isOwnPage(file(QStringLiteral("Nowhere/x.html"))));
}

TEST_F(SmsWebPolicyTest, NavigationsAndRequestsFollowTheOrigin)
{
    const OvWebPolicy policy(dir() + QStringLiteral("/Data/SmsWeb"));
    const QUrl own = file(QStringLiteral("Data/SmsWeb/index.html"));
    const QUrl remote(QStringLiteral("https://sms.example.org/inbox"));
    const QUrl channelScript(QStringLiteral("qrc:///qtwebchannel/qwebchannel.js"));

    // One address with three expected answers: opening it as a page, loading it from the own page,
    // and loading it from the remote https page. They can differ: an own page may be opened but
    // not requested by the remote page, and the channel script may be requested by the own page
    // but not opened.
    struct Case {
        const char *what;
        QUrl url;
        bool navigate;
        bool fromOwn;
        bool fromRemote;
    };
    const std::vector<Case> cases{
        {"own page", own, true, true, false},
        {"https", remote, true, true, true},
        {"http", QUrl(QStringLiteral("http://sms.example.org/")), false, false, false},
        {"ftp", QUrl(QStringLiteral("ftp://example.org/x")), false, false, false},
        {"javascript", QUrl(QStringLiteral("javascript:alert(1)")), false, false, false},
        {"data", QUrl(QStringLiteral("data:text/html,<b>x</b>")), false, false, false},
        {"file outside", file(QStringLiteral("Data/secret.txt")), false, false, false},
        {"system file", QUrl(QStringLiteral("file:///etc/passwd")), false, false, false},
        {"channel script", channelScript, false, true, false},
        {"other resource", QUrl(QStringLiteral("qrc:///other.js")), false, false, false},
        {"https without host", QUrl(QStringLiteral("https:///x")), false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(policy.mayNavigate(c.url), c.navigate);
        EXPECT_EQ(policy.mayRequest(c.url, own), c.fromOwn);
        EXPECT_EQ(policy.mayRequest(c.url, remote), c.fromRemote);
    }
    EXPECT_TRUE(policy.mayNavigate(QUrl(QStringLiteral("about:blank"))));
    // The navigation to an own page carries no first party yet.
    EXPECT_TRUE(policy.mayRequest(own, QUrl()));
    // An empty first party is enough for an own page but not for the channel script, which is
    // granted when the own page asks for it.
    EXPECT_FALSE(policy.mayRequest(channelScript, QUrl()));
}

TEST(SmsWebBridgeTest, CallsArriveOnlyFromTheProgramsOwnPage)
{
    bool own = true;
    // The bridge gets a callback instead of a fixed answer, and the callback refers to own, so
    // changing own later changes what the same bridge decides.
    OvSmsWebBridge bridge([&own] { return own; });
    QSignalSpy ready(&bridge, &OvSmsWebBridge::signalPageReady);
    QSignalSpy inbox(&bridge, &OvSmsWebBridge::signalOpenInbox);
    QSignalSpy close(&bridge, &OvSmsWebBridge::signalCloseView);
    bridge.pageReady(QStringLiteral("Messages"));
    bridge.openInbox();
    bridge.closeView();
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first().first().toString(), QStringLiteral("Messages"));
    EXPECT_EQ(inbox.size(), 1);
    EXPECT_EQ(close.size(), 1);

    // From here on the calls must be dropped without a signal. The spies keep their earlier
    // entries, so sizes that stay at 1 mean nothing was added.
    own = false;
    bridge.pageReady(QStringLiteral("Remote"));
    bridge.openInbox();
    bridge.closeView();
    EXPECT_EQ(ready.size(), 1);
    EXPECT_EQ(inbox.size(), 1);
    EXPECT_EQ(close.size(), 1);
}

} // namespace
