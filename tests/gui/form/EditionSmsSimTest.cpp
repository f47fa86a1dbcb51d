// The R19K SMS page, conversation list, settings and compose form offscreen, against the
// real SMS service, the SDK libraries of this build and the simulated modem.
#include "SmsFormsSimFixture.h"

#include "FormSms/OvFormSmsChat.h"
#include "FormSms/OvSmsFormKit.h"
#include "OvFormNewSms_R19K.h"
#include "OvFormSmsChat_R19K.h"
#include "OvFormSms_R19K.h"
#include "OvSmsChatModel.h"

#include <QResizeEvent>
#include <QSignalSpy>

namespace {

using namespace ovtest;

// Drives the SMS page's forms through their own widgets and slots, and checks the outcome in three
// places: what a widget shows, which rows the database holds and which commands reached the
// simulated modem. The helpers split along that line: one types into the compose form and cancels
// it, the others read stored rows, drafts or modem commands. Storing and sending finish after the
// call that starts them, so a test waits before it reads a result. Notices stay open until
// answered or ended, so some tests close one before the next step.
class EditionSmsTest : public EditionSmsFormsTest {
protected:
    static OvFormNewSms_R19K *r19kCompose() { return qobject_cast<OvFormNewSms_R19K *>(compose()); }
    static OvFormSmsChat_R19K *chatList() { return form<OvFormSmsChat_R19K>(OvForms::SmsChat); }
    long commandsStartingWith(const std::string &prefix) const
    {
        long n = 0;
        // rfind from position 0 can match only at the line's start, so this is a prefix test that
        // adds 1 or 0. The total covers all commands listed so far: later checks compare totals,
        // not increases.
        for (const std::string &line : sim->commands())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // Rows of the database holding this text.
    static int rowsWithText(const QString &text)
    {
        int n = 0;
        // The whole text must match: "loose draft, edited" does not count as "loose draft". A
        // message to two recipients counts twice, since it has a row for each.
        for (const OvSmsRecord &row : rows())
            n += row.getContent() == text;
        return n;
    }
    // The text is written only when a draft was found; otherwise the caller's string keeps its
    // earlier value, so check the result before reading it.
    static bool hasDraft(const QString &number, QString *text = nullptr)
    {
        OvSmsEntity draft;
        const bool found = sms()->getDraftForChatSession(number, draft);
        if (found && text)
            *text = draft.getContent();
        return found;
    }
    // Leaves the compose form with these recipients and text, answering a question if one
    // comes; the text of the first box shown (a question, or the notice of a saved draft).
    QString leave(const QString &numbers, const QString &text, bool answer)
    {
        // Both fields are overwritten, so nothing typed by an earlier call carries over. The reply
        // is set up before the click because a question can come up during it.
        numberEdit()->setText(numbers);
        textEdit()->setPlainText(text);
        Answer reply(answer);
        composeButton("pushButtonNewCancel")->click();
        untilStored(); // the draft saved, and its notice shown
        QTest::qWait(20);
        // Empty when no box came up, which is how callers check that leaving was silent.
        return reply.text;
    }
};

// Checks which class stands at each place of the page's stack, then a trip to the settings and
// back.
TEST_F(EditionSmsTest, PageOpensOnTheConversationsAndSettingsCancelGoesBack)
{
    startWithPages();
    auto *sms = qobject_cast<OvFormSms_R19K *>(page());
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->getFrontFormId(), OvForms::SmsChat);
    auto *stack = find<QStackedWidget>(sms, "stackedWidgetSms");
    QStringList pages;
    // className() gives the class the widget was really made as, so a common form standing in for
    // an edition form would show here.
    for (int i = 0; i < stack->count(); ++i)
        pages << QString::fromLatin1(stack->widget(i)->metaObject()->className());
    // Four of the eight pages are the edition's own classes and four the common ones. The
    // comparison also fixes their order in the stack.
    EXPECT_EQ(pages, (QStringList{"OvFormNewSms_R19K", "OvFormSmsChat_R19K", "OvFormSmsChatSession", "OvFormSmsSimList",
                                  "OvFormSmsRead", "OvFormSelectContact_R19K", "OvFormSmsSetting_R19K",
                                  "OvFormSmsCapacity"}));
    EXPECT_EQ(find<QTableView>(chatList(), "tableViewChatList")->selectionMode(), QAbstractItemView::NoSelection);

    chatList()->slotSwitchToSmsSetting(); // the list's tool menu
    EXPECT_EQ(sms->getFrontFormId(), OvForms::SmsSetting);
    find<QPushButton>(GetFormManager()->GetCachedForm(OvForms::SmsSetting), "pushButtonCancel")->click();
    EXPECT_EQ(sms->getFrontFormId(), OvForms::SmsChat);
}

// A half-typed centre never reaches the SIM: only a finished, changed, non-empty one.
TEST_F(EditionSmsTest, CentreIsSavedOnceWhenEditingFinishes)
{
    startWithPages();
    page()->resize(700, 520);
    page()->show();
    page()->ShowSmsBox(OvForms::SmsSetting);
    auto *settings = GetFormManager()->GetCachedForm(OvForms::SmsSetting);
    auto *centre = find<QLineEdit>(settings, "lineEditMessageCenter");
    // The field is filled some time after the page opens. Typing earlier would leave no old centre
    // to compare with at the end.
    ASSERT_TRUE(WaitUntil([&] { return centre->isEnabled() && !centre->text().isEmpty(); }));
    const QString before = centre->text();
    centre->setFocus();
    // With everything selected, the first key replaces the old centre; otherwise the new digits
    // would be added to it.
    centre->selectAll();
    QTest::keyClicks(centre, QStringLiteral("+491710760000"));
    EXPECT_EQ(commandsStartingWith("AT+CSCA="), 0) << "nothing while typing";
    QTest::keyClick(centre, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return commandsStartingWith("AT+CSCA=") == 1; }));
    // The closing quote is part of the prefix, so a longer number that merely begins with these
    // digits would not count.
    EXPECT_EQ(commandsStartingWith("AT+CSCA=\"+491710760000\""), 1);
    // Return is pressed again only once the bean holds the new centre, so the repeat is tested
    // against a settled value.
    ASSERT_TRUE(WaitUntil([&] { return QString::fromStdWString(bean()->m_SmsConfig.m_ServiceCenter) == "+491710760000"; }));
    QTest::keyClick(centre, Qt::Key_Return);
    centre->clear();
    QTest::keyClick(centre, Qt::Key_Return);
    // A command that must not come cannot be waited for, so a wrong one gets 50 ms to appear
    // before the total is read.
    QTest::qWait(50);
    EXPECT_EQ(commandsStartingWith("AT+CSCA="), 1) << "the same centre and an empty one are not sent";
    // Shows that the centre typed was a real change, which is the case that has to be sent.
    EXPECT_NE(before, QStringLiteral("+491710760000"));
}

// Enters rows as the mouse would and checks the toolbar's place, its buttons for one and for two
// recipients, its absence while a row is checked, and its delete action.
TEST_F(EditionSmsTest, HoverToolbarSitsAtTheRowEndAndGreysGroupConversations)
{
    startWithPages();
    ASSERT_TRUE(sms()->saveSms(QStringLiteral("to one"), {QStringLiteral("+4915111")}, 0));
    untilStored();
    ASSERT_TRUE(sms()->saveSms(QStringLiteral("to two"), {QStringLiteral("+4915122"), QStringLiteral("+4915133")}, 0));
    untilStored();
    ASSERT_TRUE(sms()->loadAllChatSms(3, true));
    OvFormSmsChat_R19K *chat = chatList();
    // The page lives in the main window's stack: shown or not, the toolbar's own
    // shown state is what the form sets.
    page()->resize(700, 520);
    page()->ShowSmsBox(OvForms::SmsChat);
    auto *table = find<QTableView>(chat, "tableViewChatList");
    // The list as wide as on the screen (the page is not shown here): the toolbar's
    // place follows its width.
    table->resize(470, 300);
    // Qt holds back the resize event of a widget that is not shown, so it is sent by hand; the
    // viewport then gets the width measured below.
    QResizeEvent laidOut(table->size(), QSize());
    QCoreApplication::sendEvent(table, &laidOut);
    ASSERT_GT(table->viewport()->width(), 400);
    ASSERT_TRUE(WaitUntil([&] { return table->model()->rowCount() == 2; }));
    QModelIndex single, group;
    // The rows are told apart by their group id, which is nonzero for a group, so the test does
    // not depend on the list's order.
    for (int r = 0; r < 2; ++r) {
        const QModelIndex i = table->model()->index(r, 0);
        (i.data(OvSmsChatModel::GroupIdRole).toUInt() != 0 ? group : single) = i;
    }
    // Two rows of the same kind would leave one index invalid and stop the test here.
    ASSERT_TRUE(single.isValid() && group.isValid());
    OvFormToolbar *toolbar = chat->toolbar();
    EXPECT_EQ(toolbar->itemNumber(), 3);
    // All three items exist in either case; without call support the first is only hidden, so the
    // indexes of the others do not shift.
    EXPECT_EQ(!toolbar->GetItemButton(0)->isHidden(), chat->isSupportCallFunc());

    // At the row's right end (its top by the configuration), clear of the row's middle
    // where a click opens the conversation (the end-to-end test clicks there).
    const struct {
        const char *y;
        int expectY;
    } places[] = {{nullptr, 3}, {"0", 0}};
    // The null entry tests the offset of 3 with nothing set here and must come first, because the
    // value set for the second entry stays in the configuration.
    for (const auto &p : places) {
        if (p.y)
            setConfig(QStringLiteral("SmsChatToolBar"), QStringLiteral("YPosition"), QLatin1String(p.y));
        chat->slotTableViewEntered(single);
        EXPECT_FALSE(toolbar->isHidden());
        // The toolbar's parent need not be the table's viewport, so both are turned into screen
        // coordinates before they are compared.
        const QRect onScreen(toolbar->parentWidget()->mapToGlobal(toolbar->pos()), toolbar->size());
        const QRect row = table->visualRect(single);
        const QPoint rowTop = table->viewport()->mapToGlobal(row.topLeft());
        const int viewportRight = table->viewport()->mapToGlobal(QPoint(table->viewport()->width(), 0)).x();
        EXPECT_EQ(onScreen.top(), rowTop.y() + p.expectY);
        // Its end 34 px before the list's right edge: the row's check box stays free.
        EXPECT_EQ(onScreen.right() + 1, viewportRight - 34);
        EXPECT_GT(onScreen.left(), table->viewport()->mapToGlobal(QPoint(230, 0)).x()) << "the row's middle stays free";
        EXPECT_TRUE(toolbar->GetItemButton(0)->isEnabled());
        EXPECT_TRUE(toolbar->GetItemButton(1)->isEnabled());
    }
    // This conversation has two numbers: the first two items are greyed, while the last, delete,
    // stays usable.
    chat->slotTableViewEntered(group);
    EXPECT_FALSE(toolbar->GetItemButton(0)->isEnabled());
    EXPECT_FALSE(toolbar->GetItemButton(1)->isEnabled());
    EXPECT_TRUE(toolbar->GetItemButton(2)->isEnabled());
    EXPECT_TRUE(toolbar->GetItemButton(1)->styleSheet().contains(QStringLiteral("icon_message_contacts_Disable.png")));
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    page()->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/r19k-conversations-toolbar.png"));

    // Rows checked for deletion: no toolbar.
    toolbar->hide();
    // The toolbar was just hidden, so finding it hidden below proves that entering a row did not
    // show it. The checked row is not the entered one: one checked row is enough to suppress it.
    table->model()->setData(single, true, Qt::CheckStateRole);
    chat->slotTableViewEntered(group);
    EXPECT_TRUE(toolbar->isHidden());
    table->model()->setData(single, false, Qt::CheckStateRole);

    // Delete works on a group conversation too.
    Answer yes(true);
    // The action works on the row entered last, so the group row is entered again before delete is
    // triggered.
    chat->slotTableViewEntered(group);
    toolbar->processButttonAction(2);
    EXPECT_TRUE(toolbar->isHidden());
    ASSERT_TRUE(WaitUntil([&] { return rowsWithText(QStringLiteral("to two")) == 0; }));
    // Only the chosen conversation loses its rows.
    EXPECT_EQ(rowsWithText(QStringLiteral("to one")), 1);
}

TEST_F(EditionSmsTest, PickedNumbersFollowTheTypedOnesOnce)
{
    startWithPages();
    numberEdit()->setText(QStringLiteral("111;222"));
    auto *picker = qobject_cast<OvFormSelectContact_R19K *>(GetFormManager()->GetOvForm(OvForms::SelectContact));
    ASSERT_NE(picker, nullptr);
    // Each picked contact carries its name under "0" and its number under "1". Bob's 222 is typed
    // already, so only 333 is added, and the list now ends with a semicolon.
    emit picker->signalSelectCotactFinished({QVariantMap{{"0", "Bob"}, {"1", "222"}}, QVariantMap{{"0", "Cid"}, {"1", "333"}}});
    EXPECT_EQ(numberEdit()->text(), QStringLiteral("111;222;333;"));
    // A reply replaces the recipients already there: 111, 222 and 333 are gone, and the empty part
    // and the second 444 are dropped.
    r19kCompose()->initFormReply(QStringLiteral("444;;444;555"));
    EXPECT_EQ(numberEdit()->text(), QStringLiteral("444;555;"));
}

// Leaves the compose form several times in a row. Each step builds on the drafts stored by the one
// before, so their order matters.
TEST_F(EditionSmsTest, LeavingKeepsOneDraftPerNumber)
{
    startWithPages();
    const QString savedNotice = word("SMS_WarningSaveDraft_Str");
    // A new single recipient: kept without asking.
    EXPECT_EQ(leave(QStringLiteral("+4915111"), QStringLiteral("first"), true), savedNotice);
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChat);
    QString kept;
    ASSERT_TRUE(hasDraft(QStringLiteral("+4915111"), &kept));
    EXPECT_EQ(kept, QStringLiteral("first"));

    // The same number again: asked first; No keeps the old draft and saves nothing.
    EXPECT_EQ(leave(QStringLiteral("+4915111;"), QStringLiteral("second"), false), word("SMS_WarningDropSms_Str"));
    // The trailing semicolon typed this time did not hide that it is the same number, as the
    // question came up.
    EXPECT_EQ(rowsWithText(QStringLiteral("second")), 0);
    ASSERT_TRUE(hasDraft(QStringLiteral("+4915111"), &kept));
    EXPECT_EQ(kept, QStringLiteral("first"));
    // Yes replaces it.
    EXPECT_EQ(leave(QStringLiteral("+4915111"), QStringLiteral("third"), true), word("SMS_WarningDropSms_Str"));
    ASSERT_TRUE(hasDraft(QStringLiteral("+4915111"), &kept));
    EXPECT_EQ(kept, QStringLiteral("third"));
    // The old draft's row is gone, so the yes replaced it and did not add a second one.
    EXPECT_EQ(rowsWithText(QStringLiteral("first")), 0);

    // Two recipients: one draft for both, no question.
    EXPECT_EQ(leave(QStringLiteral("+4915111;+4915122"), QStringLiteral("both"), true), savedNotice);
    EXPECT_EQ(rowsWithText(QStringLiteral("both")), 2) << "one row per recipient of the group draft";
    EXPECT_TRUE(hasDraft(QStringLiteral("+4915111"), &kept));
    EXPECT_EQ(kept, QStringLiteral("third")) << "the single-number draft stays";
    // Nothing typed: nothing saved.
    const int before = int(rows().size());
    // The empty result means that neither a question nor a notice came up.
    EXPECT_EQ(leave(QString(), QString(), true), QString());
    EXPECT_EQ(int(rows().size()), before);
    OvFormMessageBox::EndModel();
}

TEST_F(EditionSmsTest, AnOpenedDraftWithoutNumberIsReplacedOnlyWhenChanged)
{
    startWithPages();
    ASSERT_TRUE(sms()->saveSms(QStringLiteral("loose draft"), {}, 0));
    untilStored();
    QTest::qWait(20);
    OvFormMessageBox::EndModel(); // the notice of that save
    // saveSms is used only for its success here, so the row's id is looked up by its text; -1
    // stands for not found.
    int id = -1;
    for (const OvSmsRecord &row : rows())
        if (row.getContent() == QStringLiteral("loose draft"))
            id = row.getID();
    ASSERT_GE(id, 0);
    // The form reads the text under "5", whether it is a draft under "6" and the row's id under
    // "8".
    const QMap<QString, QVariant> draft{{"5", "loose draft"}, {"6", true}, {"8", id}};

    r19kCompose()->initFormForward(draft);
    EXPECT_TRUE(r19kCompose()->isEditingDraft());
    EXPECT_EQ(leave(QString(), QStringLiteral("loose draft"), true), QString());
    EXPECT_EQ(rowsWithText(QStringLiteral("loose draft")), 1) << "unchanged: nothing deleted, nothing saved";
    EXPECT_FALSE(r19kCompose()->isEditingDraft());

    // Leaving ended the editing, so the draft has to be opened again for the second case.
    r19kCompose()->initFormForward(draft);
    EXPECT_EQ(leave(QString(), QStringLiteral("loose draft, edited"), true), word("SMS_WarningSaveDraft_Str"));
    // The edited text is stored as a draft and the old row removed. No question is asked first:
    // the first box is the notice.
    EXPECT_EQ(rowsWithText(QStringLiteral("loose draft")), 0);
    EXPECT_EQ(rowsWithText(QStringLiteral("loose draft, edited")), 1);

    // A received message opened for forwarding is no draft: leaving never deletes it.
    r19kCompose()->initFormForward(QMap<QString, QVariant>{{"5", "loose draft, edited"}, {"6", false}, {"8", id}});
    // The flag under "6" decides this, although a text and an id are given as well.
    EXPECT_FALSE(r19kCompose()->isEditingDraft());
}

TEST_F(EditionSmsTest, SendGoesStraightToTheConversationAndReportsItsProgress)
{
    startWithPages();
    composeButton("pushButtonNewSend")->setEnabled(true);
    // Without a recipient nothing is requested: the notice appears and the page stays on the
    // conversations.
    r19kCompose()->slotSendSmsRequest();
    EXPECT_EQ(shownText(), word("SMS_NumberEmpty_Str"));
    EXPECT_FALSE(r19kCompose()->isSendRequested());
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChat);
    OvFormMessageBox::EndModel();

    QList<SEND_NEWSMS_INFO> reports;
    // Connected before sending, so that the first report, the one for "sending", is not missed.
    QObject::connect(r19kCompose(), &OvFormNewSmsBox::signalSetSmsStatusInfo, r19kCompose(),
                     [&](SEND_NEWSMS_INFO info) { reports << info; });
    numberEdit()->setText(QStringLiteral("111;222;333;222"));
    textEdit()->setPlainText(QStringLiteral("hello all"));
    r19kCompose()->slotSendSmsRequest();
    // Checked before any waiting: the conversation opens without the modem's result.
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsChatSession);
    // State 1 is reported while sending and 2 after success, so any other last state than 1 ends
    // the wait, a failure included.
    ASSERT_TRUE(WaitUntil([&] { return !reports.isEmpty() && reports.last().state != 1; }, 30000));
    EXPECT_EQ(reports.first().state, 1);
    EXPECT_EQ(reports.first().status, word("SMS_Sending_Str"));
    EXPECT_EQ(reports.last().state, 2);
    EXPECT_EQ(reports.last().status, word("SMS_Send_Report_Succeed"));
    EXPECT_TRUE(numberEdit()->text().isEmpty());
    const auto submits = sentSubmits();
    ASSERT_EQ(submits.size(), 3u) << "each number once";
    QStringList to;
    for (const auto &s : submits)
        to << s.number;
    // The second 222 is dropped and the messages go out in the order typed.
    EXPECT_EQ(to, (QStringList{"111", "222", "333"}));
}

TEST_F(EditionSmsTest, CounterShowsCharactersAndParts)
{
    startWithPages();
    auto *label = find<QLabel>(compose(), "labelCount");
    // The empty text comes last and is compared with a part count of 0, whatever count the bean
    // holds.
    for (const QString &text : {QStringLiteral("hello"), QString(170, QLatin1Char('a')), QString()}) {
        textEdit()->setPlainText(text);
        EXPECT_EQ(label->text(), OvSmsFormKit::countText(word("SMS_CotentsInfo_Str"), bean()->m_EncodeTotalChars,
                                                         bean()->m_PcSmsCapacity, text.isEmpty() ? 0 : bean()->m_EncodePartCount));
    }
    textEdit()->setPlainText(QString(170, QLatin1Char('a')));
    // A single message holds 160 characters of the GSM alphabet and each part of a longer one 153,
    // so 170 letters need two: 153 and 17.
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("/2"))) << label->text().toStdString();
    textEdit()->clear();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("/0"))) << label->text().toStdString();
}

} // namespace
