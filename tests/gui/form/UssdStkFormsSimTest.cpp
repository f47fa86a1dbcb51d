// The USSD pages and the SIM toolkit page, offscreen, against the real USSD and toolkit
// services, the SDK libraries of this build and the simulated network and card.
// Message boxes and the input dialog are the real ones, answered by a timer as a user
// would.
#include "FormCall/OvFormStk.h"
#include "FormLookups.h"
#include "FormCall/OvFormUssdEdit.h"
#include "FormCall/OvFormUssdModule.h"
#include "FormCall/OvFormUssdSend.h"
#include "FormMain/OvFormMain.h"
#include "OvFormInputMsgBox.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServiceStkBeanForUiRead.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "RegistryFormsSimFixture.h"
#include "StoreWrites.h"
#include "modemsim/State.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

using ovtest::WaitUntil;

using ovtest::word;

using ovtest::find;

OvFormMessageBox *messageBox()
{
    return qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::MessageBox));
}
// The text of the message box while it shows, else empty.
QString shownText()
{
    OvFormMessageBox *b = messageBox();
    return b && b->isVisible() ? b->messageText() : QString();
}

// Answers the dialogs the next request opens, as a user would: a question of the message
// box with OK or Close, the input dialog with a text (OK) or Cancel (no text). Records
// what the dialogs showed.
class User : public QObject {
public:
    User()
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] { answer(); });
        m_Timer.start(5);
    }
    void answerQuestion(bool ok) { m_QuestionOk = ok; }
    void answerInput(const QString &text) { m_Input = text; }

    QStringList questions;
    QStringList prompts;
    Qt::TextFormat promptFormat = Qt::AutoText;

private:
    void answer()
    {
        OvFormMessageBox *b = messageBox();
        if (b && b->isVisible() && b->isModal() && find<QPushButton>(b, "pushButtonCancel")->isVisible()) {
            questions << b->messageText();
            find<QPushButton>(b, m_QuestionOk ? "pushButtonOK" : "pushButtonClose")->click();
            return;
        }
        auto *input = qobject_cast<OvFormInputMsgBox *>(
            OvTopFormManager::GetInstance()->GetCachedForm(OvForms::InputMsgBox));
        if (!input || !input->isVisible())
            return;
        auto *hint = find<QLabel>(input, "labelHint");
        prompts << hint->text();
        promptFormat = hint->textFormat();
        if (m_Input.isNull()) {
            find<QPushButton>(input, "pushButtonCancel")->click();
            return;
        }
        if (input->isOneLine())
            find<QLineEdit>(input, "lineEditInputString")->setText(m_Input);
        else
            find<QTextEdit>(input, "textEditInputString")->setPlainText(m_Input);
        find<QPushButton>(input, "pushButtonOK")->click();
    }

    QTimer m_Timer;
    bool m_QuestionOk = true;
    QString m_Input;
};

class UssdFormsTest : public ovtest::RegistryFormsSimTest {
protected:
    static OvFormMain *mainWindow() { return form<OvFormMain>(OvForms::Main); }
    static OvServiceUssdBeanForUiRead *ussdBean()
    {
        return static_cast<OvServiceUssdBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceUssd));
    }
    static OvServiceStkBeanForUiRead *stkBean()
    {
        return static_cast<OvServiceStkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceStk));
    }

    // Default shortcuts of group 0 in the configuration, read at the start.
    void addDefaults(const QStringList &rows)
    {
        setConfig("PublicConfig", "NeedReadDefaultUSSD", "1");
        QFile file(path(QStringLiteral("Config/OvConfig.xml")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        xml.replace(QStringLiteral("</OvConfiguration>"), rows.join(QString()) + QStringLiteral("</OvConfiguration>"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }
    static QString defaultRow(const QString &name, const QString &head, const QString &body, const QString &tail)
    {
        return QStringLiteral("<DefaultUSSDConfig><CodeName>%1</CodeName><CodeHead>%2</CodeHead><CodeBody>%3</CodeBody>"
                              "<CodeTail>%4</CodeTail><CodeInfo>about %1</CodeInfo><GroupId>0</GroupId>"
                              "</DefaultUSSDConfig>")
            .arg(name, head, body, tail);
    }
    // The program running, its SIM ready, the main window's USSD button pressed.
    void startUssdPage()
    {
        start();
        ASSERT_TRUE(WaitUntil([] { return started() && getSim()->m_SimStartStep == 5; }));
        mainWindow()->slotUssdButtonClicked();
        ASSERT_NE(module(), nullptr);
    }
    static OvServiceSimCardBeanForUiRead *getSim()
    {
        return static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    }

    static OvFormUssdModule *module() { return form<OvFormUssdModule>(OvForms::UssdModule); }
    static OvFormUssdSend *sendPage() { return form<OvFormUssdSend>(OvForms::UssdSend); }
    static OvFormUssdEdit *editPage() { return form<OvFormUssdEdit>(OvForms::UssdEdit); }
    static QComboBox *shortcuts() { return find<QComboBox>(sendPage(), "comboBoxUssd"); }
    static QLineEdit *input() { return find<QLineEdit>(sendPage(), "lineEditSendCommand"); }
    static QTextEdit *answer() { return find<QTextEdit>(sendPage(), "textEditUssdResult"); }
    static QPushButton *sendButton() { return find<QPushButton>(sendPage(), "pushButtonSend"); }
    static QPushButton *cancelButton() { return find<QPushButton>(sendPage(), "pushButtonCancel"); }
    static bool idle() { return !sendButton()->isHidden() && cancelButton()->isHidden() && shortcuts()->isEnabled(); }
    static bool waiting() { return sendButton()->isHidden() && !cancelButton()->isHidden() && !shortcuts()->isEnabled(); }

    // Types into the input and sends; waits for the page to be idle again.
    void send(const QString &typed = QString())
    {
        if (!typed.isNull()) {
            input()->clear();
            QTest::keyClicks(input(), typed);
        }
        sendButton()->click();
        ASSERT_TRUE(WaitUntil([] { return idle(); }, 20000));
    }
};

// ---------------------------------------------------------------- USSD

// Regression: the command was composed from whichever record either page fetched last,
// and in reply form whenever the last answer's code was 1.
TEST_F(UssdFormsTest, TheSendPageComposesFromTheChosenShortcutAndRepliesOnlyWhileTheNetworkWaits)
{
    addDefaults({defaultRow("Top up", "*123*", "", "#"), defaultRow("Menu", "", "*123#", "")});
    startUssdPage();
    EXPECT_EQ(module()->currentSubFormId(), OvForms::UssdSend);
    ASSERT_EQ(shortcuts()->count(), 2);
    EXPECT_EQ(shortcuts()->currentIndex(), 0) << "entering the page chooses the first shortcut";
    EXPECT_TRUE(input()->isEnabled()) << "a shortcut without a body asks for it";
    // Regression: the description went into the answer box; it is the input's hint.
    EXPECT_TRUE(answer()->toPlainText().isEmpty());
    EXPECT_EQ(input()->placeholderText(), "about Top up");

    shortcuts()->setCurrentIndex(1);
    EXPECT_EQ(input()->text(), "*123#");
    EXPECT_FALSE(input()->isEnabled()) << "a fixed body is sent as it stands";
    // The editor fetches another record; the send page keeps its own choice.
    module()->selectUssdSubForm(OvForms::UssdEdit);
    auto *list = find<QListView>(editPage(), "listViewUssd");
    list->setCurrentIndex(list->model()->index(0, 0));
    editPage()->slotSelectUssdRowChanged();
    EXPECT_FALSE(find<QPushButton>(editPage(), "pushButtonUssdEdit")->isEnabled()) << "presets are not edited";
    EXPECT_FALSE(find<QPushButton>(editPage(), "pushButtonUssdDelete")->isEnabled()) << "nor deleted";
    module()->selectUssdSubForm(OvForms::UssdSend);

    struct Step {
        QString typed; // null: the input as it stands
        const char *reachesModem;
        QString answer;
        bool replyForm;
    } steps[] = {
        {QString(), "AT+CUSD=1,*123#,15", "1 Balance\n2 Bundles", true},
        {"2", "AT+CUSD=1,2,15", "1 Day\n2 Week", true},
        {"2", "AT+CUSD=1,2,15", "Week bundle booked", false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.reachesModem);
        sim->clearTranscript();
        send(step.typed);
        EXPECT_TRUE(received(step.reachesModem));
        EXPECT_EQ(answer()->toPlainText(), step.answer);
        EXPECT_EQ(input()->isEnabled(), step.replyForm);
    }
    EXPECT_EQ(input()->text(), "*123#") << "the dialogue is over: the shortcut again";

    // A dialogue cancelled while the network waits: the next send is a new request.
    send();
    ASSERT_TRUE(ussdBean()->isWaitingForReply());
    auto *ussd = qobject_cast<OvServiceUssdInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUssd));
    ASSERT_TRUE(ussd->processCancelUssdRequest());
    ASSERT_TRUE(WaitUntil([&] { return received("AT+CUSD=2,,0"); }));
    shortcuts()->setCurrentIndex(0);
    sim->clearTranscript();
    send("5");
    EXPECT_TRUE(received("AT+CUSD=1,*123*5#,15")) << "head, the typed body, tail";
}

TEST_F(UssdFormsTest, TheInputKeepsItsStateWhenConfiguredAndAGroupLoadsOnce)
{
    setConfig("PublicConfig", "USSDInputCodeKeepEnable", "1");
    addDefaults({defaultRow("Top up", "*123*", "", "#"), defaultRow("Menu", "", "*123#", "")});
    startUssdPage();
    ASSERT_TRUE(input()->isEnabled());
    shortcuts()->setCurrentIndex(1);
    EXPECT_EQ(input()->text(), "*123#");
    EXPECT_TRUE(input()->isEnabled()) << "kept as it was";

    // The same group again: no reload, the choice stays; another group: reloaded, the
    // send page's entry step runs again.
    QSignalSpy reset(shortcuts()->model(), &QAbstractItemModel::modelReset);
    module()->loadUssdDataByGroupId(0);
    EXPECT_EQ(reset.count(), 0) << "not reloaded";
    EXPECT_EQ(shortcuts()->currentIndex(), 1);
    module()->loadUssdDataByGroupId(1);
    EXPECT_GT(reset.count(), 0);
    EXPECT_EQ(shortcuts()->count(), 0);
    EXPECT_TRUE(input()->isEnabled());
    EXPECT_TRUE(input()->text().isEmpty());
    module()->loadUssdDataByGroupId(0);
    EXPECT_EQ(shortcuts()->currentIndex(), 0) << "the first shortcut again";
}

// The send page with no shortcuts, so the code is typed, and a short answer time-out.
class UssdWaitTest : public UssdFormsTest {
protected:
    void startTyping()
    {
        startUssdPage();
        sendPage()->setProperty("answerTimeoutMs", 300);
        ASSERT_TRUE(input()->isEnabled()) << "no shortcuts: the code is typed";
    }
    // A code the network never answers.
    static void typeUnanswered()
    {
        input()->clear();
        QTest::keyClicks(input(), "*999#");
    }
};

// Enter sends; the wait replaces the last answer and counts; the time-out stays in the box
// and gives the session up.
TEST_F(UssdWaitTest, ATimeOutEndsTheWaitWithItsNoticeAndGivesTheSessionUp)
{
    startTyping();
    sim->withState([](modemsim::ModemState &s) { s.ussd.services["*777#"] = {0, "Balance 5", 15, false, {}}; });
    send("*777#");
    ASSERT_EQ(answer()->toPlainText(), "Balance 5");
    sim->clearTranscript();
    sendPage()->setProperty("answerTimeoutMs", 2500);
    typeUnanswered();
    QTest::keyClick(input(), Qt::Key_Return);
    EXPECT_TRUE(waiting());
    EXPECT_EQ(shownText(), word("USSD_SendPromptUser_Str"));
    EXPECT_EQ(answer()->toPlainText(), word("USSD_Waiting_Str").replace("%1", "0"));
    EXPECT_TRUE(WaitUntil([] { return answer()->toPlainText() == word("USSD_Waiting_Str").replace("%1", "1"); }, 2400));
    ASSERT_TRUE(WaitUntil([] { return idle(); }, 5000));
    EXPECT_EQ(shownText(), word("USSD_SendTimeOut_Str"));
    EXPECT_EQ(answer()->toPlainText(), word("USSD_SendTimeOut_Str"));
    EXPECT_TRUE(WaitUntil([&] { return received("AT+CUSD=2,,0"); }));
}

TEST_F(UssdWaitTest, ACancelEndsTheWaitAtOnceAndEndsTheSession)
{
    startTyping();
    typeUnanswered();
    // The cancel's own end of the session must reach the modem before a refusal is
    // armed after it, or the refusal would fall on it.
    sim->clearTranscript();
    sendButton()->click();
    ASSERT_TRUE(waiting());
    cancelButton()->click();
    EXPECT_TRUE(idle()) << "at once";
    EXPECT_TRUE(WaitUntil([&] { return received("AT+CUSD=2,,0"); }));
}

// Regression: a refused request showed "waiting" for 20 s, then "timed out".
TEST_F(UssdWaitTest, ARefusalEndsTheWaitAtOnceWithItsNotice)
{
    startTyping();
    typeUnanswered();
    sim->failNext("+CUSD=", 1);
    sendPage()->setProperty("answerTimeoutMs", 20000);
    sendButton()->click();
    ASSERT_TRUE(WaitUntil([] { return idle(); }, 10000)) << "long before the answer time-out";
    EXPECT_EQ(shownText(), word("USSD_SendFailed_Str"));
    EXPECT_EQ(answer()->toPlainText(), word("USSD_SendFailed_Str"));
    EXPECT_FALSE(sendPage()->isWaitingForAnswer());
}

TEST_F(UssdWaitTest, NothingTypedIsToldAndNothingIsSent)
{
    startTyping();
    sim->clearTranscript();
    input()->clear();
    sendButton()->click();
    EXPECT_EQ(shownText(), word("Warning_UssdCode_NotNull_Str"));
    QTest::qWait(50);
    // The SIM book's steps and the network's poll may talk to the modem meanwhile.
    for (const std::string &command : sim->commands())
        EXPECT_NE(command.rfind("AT+CUSD", 0), 0u) << command;
}

// An answer is the network's text: shown as it stands, never read as markup.
TEST_F(UssdFormsTest, TheNetworksAnswerIsPlainText)
{
    sim->withState([](modemsim::ModemState &s) {
        s.ussd.services["*777#"] = {0, "<b>Bold</b> <img src=file:///etc/passwd> &amp;", 15, false, {}};
    });
    startUssdPage();
    send("*777#");
    EXPECT_EQ(answer()->toPlainText(), "<b>Bold</b> <img src=file:///etc/passwd> &amp;");
}

// The editor page, opened from the send page, and its fields.
class UssdEditorTest : public UssdFormsTest {
protected:
    void openEditor()
    {
        startUssdPage();
        find<QPushButton>(sendPage(), "pushButtonEdit")->click();
        ASSERT_EQ(module()->currentSubFormId(), OvForms::UssdEdit);
    }
    // Adds through the editor's own buttons; returns the notice it showed (empty: stored)
    // and hides it.
    QString add(const char *shortcutName, const char *shortcutCode)
    {
        find<QPushButton>(editPage(), "pushButtonUssdAdd")->click();
        QTest::keyClicks(name(), shortcutName);
        QTest::keyClicks(code(), shortcutCode);
        info()->setPlainText("typed by me");
        apply()->click();
        EXPECT_TRUE(shortcutsWritten());
        const QString notice = shownText();
        if (messageBox())
            messageBox()->hide();
        return notice;
    }
    // The editor with "Balance" *100# and "Bundles" *123#, the second chosen.
    void openEditorWithTwo()
    {
        openEditor();
        ASSERT_EQ(add("Balance", "*100#"), QString());
        ASSERT_EQ(add("Bundles", "*123#"), QString());
        ASSERT_EQ(list()->model()->rowCount(), 2);
        choose(1);
    }
    static void choose(int row)
    {
        list()->setCurrentIndex(list()->model()->index(row, 0));
        editPage()->slotSelectUssdRowChanged();
    }
    static QLineEdit *name() { return find<QLineEdit>(editPage(), "lineEditUssdName"); }
    static QLineEdit *code() { return find<QLineEdit>(editPage(), "lineEditUssdCode"); }
    static QTextEdit *info() { return find<QTextEdit>(editPage(), "textEditUssdInfo"); }
    static QPushButton *apply() { return find<QPushButton>(editPage(), "pushButtonUssdApply"); }
    static QListView *list() { return find<QListView>(editPage(), "listViewUssd"); }
    // The shortcut changes asked for so far are written or refused.
    static bool shortcutsWritten()
    {
        return ovtest::UntilWritten(
            static_cast<OvServiceUssdBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceUssd)),
            &OvServiceUssdBeanForUiRead::m_WriteTicket, &OvServiceUssdBeanForUiRead::m_WrittenTicket);
    }
};

TEST_F(UssdEditorTest, TheFieldsAreClosedUntilAddOrEditAndTheCodeKeepsOnlyDialableCharacters)
{
    openEditor();
    EXPECT_FALSE(name()->isEnabled());
    EXPECT_FALSE(apply()->isEnabled());

    struct Code {
        const char *typed;
        const char *kept;
    } codes[] = {{"*100#", "*100#"}, {"#", "#"}, {"*1a+2#", "*12#"}};
    find<QPushButton>(editPage(), "pushButtonUssdAdd")->click();
    for (const Code &c : codes) {
        code()->clear();
        QTest::keyClicks(code(), c.typed);
        EXPECT_EQ(code()->text(), c.kept) << c.typed;
    }
}

// Each row is added after the ones above it: the third meets the first's name.
TEST_F(UssdEditorTest, AnAddNeedsANameNoOtherShortcutHas)
{
    openEditor();
    struct Add {
        const char *name;
        const char *code;
        QString notice; // empty: stored
    } adds[] = {
        {"Balance", "*100#", QString()},
        {"", "*100#", word("Warning_UssdNameNotNull_str")},
        {"Balance", "*101#", word("Warning_SameUssdName_str")},
        {"Bundles", "*123#", QString()},
    };
    for (const Add &a : adds) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(add(a.name, a.code), a.notice);
    }
    EXPECT_EQ(list()->model()->rowCount(), 2);
}

TEST_F(UssdEditorTest, AnEditToAnotherShortcutsNameIsRefusedAndToItsOwnIsStored)
{
    openEditorWithTwo();
    EXPECT_EQ(name()->text(), "Bundles");
    find<QPushButton>(editPage(), "pushButtonUssdEdit")->click();
    name()->setText("Balance");
    apply()->click();
    EXPECT_EQ(shownText(), word("Warning_SameUssdName_str"));
    name()->setText("Bundles");
    code()->setText("*124#");
    apply()->click();
    ASSERT_TRUE(shortcutsWritten());
    ASSERT_EQ(list()->model()->rowCount(), 2);
    choose(1);
    EXPECT_EQ(code()->text(), "*124#");
    EXPECT_EQ(info()->toPlainText(), "typed by me");
}

class UssdEditorDeleteTest : public UssdEditorTest, public ::testing::WithParamInterface<bool> {};

// A declined question keeps the shortcut, an accepted one removes it.
TEST_P(UssdEditorDeleteTest, ADeleteAsksFirst)
{
    const bool ok = GetParam();
    openEditorWithTwo();
    User user;
    user.answerQuestion(ok);
    find<QPushButton>(editPage(), "pushButtonUssdDelete")->click();
    EXPECT_EQ(user.questions, QStringList{word("Warning_DeleteUssdShortcut_str")});
    ASSERT_TRUE(shortcutsWritten());
    EXPECT_EQ(list()->model()->rowCount(), ok ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, UssdEditorDeleteTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Accepted" : "Declined"; });

TEST_F(UssdEditorTest, BackOnTheSendPageTheListFollowsTheEditor)
{
    openEditorWithTwo();
    User user;
    user.answerQuestion(true);
    find<QPushButton>(editPage(), "pushButtonUssdDelete")->click();
    ASSERT_TRUE(shortcutsWritten());
    ASSERT_EQ(list()->model()->rowCount(), 1);

    find<QPushButton>(editPage(), "pushButtonUssdEditClose")->click();
    EXPECT_EQ(module()->currentSubFormId(), OvForms::UssdSend);
    EXPECT_EQ(shortcuts()->count(), 1);
    EXPECT_EQ(shortcuts()->currentText(), "Balance");
}

// ---------------------------------------------------------------- toolkit

class StkFormTest : public UssdFormsTest {
protected:
    // The page made before the card is ready: it asks for the main menu once it is.
    void startStkPage()
    {
        start();
        stk();
        ASSERT_TRUE(WaitUntil([&] { return menu()->count() == 3; }));
    }
    static OvFormStk *stk() { return form<OvFormStk>(OvForms::Stk); }
    static QListWidget *menu() { return find<QListWidget>(stk(), "listWidgetStkMenu"); }
    static QString title() { return find<QLineEdit>(stk(), "lineEditTitle")->text(); }
    static QPushButton *button(const char *name) { return find<QPushButton>(stk(), name); }
    // Chooses the item with that id and waits for the card's next step to be handled.
    template <class Signal> void choose(int itemId, Signal signal)
    {
        QSignalSpy spy(stkBean(), signal);
        for (int row = 0; row < menu()->count(); ++row)
            if (menu()->item(row)->data(32).toInt() == itemId)
                menu()->setCurrentRow(row);
        stk()->slotOneItemClicked();
        ASSERT_TRUE(button("pushButtonSelect")->isEnabled());
        button("pushButtonSelect")->click();
        ASSERT_TRUE(WaitUntil([&] { return spy.count() > 0; }));
    }
    std::vector<std::string> responses()
    {
        std::vector<std::string> out;
        sim->withState([&](modemsim::ModemState &s) { out = s.toolkit.responses; });
        return out;
    }
    bool responded(const std::string &line)
    {
        const std::vector<std::string> all = responses();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
};

TEST_F(StkFormTest, MenusFollowTheCardAndBackOnlyInASubMenu)
{
    stk();
    EXPECT_EQ(title(), word("FormSTK_StkNotReadyTitle_Str")) << "before the card is ready";
    startStkPage();
    EXPECT_EQ(title(), "PEM Services");
    EXPECT_EQ(menu()->item(2)->text(), "Settings");
    EXPECT_FALSE(button("pushButtonBack")->isEnabled());
    EXPECT_FALSE(button("pushButtonSelect")->isEnabled()) << "until a row is clicked";

    choose(3, &OvServiceStkBeanForUiRead::signalMenuUpdated);
    EXPECT_EQ(title(), "Settings");
    EXPECT_TRUE(button("pushButtonBack")->isEnabled());
    EXPECT_FALSE(button("pushButtonSelect")->isEnabled());

    QSignalSpy updated(stkBean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
    button("pushButtonBack")->click();
    ASSERT_TRUE(WaitUntil([&] { return updated.count() > 0; }));
    EXPECT_EQ(title(), "PEM Services");
    EXPECT_FALSE(button("pushButtonBack")->isEnabled());

    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return title() == word("FormSTK_StkNotReadyTitle_Str"); }));
    EXPECT_EQ(menu()->count(), 0);
    EXPECT_FALSE(button("pushButtonBack")->isEnabled());
}

// Regression: a key request was never answered, and a cancelled input left the card
// waiting.
TEST_F(StkFormTest, TheCardsRequestsAreAnsweredThroughTheInputDialog)
{
    startStkPage();
    {
        User user;
        user.answerInput("1234");
        choose(2, &OvServiceStkBeanForUiRead::signalDisplayText);
        EXPECT_EQ(user.prompts, QStringList{"Enter PIN"});
        EXPECT_EQ(user.promptFormat, Qt::PlainText);
        EXPECT_TRUE(responded("ZINPR=0,31323334"));
        ASSERT_TRUE(WaitUntil([&] { return !user.questions.isEmpty(); }));
        EXPECT_EQ(user.questions.first(), "Balance 5.00") << "the card's text after the input";
    }
    {
        User user;
        user.answerInput(QString());
        QSignalSpy updated(stkBean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
        choose(2, &OvServiceStkBeanForUiRead::signalInputString);
        ASSERT_TRUE(WaitUntil([&] { return updated.count() > 0; }));
        EXPECT_TRUE(received("AT+ZBK=0")) << "the dismissed input ends with the back command";
        EXPECT_FALSE(stkBean()->isWaitingForInput());
    }
    {
        User user;
        user.answerInput("5");
        choose(3, &OvServiceStkBeanForUiRead::signalMenuUpdated);
        QSignalSpy updated(stkBean(), &OvServiceStkBeanForUiRead::signalMenuUpdated);
        choose(32, &OvServiceStkBeanForUiRead::signalInputKey);
        ASSERT_TRUE(WaitUntil([&] { return updated.count() > 0; }));
        EXPECT_EQ(user.prompts, QStringList{"Ring tone 1-9?"});
        EXPECT_TRUE(received("AT+ZINKR=53,35"));
        EXPECT_EQ(title(), "PEM Services") << "the card ended the session";
    }
}

// A text the card wants confirmed: OK sends the display-text terminal response; Cancel
// or Close goes back a menu instead.
TEST_F(StkFormTest, ATextWaitingForConfirmationIsConfirmedOrLeftWithBack)
{
    startStkPage();
    struct Case {
        bool ok;
        const char *reachesModem;
    } cases[] = {{true, "AT+ZDISTR"}, {false, "AT+ZBK=0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reachesModem);
        User user;
        user.answerQuestion(c.ok);
        sim->clearTranscript();
        // "Top up done" as the card codes it (GSM alphabet, unpacked).
        sim->injectUnsolicited("+ZDIST: 2,\"546F7020757020646F6E65\"");
        ASSERT_TRUE(WaitUntil([&] { return !user.questions.isEmpty(); }));
        EXPECT_EQ(user.questions.first(), "Top up done");
        EXPECT_TRUE(WaitUntil([&] { return received(c.reachesModem); }));
        EXPECT_TRUE(WaitUntil([] { return stkBean()->m_Status != StkModuleStatus_DisplayTextAndRequireResponse; }))
            << "the card no longer waits";
    }
}

} // namespace
