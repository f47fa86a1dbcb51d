// The Quenta main window's own number against the real services and the simulated
// modem: taken from the SIM when it holds one, else asked once with "*282#" while the
// SIM stays ready; the USSD page's send button is off while the answer is awaited.
#include "FormCall/OvFormUssdSend.h"
#include "OvFormMain_Quenta.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "RegistryFormsSimFixture.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using ovtest::WaitUntil;

// Runs the main window against a simulated modem and checks where its own number comes from and
// how often the modem is asked for it. Each derived fixture describes a SIM or USSD answer in
// profileText and then calls the base SetUp. Most tests go through startWindow(), which builds the
// window and the USSD page before the program starts. They then wait on the window's number, its
// query state or the modem's command log, and compare the label and the send button.
const std::string kAsk = "AT+CUSD=1,*282#,15";

class QuentaOwnNumberSimTest : public ovtest::RegistryFormsSimTest {
protected:
    void SetUp() override
    {
        RegistryFormsSimTest::SetUp();
        // Set before the window is built, since the setting names the .ui file for the main form.
        setConfig("UiFileConfig", "MainForm", "MainForm_Quenta.ui");
    }
    // The window and the USSD page built, the program started with its SIM ready.
    OvFormMain_Quenta *startWindow(int answerMs = OvFormMain_Quenta::kOwnNumberAnswerMs)
    {
        OvFormMain_Quenta *main = form<OvFormMain_Quenta>(OvForms::Main);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; callers check the pointer themselves.
        EXPECT_NE(main, nullptr);
        EXPECT_NE(form<OvFormUssdSend>(OvForms::UssdSend), nullptr);
        // The answer interval is set before start(), so it is in place when the query is sent.
        if (main)
            main->setOwnNumberAnswerInterval(answerMs);
        start();
        EXPECT_TRUE(WaitUntil([] { return started(); }, 30000));
        return main;
    }
    // Counts the log entries equal to kAsk in full; a command written in any other form would not
    // be counted.
    long asked() const
    {
        const auto commands = sim->commands();
        return std::count(commands.begin(), commands.end(), kAsk);
    }
    // The page must have been built before this is called, as GetCachedForm gives null until then.
    static QPushButton *sendButton()
    {
        return OvTopFormManager::GetInstance()->GetCachedForm(OvForms::UssdSend)->findChild<QPushButton *>(
            QStringLiteral("pushButtonSend"));
    }
    static QString label(OvFormMain_Quenta *main)
    {
        return main->findChild<QLabel *>(QStringLiteral("labelMyPhoneNumber"))->text();
    }
    static OvServiceUssdBeanForUiRead *ussdBean()
    {
        // The cast is unchecked, so the service id and the bean type have to match.
        return static_cast<OvServiceUssdBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceUssd));
    }
    static OvServiceNetworkBeanForUiRead *network()
    {
        return static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    }
};

class QuentaOwnNumberAnswered : public QuentaOwnNumberSimTest {
protected:
    void SetUp() override
    {
        // Assigned ahead of the base SetUp, as in the other derived fixtures, so the text is there
        // when the set-up runs.
        profileText = "[ussd]\n*282# = Your number is:0712345678\n";
        QuentaOwnNumberSimTest::SetUp();
    }
};

TEST_F(QuentaOwnNumberAnswered, AskedOnceAndShownWhenTheSimHasNoNumber)
{
    OvFormMain_Quenta *main = startWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return main->getMyPhoneNumber() == QLatin1String("0712345678"); }, 30000))
        << "asked " << asked() << " times, domain " << network()->m_RegisterDomain << ", query "
        << main->ownNumberQueryState() << ", shown \"" << label(main).toStdString() << "\", answer " << ussdBean()->m_ResponseStatus << " \""
        << ussdBean()->m_ResponseText.toStdString() << "\"";
    EXPECT_EQ(label(main), QStringLiteral("My Number: 0712345678"));
    EXPECT_TRUE(sendButton()->isEnabled());
    // Later network changes do not ask again while the SIM stays ready.
    emit network()->signalStatusChanged();
    emit network()->signalStatusChanged();
    // Lets queued slots run, so that a second query set off by the signals could show up in the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(main->ownNumberQueryState(), OvFormMain_Quenta::QueryDone);
    // The SIM and its phone book announce themselves ready again (as they do when their
    // reads end after the answer): a SIM without a number leaves the told one shown.
    emit OvServiceManager::GetReadBean(ServiceSimCard)->signalStatusChanged();
    emit static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook))
        ->signalSimStatusReady();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->getMyPhoneNumber(), QStringLiteral("0712345678"));
    EXPECT_EQ(label(main), QStringLiteral("My Number: 0712345678"));
}

class QuentaOwnNumberOnSim : public QuentaOwnNumberSimTest {
protected:
    void SetUp() override
    {
        // The SIM and the USSD answer hold different numbers, so the shown text tells which source
        // was used.
        profileText = "[sim]\nown_number = +255712000111\n[ussd]\n*282# = Your number is:0712345678\n";
        QuentaOwnNumberSimTest::SetUp();
    }
};

TEST_F(QuentaOwnNumberOnSim, TheSimsNumberIsShownAndNothingIsAsked)
{
    OvFormMain_Quenta *main = startWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return main->getMyPhoneNumber() == QLatin1String("+255712000111"); }, 30000));
    auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    // Gives the start-up time to go on until SMS is ready; a count of 0 taken at once could just
    // mean that the query was still to come.
    WaitUntil([&] { return sms->m_SmsReady; }, 20000);
    emit network()->signalStatusChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked(), 0);
    EXPECT_EQ(label(main), QStringLiteral("My Number: +255712000111"));
}

class QuentaOwnNumberUnanswered : public QuentaOwnNumberSimTest {
protected:
    void SetUp() override
    {
        profileText = "[ussd]\n*282# = !silent\n";
        QuentaOwnNumberSimTest::SetUp();
    }
};

TEST_F(QuentaOwnNumberUnanswered, TheSendButtonComesBackWhenTheAnswerTimerEnds)
{
    // With 300 ms the timer ends well within the 5 seconds allowed for QueryDone below.
    OvFormMain_Quenta *main = startWindow(300);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return asked() == 1; }, 30000)) << "domain " << network()->m_RegisterDomain;
    // Waiting: the USSD page may not send meanwhile.
    if (main->ownNumberQueryState() == OvFormMain_Quenta::QueryWaiting) {
        // Checked only while still waiting, because the 300 ms may already be over when the
        // command is seen in the log.
        EXPECT_FALSE(sendButton()->isEnabled());
    }
    ASSERT_TRUE(WaitUntil([&] { return main->ownNumberQueryState() == OvFormMain_Quenta::QueryDone; }, 5000));
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_TRUE(main->getMyPhoneNumber().isEmpty());
    EXPECT_TRUE(main->getUssdComandStatus());
}

TEST_F(QuentaOwnNumberUnanswered, APageFirstOpenedWhileTheAnswerIsAwaitedHoldsSend)
{
    // Builds the main window alone; startWindow() would also build the USSD page, which has to be
    // absent until the query is under way.
    OvFormMain_Quenta *main = form<OvFormMain_Quenta>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    // Longer than the 30 second waits below, so the timer does not end the query before the page
    // is opened.
    main->setOwnNumberAnswerInterval(60000);
    start();
    ASSERT_TRUE(WaitUntil([] { return started(); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return asked() == 1; }, 30000)) << "domain " << network()->m_RegisterDomain;
    // Without a query in progress, a disabled button at the end would prove nothing about waiting.
    ASSERT_EQ(main->ownNumberQueryState(), OvFormMain_Quenta::QueryWaiting);
    ASSERT_EQ(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::UssdSend), nullptr);
    // The page is created only now, after the query began, so it has to take up the waiting state
    // as it is built.
    ASSERT_NE(form<OvFormUssdSend>(OvForms::UssdSend), nullptr);
    EXPECT_FALSE(sendButton()->isEnabled());
}

} // namespace
