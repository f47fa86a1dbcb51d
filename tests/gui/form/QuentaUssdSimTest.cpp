// The edition USSD pages against the real USSD and SMS services and the simulated
// modem, with the shipped registry: the Quenta send page keeps Send off while the main
// window asks for the own number, shows only the answers to its own requests, and its
// usage button sends the usage query by SMS; the R19K editor edits shortcuts in place.
#include "FormCall/OvFormUssdModule.h"
#include "OvFormMain_Quenta.h"
#include "OvFormUssdEdit_R19K.h"
#include "OvFormUssdSend_Quenta.h"
#include "HeldDatabase.h"
#include "OvDbSqliteBase.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
#include "OvStallWatch.h"
#include "StoreWrites.h"
#include "OvTopFormManager.h"
#include "OvUssdRecord.h"
#include "RegistryFormsSimFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

using ovtest::WaitUntil;

template <class W>
W *quentaUssdChild(QWidget *form, const char *name)
{
    return form->findChild<W *>(QString::fromLatin1(name));
}

class QuentaUssdSimTest : public ovtest::RegistryFormsSimTest {
protected:
    void SetUp() override
    {
        // The own-number query stays unanswered until a test answers it.
        profileText = "[ussd]\n*282# = !silent\n";
        RegistryFormsSimTest::SetUp();
        setConfig("UiFileConfig", "MainForm", "MainForm_Quenta.ui");
        setConfig("UiFileConfig", "UssdFormSend", "UssdFormSend_Quenta.ui");
    }
    // The program started with SMS ready and the main window's USSD button pressed.
    void startUssdPage()
    {
        main = form<OvFormMain_Quenta>(OvForms::Main);
        ASSERT_NE(main, nullptr);
        page = form<OvFormUssdSend_Quenta>(OvForms::UssdSend);
        ASSERT_NE(page, nullptr);
        start();
        ASSERT_TRUE(WaitUntil([] { return started(); }, 30000));
        auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
        ASSERT_TRUE(WaitUntil([&] { return sms->m_SmsReady; }, 30000));
        main->slotUssdButtonClicked();
    }
    // The shortcut changes asked for so far are written or refused.
    static bool shortcutsWritten()
    {
        return ovtest::UntilWritten(
            static_cast<OvServiceUssdBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceUssd)),
            &OvServiceUssdBeanForUiRead::m_WriteTicket, &OvServiceUssdBeanForUiRead::m_WrittenTicket);
    }
    long count(const std::string &line) const
    {
        const auto commands = sim->commands();
        return std::count(commands.begin(), commands.end(), line);
    }
    QPushButton *button(const char *name) const { return quentaUssdChild<QPushButton>(page, name); }
    QString answer() const { return quentaUssdChild<QTextEdit>(page, "textEditUssdResult")->toPlainText(); }
    bool buttonsBack() const
    {
        return button("pushButtonCheckUsageSend")->isEnabled() && button("pushButtonGoToSmsBox")->isEnabled();
    }
    void typeAndSend(const char *code) const
    {
        auto *input = quentaUssdChild<QLineEdit>(page, "lineEditSendCommand");
        input->clear();
        QTest::keyClicks(input, QString::fromLatin1(code));
        button("pushButtonSend")->click();
    }

    OvFormMain_Quenta *main = nullptr;
    OvFormUssdSend_Quenta *page = nullptr;
};

TEST_F(QuentaUssdSimTest, SendWaitsForTheOwnNumberAndOnlyAnswersToThisPagesRequestsAreShown)
{
    startUssdPage();
    EXPECT_EQ(quentaUssdChild<QLabel>(page, "labelPrepaid")->text(), QStringLiteral("For Prepaid"));
    ASSERT_TRUE(WaitUntil([&] { return count("AT+CUSD=1,*282#,15") == 1; }, 30000));
    ASSERT_EQ(main->ownNumberQueryState(), OvFormMain_Quenta::QueryWaiting);
    EXPECT_FALSE(button("pushButtonSend")->isEnabled()) << "no request of the page while the query waits";
    EXPECT_TRUE(button("pushButtonCheckUsageSend")->isEnabled()) << "SMS is ready";
    page->slotSetSendSmsButtonReady();
    EXPECT_FALSE(button("pushButtonSend")->isEnabled()) << "SMS ready does not lift the query's hold";

    sim->injectUnsolicited("+CUSD: 0,\"Your number is:0712345678\",15");
    ASSERT_TRUE(WaitUntil([&] { return main->getMyPhoneNumber() == QLatin1String("0712345678"); }, 10000));
    EXPECT_TRUE(button("pushButtonSend")->isEnabled());
    EXPECT_FALSE(answer().contains(QStringLiteral("0712345678"))) << "the query's answer is the window's";

    // The network's own messages are not this page's either.
    sim->injectUnsolicited("+CUSD: 0,\"Promotion of the week\",15");
    QTest::qWait(200);
    EXPECT_FALSE(answer().contains(QStringLiteral("Promotion")));

    // An empty code is refused with the notice and holds nothing.
    quentaUssdChild<QLineEdit>(page, "lineEditSendCommand")->clear();
    button("pushButtonSend")->click();
    EXPECT_TRUE(buttonsBack());

    typeAndSend("*100#");
    EXPECT_FALSE(button("pushButtonCheckUsageSend")->isEnabled()) << "held while the answer is awaited";
    EXPECT_FALSE(button("pushButtonGoToSmsBox")->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !answer().isEmpty() && !page->isWaitingForAnswer(); }, 20000));
    EXPECT_TRUE(received("AT+CUSD=1,*100#,15"));
    EXPECT_TRUE(buttonsBack());
    EXPECT_TRUE(page->sentHere());
}

TEST_F(QuentaUssdSimTest, TheUsageButtonSendsTheQueryBySmsAndTheSmsButtonOpensTheSmsPage)
{
    startUssdPage();
    main->slotAccountButtonClicked();
    button("pushButtonCheckUsageSend")->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::Sms);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto commands = sim->commands();
            return std::any_of(commands.begin(), commands.end(),
                               [](const std::string &c) { return c.rfind("AT+CMGS=", 0) == 0; });
        },
        30000));

    main->slotUssdButtonClicked();
    ASSERT_EQ(main->getCurFormId(), OvForms::UssdModule);
    button("pushButtonGoToSmsBox")->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::Sms);
}

TEST_F(QuentaUssdSimTest, TheEditorEnablesApplyAtTheUsersFirstChangeOnly)
{
    startUssdPage();
    auto *ussd = qobject_cast<OvServiceUssdInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUssd));
    ASSERT_NE(ussd, nullptr);
    // A preset (neither editable nor deletable) and a shortcut of the user's.
    OvUssdRecord preset;
    preset.setCodeName(QStringLiteral("Balance"));
    preset.setCodeBody(QStringLiteral("*100#"));
    preset.setEditStatus(false);
    preset.setDeleteStatus(false);
    OvUssdRecord own;
    own.setCodeName(QStringLiteral("Bundles"));
    own.setCodeBody(QStringLiteral("*123#"));
    own.setCodeInfo(QStringLiteral("mine"));
    own.setEditStatus(true);
    own.setDeleteStatus(true);
    for (OvUssdRecord *record : {&preset, &own})
        ASSERT_TRUE(ussd->processAddUssdRecord(*record));
    ASSERT_TRUE(shortcutsWritten());
    ASSERT_TRUE(ussd->processLoadRecordsByGroupId(0));

    auto *edit = form<OvFormUssdEdit_R19K>(OvForms::UssdEdit);
    ASSERT_NE(edit, nullptr);
    auto *list = quentaUssdChild<QListView>(edit, "listViewUssd");
    auto *name = quentaUssdChild<QLineEdit>(edit, "lineEditUssdName");
    auto *info = quentaUssdChild<QTextEdit>(edit, "textEditUssdInfo");
    auto *apply = quentaUssdChild<QPushButton>(edit, "pushButtonUssdApply");
    auto *remove = quentaUssdChild<QPushButton>(edit, "pushButtonUssdDelete");
    ASSERT_EQ(list->model()->rowCount(), 2);
    auto rowOf = [&](const QString &text) {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 0).data().toString() == text)
                return r;
        return -1;
    };

    struct Pick {
        const char *name;
        bool editable;
    } picks[] = {{"Balance", false}, {"Bundles", true}};
    for (const Pick &pick : picks) {
        SCOPED_TRACE(pick.name);
        list->setCurrentIndex(list->model()->index(rowOf(QLatin1String(pick.name)), 0));
        edit->slotSelectUssdRowChanged();
        EXPECT_EQ(name->text(), QLatin1String(pick.name));
        EXPECT_EQ(name->isEnabled(), pick.editable);
        EXPECT_EQ(info->isReadOnly(), !pick.editable);
        EXPECT_EQ(remove->isEnabled(), pick.editable);
        EXPECT_FALSE(apply->isEnabled()) << "filling the fields is no change";
    }
    QTest::keyClicks(name, QStringLiteral("X"));
    EXPECT_TRUE(apply->isEnabled()) << "the first keystroke";
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    ASSERT_TRUE(shortcutsWritten());
    EXPECT_GE(rowOf(QStringLiteral("BundlesX")), 0);
}

// Regression: a shortcut was saved on the GUI thread, which waited for a database
// another program held. It is saved on the USSD service's store thread: the window
// answers, a save refused past the store thread's wait is told once and gives back
// what was typed, and the next Apply once the hold has ended stores it once.
TEST_F(QuentaUssdSimTest, AShortcutSavedWhileAnotherProgramHoldsTheDatabaseIsToldAndKept)
{
    startUssdPage();
    OvFormMessageBox::SetTimeScale(0.05);
    const auto restore = qScopeGuard([] {
        OvDbSqliteBase::setWorkerBusyWaitMs(5000);
        OvFormMessageBox::SetTimeScale(1);
    });
    auto *edit = form<OvFormUssdEdit_R19K>(OvForms::UssdEdit);
    ASSERT_NE(edit, nullptr);
    edit->setInitUssdEditState(0);
    auto *list = quentaUssdChild<QListView>(edit, "listViewUssd");
    auto *name = quentaUssdChild<QLineEdit>(edit, "lineEditUssdName");
    auto *code = quentaUssdChild<QLineEdit>(edit, "lineEditUssdCode");
    auto *apply = quentaUssdChild<QPushButton>(edit, "pushButtonUssdApply");
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, 0).data().toString();
        return out;
    };
    const QString refused = edit->GetWording(QStringLiteral("Warning_UssdNotSaved_Str"));
    ASSERT_FALSE(refused.isEmpty());
    const auto told = [&] { return OvFormMessageBox::RecentTexts().count(refused); };

    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    {
        // The SMS service tells what it could not store during the hold in a box that
        // waits for OK (on a slow run its start's messages are still queued): answered
        // at once, as a user would, so the editor's own notice can show.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&refused] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<OvFormMessageBox *>(widget);
                    box && box->isVisible() && box->messageText() != refused)
                    box->accept();
        });
        answerer.start(20);
        ovtest::HeldDatabase holder(QStringLiteral("OvDb"));
        ASSERT_TRUE(holder.held());
        const qint64 stall = ovtest::LongestStallOf(
            [&] {
                quentaUssdChild<QPushButton>(edit, "pushButtonUssdAdd")->click();
                QTest::keyClicks(name, QStringLiteral("Roaming"));
                QTest::keyClicks(code, QStringLiteral("*111#"));
                apply->click();
            },
            600); // the store thread's wait, then the refusal told
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(50)) << "the GUI thread waited on the database";
        ASSERT_TRUE(shortcutsWritten());
        EXPECT_EQ(told(), 1);
        EXPECT_EQ(name->text(), QStringLiteral("Roaming")) << "what the user typed is given back";
        EXPECT_EQ(code->text(), QStringLiteral("*111#"));
        EXPECT_TRUE(apply->isEnabled());
        EXPECT_FALSE(shown().contains(QStringLiteral("Roaming")));
        ASSERT_TRUE(holder.release());
    }
    OvDbSqliteBase::setWorkerBusyWaitMs(5000);
    apply->click();
    ASSERT_TRUE(shortcutsWritten());
    EXPECT_EQ(shown().count(QStringLiteral("Roaming")), 1) << "stored once";
    EXPECT_EQ(told(), 1) << "nothing more told";
}

} // namespace
