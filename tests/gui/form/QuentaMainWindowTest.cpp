// The Quenta main window offscreen: its pure rules (own number from an answer, search
// address, bridge link names), the tools menu on Linux, the bridge's page links, the
// account button by configuration, the main buttons' status, the own number taken
// from the SIM, and what is built only after the window's first paint.
#include "EditionTestFixture.h"

#include "OvFormMain_Quenta.h"
#include "OvLanguageTool.h"
#include "OvQuentaRules.h"
#include "OvServiceSimCardBeanForUiRead.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QUrlQuery>


using namespace ovtest;

namespace {

TEST(QuentaRules, OwnNumberIsWhatFollowsTheLastColonOfAnAnswerWithDigits)
{
    const struct {
        const char *answer, *number;
    } cases[] = {
        {"Your number is:0712345678", "0712345678"},
        {"Your number is: 0712345678", " 0712345678"},  // the blank stays
        {"a:b:255700", "255700"},
        {"255700123", "255700123"},                     // no colon: the whole text
        {"Number: unknown", ""},                        // no digit
        {"", ""},
        {"Ref 12: ", " "},                               // digits before the colon count
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvQuentaRules::numberFromUssdAnswer(QString::fromUtf8(c.answer)), QString::fromUtf8(c.number))
            << c.answer;
}

TEST(QuentaRules, SearchQueryIsOneEncodedValue)
{
    const QUrl url = OvQuentaRules::searchUrl(QStringLiteral("https://find.example.org"), QStringLiteral("C# & C++"));
    EXPECT_EQ(url.host(), QStringLiteral("find.example.org"));
    EXPECT_EQ(url.path(), QStringLiteral("/search"));
    EXPECT_TRUE(url.fragment().isEmpty());
    const QUrlQuery query(url);
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("C# & C++"));
    // The text handed to the browser launcher keeps the separators encoded.
    EXPECT_TRUE(url.toString().contains(QStringLiteral("C%23%20%26%20C%2B%2B")) ||
                url.toString().contains(QStringLiteral("C%23 %26 C%2B%2B")))
        << url.toString().toStdString();
    // Empty text: the start page; a host that is not https: the default host.
    EXPECT_EQ(OvQuentaRules::searchUrl(QStringLiteral("https://find.example.org"), QString()).path(), QStringLiteral("/"));
    EXPECT_EQ(OvQuentaRules::searchUrl(QStringLiteral("http://find.example.org"), QStringLiteral("x")).scheme(),
              QStringLiteral("https"));
    EXPECT_EQ(OvQuentaRules::searchUrl(QStringLiteral("file:///etc"), QStringLiteral("x")).host(),
              QUrl(OvQuentaRules::defaultSearchHost()).host());
}

TEST(QuentaRules, LinkNamesCompareExactly)
{
    using OvQuentaRules::Link;
    const struct {
        const char *name;
        Link link;
    } cases[] = {{"SMS", Link::Sms},         {"sms", Link::None},          {"Call", Link::Call},
                 {"call", Link::None},       {"phonebook", Link::Phonebook}, {"Phonebook", Link::None},
                 {"NetInfo", Link::NetInfo}, {"LiveTv", Link::LiveTv},     {"PCTV", Link::PcTv},
                 {"facebook", Link::Facebook}, {"twitter", Link::Twitter}, {"youtube", Link::Youtube},
                 {"skype", Link::Skype},     {"SMS ", Link::None},         {"", Link::None}};
    for (const auto &c : cases)
        EXPECT_EQ(OvQuentaRules::linkFromName(QString::fromLatin1(c.name)), c.link) << c.name;
    EXPECT_EQ(OvQuentaRules::urlKeyOfLink(Link::PcTv), QStringLiteral("PCTVUrl"));
    EXPECT_TRUE(OvQuentaRules::urlKeyOfLink(Link::Sms).isEmpty());
}

class QuentaMainWindowTest : public EditionTest {
protected:
    void SetUp() override
    {
        EditionTest::SetUp();
        animationsOff();
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("MainForm"), QStringLiteral("MainForm_Quenta.ui"));
    }
    void TearDown() override
    {
        OvFormBase::getSimCardReadBean()->ClearStatus();
        EditionTest::TearDown();
    }
    static OvFormMain_Quenta *window() { return built<OvFormMain_Quenta>(OvForms::Main); }
};

// The count badges of the status strip hold "99+" within their width, and a short
// count again after it.
TEST_F(QuentaMainWindowTest, CountBadgesHoldThreeCharacters)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    for (const auto &[count, text] : {std::pair{250, "99+"}, std::pair{12, "12"}}) {
        main->showUnreadSmsCount(count);
        main->showMissedCallCount(count);
        for (const char *name : {"pushButtonUnreadSmsCount", "pushButtonUnreadCallCount"}) {
            auto *badge = main->findChild<QPushButton *>(QLatin1String(name));
            ASSERT_NE(badge, nullptr);
            EXPECT_EQ(badge->text(), QLatin1String(text));
            EXPECT_LE(badge->sizeHint().width(), badge->width()) << name << " with " << text;
        }
    }
}

TEST_F(QuentaMainWindowTest, ToolsMenuOnLinuxHidesOnlyTheTcpEntry)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    QStringList shown;
    for (QAction *action : main->toolsMenu()->actions())
        if (action->isVisible())
            shown << action->text();
    EXPECT_FALSE(shown.contains(QStringLiteral("TCP Optimiztion config")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Options...")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Voice call")));
    // The entries of the R19K window that have no button here, as configured, in order.
    QStringList entries;
    for (QAction *action : main->toolsMenu()->actions())
        if (action->isVisible())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{"Diagnostics", "Options...", "Voice call", "SIM toolkit", "-", "Airplane mode",
                                    "Check for updates", "Restore factory settings", "-", "Help", "About pemdash"}));
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonMenu"))->isVisibleTo(main));
}

// The window paints first with its status strip; the connection strip, the first page
// (the data page) and the mini window are built just after that paint.
// The first frame is the window with its first page and its Connect strip; the mini
// window, never on the screen at the start, is built after the first paint.
TEST_F(QuentaMainWindowTest, ConnectionStripAndFirstPageAreInTheFirstFrameAndTheMiniWindowLater)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    auto built = [](FormId id) {
        const OvFormBase *form = registry().GetCachedForm(id);
        return form && form->isBuilt();
    };
    for (FormId id : {OvForms::Connect, OvForms::DataModule})
        EXPECT_TRUE(built(id)) << id;
    EXPECT_FALSE(built(OvForms::MiniMain));
    main->setWebViewsDelay(0);
    main->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return built(OvForms::MiniMain); }, 10000));

    // Once built, both show in the window.
    OvFormBase *connect = registry().GetCachedForm(OvForms::Connect);
    OvFormBase *data = registry().GetCachedForm(OvForms::DataModule);
    EXPECT_EQ(main->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetConnect"))->currentWidget(), connect);
    EXPECT_TRUE(QTest::qWaitFor([&] { return connect->isVisible() && data->uiRootWidget()->isVisible(); }, 1000));
    main->hide();
}

TEST_F(QuentaMainWindowTest, ConnectStripIsLaidOutOnceWhenShown)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    expectConnectStripSettledWhenShown(main);
}

TEST_F(QuentaMainWindowTest, BridgeLinksSwitchPagesAndUnknownNamesDoNothing)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    const struct {
        const char *link;
        int page;
    } cases[] = {{"SMS", OvForms::Sms},         {"sms", OvForms::Sms},   {"Call", OvForms::CallModule},
                 {"phonebook", OvForms::PhonebookModule}, {"SMS ", OvForms::PhonebookModule},
                 {"NetInfo", OvForms::DataModule}};
    for (const auto &c : cases) {
        main->sendLink(QString::fromLatin1(c.link));
        EXPECT_EQ(main->getCurFormId(), c.page) << c.link;
    }
    main->sendLink(QString());
    EXPECT_EQ(main->getCurFormId(), OvForms::DataModule);
}

TEST_F(QuentaMainWindowTest, AccountOpensUssdGroupOneOnlyWhenConfigured)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("AccountForUssd"), QStringLiteral("1"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("InitFormId"), QStringLiteral("FormIdHome"));
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    main->slotAccountButtonClicked();
    EXPECT_EQ(main->getCurFormId(), OvForms::UssdModule);
}

TEST_F(QuentaMainWindowTest, MainButtonStatusCoversThePortalButtons)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    const bool account = main->findChild<QPushButton *>(QStringLiteral("pushButtonAccount"))->isEnabled();
    main->setMainButtonStatus(false);
    for (const char *name : {"pushButtonQuentaHome", "pushButtonQuentaUssd", "pushButtonTools", "pushButtonHelpCall"})
        EXPECT_FALSE(main->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(main->findChild<QWidget *>(QStringLiteral("widgetWebToolbar"))->isEnabled());
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonAccount"))->isEnabled(), account);
    main->setMainButtonStatus(true);
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonTools"))->isEnabled());
}

TEST_F(QuentaMainWindowTest, OwnNumberFromTheSimIsPlainTextAndNeedsADigit)
{
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    auto *label = main->findChild<QLabel *>(QStringLiteral("labelMyPhoneNumber"));
    auto *sim = OvFormBase::getSimCardReadBean();
    sim->m_PinStatus = 1;
    sim->m_PhoneNumber = QStringLiteral("<b>0712</b>");
    main->slotSimCardStatusChanged();
    EXPECT_EQ(main->getMyPhoneNumber(), QStringLiteral("<b>0712</b>"));
    EXPECT_EQ(label->text(), QStringLiteral("My Number: <b>0712</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    sim->m_PhoneNumber = QStringLiteral("unknown");
    main->slotSimCardStatusChanged();
    EXPECT_TRUE(main->getMyPhoneNumber().isEmpty());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(main->getUssdComandStatus());
}

// A side button whose target the configuration leaves out takes no click and its tool
// tip says why; with a target it is on and its tip says what it does.
namespace {
struct SideButtonCase {
    const char *button;
    bool enabled;
    const char *tipId;
};
void expectSideButtons(OvFormMain_Quenta *main, std::initializer_list<SideButtonCase> cases)
{
    for (const SideButtonCase &c : cases) {
        auto *button = main->findChild<QPushButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.button;
        EXPECT_EQ(button->toolTip(), OvLanguageTool::GetInstance()->GetWording(QString::fromLatin1(c.tipId))) << c.button;
        EXPECT_FALSE(button->toolTip().isEmpty()) << c.button;
    }
}
} // namespace

TEST_F(QuentaMainWindowTest, SideButtonsWithoutATargetAreOffAndSayWhy)
{
    setConfig(QStringLiteral("UpdateConfig"), QStringLiteral("EnableUpdate"), QStringLiteral("0"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UpgradeUrl"), QString());
    QFile::remove(path(QStringLiteral("Help/FAQ.html")));
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    expectSideButtons(main, {{"pushButtonAccount", false, "MainForm_pushButtonAccount_NotSet_Tip"},
                             {"pushButtonUpgrade", false, "MainForm_pushButtonUpgrade_NotSet_Tip"},
                             {"pushButtonHelpCall", false, "MainForm_pushButtonHelpCall_NotSet_Tip"},
                             {"pushButtonFaq", false, "MainForm_pushButtonFaq_NotSet_Tip"}});
    // The modem's state never turns on a help line that has no number.
    main->setMainButtonStatus(true);
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonHelpCall"))->isEnabled());
}

TEST_F(QuentaMainWindowTest, SideButtonsWithATargetAreOnAndSayWhatTheyDo)
{
    setConfig(QStringLiteral("UpdateConfig"), QStringLiteral("EnableUpdate"), QStringLiteral("1"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("AccountUrl"), QStringLiteral("https://account.example.org/"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("HelpCallNum"), QStringLiteral("+4930123456"));
    OvFormMain_Quenta *main = window();
    ASSERT_NE(main, nullptr);
    main->setMainButtonStatus(true);
    // Upgrade without a page of the operator checks for a newer program.
    expectSideButtons(main, {{"pushButtonAccount", true, "MainForm_pushButtonAccount_Tip"},
                             {"pushButtonUpgrade", true, "MainForm_pushButtonUpgrade_Tip"},
                             {"pushButtonHelpCall", true, "MainForm_pushButtonHelpCall_Tip"},
                             {"pushButtonFaq", true, "MainForm_pushButtonFaq_Tip"}});
}

} // namespace
