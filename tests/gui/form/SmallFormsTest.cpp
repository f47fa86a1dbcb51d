// The small stand-alone forms: start-up picture, About, guide box, home page, mini main
// window, update-check result and the hidden credits dialog, offscreen against the
// staged program folder.
#include "FormTestFixture.h"

#include "FormSmall/OvFormAbout.h"
#include "FormSmall/OvFormEasterEgg.h"
#include "FormSmall/OvFormGuideBox.h"
#include "FormMain/OvFormMain.h"
#include "FormSmall/OvFormHome.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "FormSmall/OvFormMiniMain.h"
#include "FormSmall/OvFormUpdateHttpRequest.h"
#include "FormSmall/OvFormWelcome.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTimerEvent>

using namespace ovtest;

namespace {

// Stands in for the main window's tray icon: counts its restore requests.
class TrayStandIn : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int restores = 0;
public slots:
    // The class is private to this file, so the mini window can only reach this slot by its name
    // through the meta-object. Renaming it would leave the count at 0.
    void slotMaximizeMainWindow() { ++restores; }
};

// A missing button gives a marker text instead of a null dereference, so the comparison in the
// test fails with a readable message.
QString buttonText(OvFormBase *form, const char *name)
{
    auto *button = form->findChild<QPushButton *>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("<missing>");
}

// A missing button counts as disabled. A false result alone therefore doesn't prove that the
// button exists; the guide test also expects true for the same button once the second page is up.
bool buttonEnabled(OvFormBase *form, const char *name)
{
    auto *button = form->findChild<QPushButton *>(QString::fromLatin1(name));
    return button && button->isEnabled();
}

} // namespace

TEST_F(FormTest, WelcomeIsAnUntranslatedPictureAndAboutClosesWithItsButton)
{
    auto *welcome = built<OvFormWelcome>(OvForms::Welcome);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->objectName(), QStringLiteral("WelcomeForm"));
    EXPECT_TRUE(welcome->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(welcome->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(welcome->isDragEnabled());
    // One log line means the controls were generated once from the ui file while the form was
    // built.
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormWelcome::GenerateFormCtrl  uiFile=")).size(), 1);
    // A language change marks nothing it would translate.
    welcome->slotDefaultLanguageChanged();
    welcome->show();
    EXPECT_TRUE(welcome->isVisible());
    welcome->hide();

    auto *about = built<OvFormAbout>(OvForms::About);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isDragEnabled());
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormAbout::GenerateFormCtrl  uiFile=")).size(), 1);
    auto *version = about->findChild<QLabel *>(QStringLiteral("labelVersion"));
    ASSERT_NE(version, nullptr);
    // Compared with the wording table rather than a literal, so a reworded text doesn't break the
    // test.
    EXPECT_EQ(version->text(), about->GetWording(QStringLiteral("AboutForm_labelVersion_Str")));
    // Two rounds show that closing hides the form without destroying it: the second show() works
    // on the same object, and the registry still returns that pointer afterwards.
    for (int round = 0; round < 2; ++round) {
        about->show();
        ASSERT_TRUE(about->isVisible());
        about->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
        EXPECT_FALSE(about->isVisible());
    }
    EXPECT_EQ(registry().GetOvForm(OvForms::About), about);
}

TEST_F(FormTest, GuidePagesOnWithNextBackAndFinish)
{
    auto *guide = built<OvFormGuideBox>(OvForms::GuideBox);
    ASSERT_NE(guide, nullptr);
    auto *stack = guide->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetGuide"));
    ASSERT_NE(stack, nullptr);
    // The page walk below counts on exactly the indexes 0, 1 and 2, so another number of pages
    // stops the test here.
    ASSERT_EQ(stack->count(), 3);
    // The launch button shows only when configured.
    EXPECT_TRUE(guide->findChild<QPushButton *>(QStringLiteral("pushButtonLaunchExApp"))->isHidden());

    guide->show();
    EXPECT_EQ(stack->currentIndex(), 0);
    // The first page has nothing before it, so Back starts disabled and is enabled once the index
    // reaches 1.
    EXPECT_FALSE(buttonEnabled(guide, "pushButtonBack"));
    EXPECT_EQ(buttonText(guide, "pushButtonNext"), QStringLiteral("Next >"));

    guide->slotNext();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_TRUE(buttonEnabled(guide, "pushButtonBack"));
    EXPECT_EQ(buttonText(guide, "pushButtonNext"), QStringLiteral("Next >"));
    guide->slotNext();
    EXPECT_EQ(stack->currentIndex(), 2);
    // The caption changes on arriving at the last page (index 2 of 3), before the press that
    // finishes the guide.
    EXPECT_EQ(buttonText(guide, "pushButtonNext"), QStringLiteral("Finish"));
    // Leaving the last page backwards has to undo the caption as well as the index.
    guide->slotBack();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(buttonText(guide, "pushButtonNext"), QStringLiteral("Next >"));
    guide->slotBack();
    EXPECT_EQ(guide->pageIndex(), 0);
    EXPECT_FALSE(buttonEnabled(guide, "pushButtonBack"));
    // Back on the first page stays there.
    guide->slotBack();
    EXPECT_EQ(guide->pageIndex(), 0);

    // Two steps from page 0 reach page 2 with the guide still open; the third press is the one
    // that accepts and hides it.
    guide->slotNext();
    guide->slotNext();
    EXPECT_TRUE(guide->isVisible());
    // Clicks the real button rather than calling the slot, so the connection between them is
    // covered too.
    guide->findChild<QPushButton *>(QStringLiteral("pushButtonNext"))->click();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->result(), QDialog::Accepted);

    // The opener starts it again from the first page; Cancel rejects.
    guide->initFormBeforeShow();
    // The previous run ended on page 2. Without the reset in initFormBeforeShow() the dialog would
    // open again where it was left.
    EXPECT_EQ(stack->currentIndex(), 0);
    guide->show();
    guide->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
    EXPECT_EQ(guide->result(), QDialog::Rejected);

    // A guide of one page: the first press finishes it.
    while (stack->count() > 1)
        delete stack->widget(stack->count() - 1);
    // Deleting a page widget also takes it out of the stack, so count() falls from 3 to 1 and the
    // loop ends with the first page left.
    guide->initFormBeforeShow();
    guide->show();
    // The single page is first and last at once. The caption is still that of a first page, yet
    // slotNext() accepts straight away instead of moving on.
    EXPECT_EQ(buttonText(guide, "pushButtonNext"), QStringLiteral("Next >"));
    guide->slotNext();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->result(), QDialog::Accepted);
}

TEST_F(FormTest, GuideLaunchButtonWhenConfiguredOnlyClosesTheGuide)
{
    // Both settings are written before the form is built, so they are in place for whatever it
    // reads during construction.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("NeedLaunchBtn"), QStringLiteral("1"));
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("GuideExAppName"), QStringLiteral("touch /tmp/x"));
    auto *guide = built<OvFormGuideBox>(OvForms::GuideBox);
    ASSERT_NE(guide, nullptr);
    auto *launch = guide->findChild<QPushButton *>(QStringLiteral("pushButtonLaunchExApp"));
    ASSERT_NE(launch, nullptr);
    // isHidden() and not isVisible(): the guide hasn't been shown yet, and a child of a hidden
    // window is never visible, whatever its own setting.
    EXPECT_FALSE(launch->isHidden());
    guide->show();
    launch->click();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->result(), QDialog::Accepted);
}

// The home page's overview follows the services: the network with its signal and
// roaming, the connection with its time, unread messages and missed calls in words
// with their plural forms; its buttons open the main window's pages.
// The main window built and its home page with it.
class HomePageTest : public FormTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the main window, then the home page. A failed ASSERT
        // here makes the test framework skip the test body, but TearDown() still runs.
        FormTest::SetUp();
        m_Main = registry().GetOvForm(OvForms::Main);
        ASSERT_NE(m_Main, nullptr);
        m_Main->initFormUi();
        m_Home = built<OvFormHome>(OvForms::Home);
        ASSERT_NE(m_Home, nullptr);
    }
    // The read-beans live on into the next test of this program.
    void TearDown() override
    {
        // The tests write straight into these shared beans, so connection state, counts and names
        // are put back before the base fixture is taken down.
        OvFormBase::getNetworkReadBean()->ClearStatus();
        OvFormBase::getConnectReadBean()->ClearStatus();
        OvFormBase::getSmsReadBean()->m_NewSmsCount = 0;
        // The voice bean is checked because it may be null; the counting test asserts it for the
        // same reason.
        if (OvServiceVoiceBeanForUiRead *voice = OvFormBase::getVoiceReadBean())
            voice->m_UnreadMissedCallCount = 0;
        FormTest::TearDown();
    }
    // A missing label returns its own name in the text, so a failing comparison says which label
    // the ui file lacks.
    QString text(const char *name) const
    {
        auto *label = m_Home->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

    // Taken from the registry and not deleted here. It is held as the base type, so calls
    // belonging to the main form need a cast.
    OvFormBase *m_Main = nullptr;
    OvFormHome *m_Home = nullptr;
};

TEST_F(HomePageTest, IsBuiltOnceFromItsUiFileWithItsTitle)
{
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormHome::GenerateFormCtrl  uiFile=")).size(), 1);
    EXPECT_EQ(text("labelTitle"), QStringLiteral("Home"));
}

TEST_F(HomePageTest, TellsTheNetworkItsSignalAndRoaming)
{
    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    network->m_PlmnDisplayName = QStringLiteral("PEM Net");
    network->m_ServiceName = QStringLiteral("UMTS");
    network->m_SignalLevel = 3;
    network->m_RoamState = QStringLiteral("ROAM_ON");
    // The fields are assigned directly, which tells nobody. The signal is what makes the page read
    // the bean again.
    emit network->signalStatusChanged();
    EXPECT_EQ(text("labelNetworkName"), QStringLiteral("PEM Net"));
    EXPECT_EQ(text("labelNetworkDetail"), QStringLiteral("Signal 3/5 · Roaming"));
    // The level in the bean is still 3, but without service the page has to show 0 of 5. Clearing
    // the roaming state also removes the roaming part of the line.
    network->m_ServiceName = QStringLiteral("No service");
    network->m_RoamState.clear();
    emit network->signalStatusChanged();
    EXPECT_EQ(text("labelNetworkDetail"), QStringLiteral("Signal 0/5"));
}

TEST_F(HomePageTest, TellsTheConnectionAndHowLongItHasLasted)
{
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    EXPECT_EQ(text("labelConnectionState"), QStringLiteral("Disconnected"));
    connection->m_ConnectState = CONNECT_STATE_CONNECTED;
    // 65000 ms are 65 seconds, that is 1 minute and 5 seconds, shown as 00:01:05.
    connection->m_ConnectionInfo.m_DurationInMS = 65000;
    // The state is both stored in the bean and sent with the signal, so the two must be given the
    // same value.
    connection->EmitSignalConnectStatusChanged(CONNECT_STATE_CONNECTED);
    EXPECT_EQ(text("labelConnectionState"), QStringLiteral("Connected"));
    EXPECT_EQ(text("labelConnectionDetail"), QStringLiteral("Connected for: 00:01:05"));
    connection->m_ConnectState = CONNECT_STATE_DISCONNECTED;
    connection->EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
}

TEST_F(HomePageTest, CountsUnreadMessagesAndMissedCalls)
{
    OvServiceSmsBeanForUiRead *sms = OvFormBase::getSmsReadBean();
    OvServiceVoiceBeanForUiRead *voice = OvFormBase::getVoiceReadBean();
    ASSERT_NE(voice, nullptr);
    // The rows cover none, one and several, because each has its own wording. The last row uses
    // different numbers, 12 and 3, so exchanged labels would be noticed.
    const struct {
        int unread, missed;
        const char *messages, *calls;
    } counts[] = {{0, 0, "No unread messages", "No missed calls"},
                  {1, 1, "1 unread message", "1 missed call"},
                  {12, 3, "12 unread messages", "3 missed calls"}};
    for (const auto &c : counts) {
        SCOPED_TRACE(c.unread);
        sms->m_NewSmsCount = c.unread;
        emit sms->signalSmsUnreadCountChanged();
        voice->m_UnreadMissedCallCount = c.missed;
        // Unlike the message signal, this one carries the count itself, so the field and the
        // argument are kept equal.
        emit voice->signalMissedCallCountChanged(c.missed);
        EXPECT_EQ(text("labelMessagesCount"), QLatin1String(c.messages));
        EXPECT_EQ(text("labelCallsCount"), QLatin1String(c.calls));
    }
}

// The messages button opens the page the main window's own button opens.
TEST_F(HomePageTest, TheMessagesButtonOpensTheMessagesPage)
{
    auto *open = m_Home->findChild<QPushButton *>(QStringLiteral("pushButtonHomeMessages"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isHidden());
    // The click has to open the page even when nothing is unread.
    OvFormBase::getSmsReadBean()->m_NewSmsCount = 0;
    open->click();
    EXPECT_EQ(qobject_cast<OvFormMain *>(m_Main)->getCurFormId(), OvForms::Sms);
}

TEST_F(FormTest, MiniWindowRestoresTheMainWindowInEveryStateAndHides)
{
    auto *mini = built<OvFormMiniMain>(OvForms::MiniMain);
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    OvFormBase *main = registry().GetOvForm(OvForms::Main);
    ASSERT_NE(main, nullptr);
    main->initFormUi();
    auto *restore = mini->findChild<QPushButton *>(QStringLiteral("pushButtonMiniMax"));
    ASSERT_NE(restore, nullptr);

    // The ways the main window can be out of reach or already in view. The same button must end in
    // the same result from each of them.
    const std::vector<std::pair<const char *, std::function<void()>>> states{
        {"hidden", [main] { main->hide(); }},
        {"minimised", [main] { main->showMinimized(); }},
        {"visible", [main] { main->showNormal(); }},
    };
    for (const auto &[name, enter] : states) {
        SCOPED_TRACE(name);
        enter();
        // The mini window is shown again in each round because the restore of the round before has
        // hidden it.
        mini->show();
        restore->click();
        EXPECT_TRUE(main->isVisible());
        // Checked besides visibility, since Qt still reports a minimised window as visible.
        EXPECT_FALSE(main->isMinimized());
        EXPECT_FALSE(mini->isVisible());
    }

    // The main window's own tray icon does the restoring; a stand-in shows the
    // road when the main window has no real one.
    EXPECT_NE(main->findChild<QSystemTrayIcon *>(), nullptr);
    qDeleteAll(main->findChildren<QSystemTrayIcon *>());
    // Made a child of the main window, where the tray icon was found too. The main window also
    // deletes it.
    auto *tray = new TrayStandIn(main);
    main->hide();
    mini->show();
    restore->click();
    EXPECT_EQ(tray->restores, 1);
    EXPECT_FALSE(mini->isVisible());

    mini->show();
    mini->findChild<QPushButton *>(QStringLiteral("pushButtonMiniMini"))->click();
    EXPECT_FALSE(mini->isVisible());
    // The second button just hides the mini window: the count stays at the 1 reached before.
    EXPECT_EQ(tray->restores, 1);
}

class UpdateResultTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The browser launcher writes what it was handed.
        const QString launcher = path(QStringLiteral("Data/launchFirefox.sh"));
        // arg() replaces %1 with the path of opened.txt. The shell's $1 and the %s of printf are
        // no place markers for it and reach the script unchanged.
        writeFile(QStringLiteral("Data/launchFirefox.sh"),
                  QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1\"\n").arg(path(QStringLiteral("opened.txt"))));
        // A freshly written file isn't executable, and the script has to be startable as a
        // program.
        QFile(launcher).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        form = built<OvFormUpdateHttpRequest>(OvForms::UpdateHttpRequest);
        ASSERT_NE(form, nullptr);
        form->setModal(true);
        browser = form->findChild<QTextBrowser *>(QStringLiteral("textBrowserUpdateAddress"));
        ASSERT_NE(browser, nullptr);
    }
    // Empty both while the file doesn't exist and while nothing is in it, so a waiting test can
    // simply poll for a text.
    QString opened() const
    {
        QFile file(path(QStringLiteral("opened.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    OvFormUpdateHttpRequest *form = nullptr;
    QTextBrowser *browser = nullptr;
};

TEST_F(UpdateResultTest, AddressBecomesALinkAndNothingFoundSpeaksOnlyForAManualCheck)
{
    EXPECT_TRUE(browser->toPlainText().isEmpty());
    // The first argument marks an automatic check. With no address found, such a check stays
    // silent, while the manual one below says so.
    form->showUpdateResult(true, QString());
    EXPECT_FALSE(form->isVisible());

    form->showUpdateResult(false, QString());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(browser->toPlainText(), form->GetWording(QStringLiteral("UpdateManual_CheckStateNotFoundPackage_str")));

    // A second check while visible replaces the text.
    form->showUpdateResult(true, QStringLiteral("www.example.org/pemdash-1.1.tar.gz <b>new</b>"));
    EXPECT_TRUE(form->isVisible());
    const QString html = browser->toHtml();
    // The bare www address gets a scheme in its link target. The whole HTML is printed on failure
    // because the browser writes its own markup around it.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://www.example.org/pemdash-1.1.tar.gz\""))) << html.toStdString();
    EXPECT_TRUE(browser->toPlainText().startsWith(form->GetWording(QStringLiteral("UpdateConfirm_ConfirmUpdate_str"))));
    // The tags are part of the plain text, which shows that the server's answer is escaped and not
    // rendered as markup.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("<b>new</b>")));
    EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("NotFoundPackage")));

    form->findChild<QPushButton *>(QStringLiteral("pushButtonWaitCancel"))->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(UpdateResultTest, ClickedLinkGoesToTheBrowserWithASchemeAndHidesTheDialog)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("www.example.org/a.tar.gz"), QStringLiteral("http://www.example.org/a.tar.gz")},
        {QStringLiteral("WWW.example.org/b"), QStringLiteral("http://WWW.example.org/b")},
        {QStringLiteral("https://updates.example.org/c"), QStringLiteral("https://updates.example.org/c")},
    };
    for (const auto &[link, expected] : cases)
        EXPECT_EQ(OvFormUpdateHttpRequest::browserAddress(QUrl(link)), expected);

    form->showUpdateResult(false, QStringLiteral("www.example.org/a.tar.gz"));
    // The signal is emitted directly, which spares the test from finding the link's position for a
    // mouse click.
    emit browser->anchorClicked(QUrl(QStringLiteral("www.example.org/a.tar.gz")));
    EXPECT_FALSE(form->isVisible());
    // The launcher is a separate process, so its file appears some time after the dialog has gone.
    EXPECT_TRUE(waitUntil([this] { return !opened().isEmpty(); }));
    EXPECT_EQ(opened(), QStringLiteral("http://www.example.org/a.tar.gz"));
}

class CreditsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The interval is a static setting of the class and outlives the test. The short 30 ms
        // keep the timer test quick, and TearDown() sets 3000 again for whatever runs next.
        OvFormEasterEgg::SetIntervalMs(30);
    }
    void TearDown() override
    {
        OvFormEasterEgg::SetIntervalMs(3000);
        FormTest::TearDown();
    }
};

TEST_F(CreditsTest, KeyCombinationNeedsCtrlAltShiftAndP)
{
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // Each of the three modifiers is left out once, then the letter is changed. An additional
    // keypad modifier must not spoil the combination.
    const std::vector<std::tuple<int, Qt::KeyboardModifiers, bool>> cases{
        {Qt::Key_P, all, true},
        {Qt::Key_P, all | Qt::KeypadModifier, true},
        {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_P, Qt::AltModifier | Qt::ShiftModifier, false},
        {Qt::Key_O, all, false},
    };
    for (const auto &[key, modifiers, expected] : cases) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        EXPECT_EQ(OvFormEasterEgg::isKeyCombination(&event), expected) << key << ' ' << int(modifiers);
    }
}

TEST_F(CreditsTest, NothingHappensWithoutTheFirstPicture)
{
    // The picture has to be gone before the call. The form isn't even created then, which the null
    // from the registry shows.
    QFile::remove(path(QStringLiteral("Skin/hero.png")));
    OvFormEasterEgg::showEasterEggForm();
    EXPECT_EQ(registry().GetCachedForm(OvForms::EasterEgg), nullptr);
}

TEST_F(CreditsTest, PicturesTakeTurnsUntilClosedAndEachOpeningStartsWithTheFirst)
{
    // The form takes the size of its picture, so the size tells which picture is on. That works
    // only if both files load and differ in size, hence the two asserts.
    const QSize hero = QPixmap(path(QStringLiteral("Skin/hero.png"))).size();
    const QSize team = QPixmap(path(QStringLiteral("Skin/team.png"))).size();
    ASSERT_FALSE(hero.isEmpty());
    ASSERT_NE(hero, team);
    // The form's own timer is set far off and its ticks are given one at a time, so
    // each picture is looked at after exactly one turn however slow the machine is.
    OvFormEasterEgg::SetIntervalMs(3600 * 1000);

    // The second opening follows one that was closed by the test, and has to begin with the first
    // picture again.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        std::vector<QSize> sizes;
        std::vector<bool> shown;
        int timerWhileOpen = 0;
        // Queued before the opening call, because that call returns only after the form is closed.
        // The lambda runs in its event loop, while the captured locals are still alive.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<OvFormEasterEgg *>(registry().GetCachedForm(OvForms::EasterEgg));
            ASSERT_NE(form, nullptr);
            sizes.push_back(form->size());
            EXPECT_TRUE(form->styleSheet().contains(QStringLiteral("border-image:url(Skin/hero.png) 15 15 15 15;")));
            timerWhileOpen = form->timerId();
            ASSERT_NE(timerWhileOpen, 0);
            // Shown, faded out, shown again: the second picture, then the first.
            for (int turn = 0; turn < 3; ++turn) {
                // The tick carries the form's own timer id, so it looks like one of its timer's
                // events. The id is read anew each turn in case the form has restarted the timer.
                QTimerEvent tick(form->timerId());
                QCoreApplication::sendEvent(form, &tick);
                shown.push_back(form->isPictureShown());
                sizes.push_back(form->size());
            }
            // Ends the event loop of the opening call; without it the test would wait there.
            form->close();
        });
        OvFormEasterEgg::showEasterEggForm();
        auto *form = qobject_cast<OvFormEasterEgg *>(registry().GetCachedForm(OvForms::EasterEgg));
        ASSERT_NE(form, nullptr);
        // A value other than 0 proves that the lambda ran and found a running timer, so the 0
        // expected next means the timer was stopped by closing.
        EXPECT_NE(timerWhileOpen, 0);
        EXPECT_EQ(form->timerId(), 0);
        EXPECT_FALSE(form->isVisible());
        // Tick 1 shows the second picture, tick 2 fades it out and leaves the size alone, tick 3
        // shows the first again. The sizes are therefore hero, team, team, hero.
        EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
        // One size before the ticks and one after each of the three. Asserted, because a lambda
        // that ended early would leave fewer entries than the indexes below read.
        ASSERT_EQ(sizes.size(), 4u);
        EXPECT_EQ(sizes[0], hero);
        EXPECT_EQ(sizes[1], team);
        EXPECT_EQ(sizes[2], team);
        EXPECT_EQ(sizes[3], hero);
    }
    EXPECT_FALSE(formLogWith(QStringLiteral("OvFormEasterEgg::closeEvent")).isEmpty());
    EXPECT_FALSE(formLogWith(QStringLiteral("OvFormEasterEgg::timerEvent")).isEmpty());
}

TEST_F(CreditsTest, TheFormsOwnTimerTurnsThePicture)
{
    bool turned = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<OvFormEasterEgg *>(registry().GetCachedForm(OvForms::EasterEgg));
        ASSERT_NE(form, nullptr);
        // The 30 ms timer of the fixture, not a tick given by the test.
        waitUntil([form] { return form->isPictureShown(); });
        // Read again after the wait, which may also have ended by running out of time. The form is
        // closed in both cases so that the opening call returns.
        turned = form->isPictureShown();
        form->close();
    });
    OvFormEasterEgg::showEasterEggForm();
    EXPECT_TRUE(turned);
}

#include "SmallFormsTest.moc"
