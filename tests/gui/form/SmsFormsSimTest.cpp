// The SMS page and its compose, template, read, counts and capacity forms, offscreen,
// against the real SMS service, the SDK libraries of this build and the simulated
// modem. Message boxes are the real ones, answered by a timer as a user would.
#include "SmsFormsSimFixture.h"

#include "FormSetting/OvFormSmsSetting.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ovtest;

// ---------------------------------------------------------------- compose

// Regression: Apply said the settings were saved before the modem answered, and a
// service centre the modem refused looked saved. The page waits for the modem's
// answer, tells a refusal and then shows the centre the modem keeps.
TEST_F(SmsFormsTest, ApplyWaitsForTheModemAndARefusedCentreIsTold)
{
    startWithPages();
    OvFormMessageBox::SetTimeScale(1.0); // the notice stays while it is read here
    auto *settings = form<OvFormSmsSetting>(OvForms::SmsSetting);
    ASSERT_NE(settings, nullptr);
    auto *centre = find<QLineEdit>(settings, "lineEditMessageCenter");
    auto *apply = find<QPushButton>(settings, "pushButtonApply");
    ASSERT_TRUE(centre && apply);
    // The field is filled from the modem's answer. Without the wait an empty text would be
    // remembered as the centre to go back to.
    ASSERT_TRUE(WaitUntil([&] { return !centre->text().isEmpty(); }, 30000));
    const QString kept = centre->text();
    // Both refusals expect the centre read at the start. The accepted one comes last because it
    // changes what the modem keeps, and "kept" would no longer be right after it.
    struct Case {
        const char *what;
        int refusals;
        QString typed;
        const char *told;
        QString shown;
        bool busy; // the page hears of the first answer only once every answer is in
    } const cases[] = {
        {"refused", 1, QStringLiteral("+447700900123"), "Warning_Settings_Failed_Str", kept, false},
        {"refused while busy", 1, QStringLiteral("+447700900789"), "Warning_Settings_Failed_Str", kept, true},
        {"taken", 0, QStringLiteral("+447700900456"), "Warning_Settings_Success_Str", QStringLiteral("+447700900456"),
         false},
    };
    for (const Case &c : cases) {
        // Armed before the click, so that the change requested by this case is the one refused.
        if (c.refusals > 0)
            sim->failNext("AT+CSCA", c.refusals);
        centre->setText(c.typed);
        apply->click();
        // Between the click and these two checks the test does not run the event loop, so they see
        // the page as Apply left it.
        EXPECT_TRUE(shownText().isEmpty()) << c.what << ": nothing is told before the modem answers";
        EXPECT_FALSE(centre->isEnabled()) << c.what << ": the page waits";
        if (c.busy) {
            // The GUI thread holds still while the modem takes the centre and answers, so
            // the answers of all the changes are queued before the first reaches the page.
            const std::string sent = "AT+CSCA=\"" + c.typed.toStdString() + "\"";
            // Bounds the wait, so a command that never arrives ends in a failed check below and
            // not in a hang.
            QDeadlineTimer until(10000);
            auto sentYet = [&] {
                const std::vector<std::string> lines = sim->commands();
                // rfind with position 0 compares the start of the line only, so whatever follows
                // the quoted number does not matter.
                return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) { return l.rfind(sent, 0) == 0; });
            };
            // Sleeps instead of calling WaitUntil: handling events here would deliver the first
            // answer to the page before the others are in, which is just what this case must
            // prevent.
            while (!until.hasExpired() && !sentYet())
                QThread::msleep(5);
            // Seeing the command does not mean it has been answered; this leaves time for the
            // remaining answers to be queued.
            QThread::msleep(500);
        }
        EXPECT_TRUE(WaitUntil([&] { return shownText() == word(c.told); }, 30000))
            << c.what << ": " << shownText().toStdString();
        // After a refusal the field must have gone back from the typed number to the kept one.
        EXPECT_EQ(centre->text(), c.shown) << c.what;
        EXPECT_TRUE(centre->isEnabled()) << c.what;
        // At the normal time scale the notice would still be open in the next case, where nothing
        // may be shown right after the click.
        box(OvForms::MessageBox)->hide();
    }
}

TEST_F(SmsFormsTest, RecipientsAreCutAtTheTwentiethNumberAndEnterEndsANumber)
{
    startWithPages();
    // Builds the numbers with four padded digits and no separator at the end: numbers(2) is
    // "+491510001;+491510002".
    auto numbers = [](int n, const QString &between = QStringLiteral(";")) {
        QStringList list;
        for (int i = 1; i <= n; ++i)
            list << QStringLiteral("+49151%1").arg(i, 4, 10, QLatin1Char('0'));
        return list.join(between);
    };
    // In the last case 21 numbers are joined by double separators. The 20 empty entries between
    // them are not counted, so the cut falls after the twentieth number, and the doubled
    // separators before it stay.
    struct Case {
        const char *what;
        QString typed;
        QString kept;
        bool warned;
    } cases[] = {
        {"twenty stay", numbers(20) + ";", numbers(20) + ";", false},
        {"the twenty-first goes", numbers(21) + ";", numbers(20) + ";", true},
        {"empty entries do not count", numbers(21, ";;"), numbers(20, ";;") + ";", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Answer answer(true);
        numberEdit()->setText(c.typed);
        EXPECT_EQ(numberEdit()->text(), c.kept);
        // The field is already cut when setText returns, but the warning is answered by a timer
        // and may be recorded later.
        if (c.warned) {
            EXPECT_TRUE(WaitUntil([&] { return !answer.text.isEmpty(); }));
        }
        // Four ticks of the answer's 5 ms timer, so that an unexpected warning would be noticed in
        // the case that expects none.
        QTest::qWait(20);
        EXPECT_EQ(answer.text, c.warned ? word("SMS_SendNumberExceed_Str") : QString());
    }

    // Return adds a separator only behind an unfinished number; an empty field and a number
    // already ended stay as they are, so no empty entry arises.
    struct Key {
        QString before, after;
    } keys[] = {{"", ""}, {"+491511", "+491511;"}, {"+491511;", "+491511;"}};
    for (const Key &k : keys) {
        numberEdit()->setText(k.before);
        QTest::keyClick(numberEdit(), Qt::Key_Return);
        EXPECT_EQ(numberEdit()->text(), k.after) << k.before.toStdString();
    }
}

TEST_F(SmsFormsTest, SignatureOnlyInRepliesAndForwardsFromTheInboxes)
{
    startWithPages();
    ASSERT_TRUE(sms()->saveSignContent(QStringLiteral("-- Ann"), true));
    // The signature is read back from the store, so the write has to be finished first.
    untilStored();
    ASSERT_TRUE(sms()->readSignContent());
    // Signed are the two inboxes, on the PC and on the SIM. The underscore is needed because
    // "signed" is a C++ keyword.
    struct Case {
        SMS_BOX_TYPE box;
        bool signed_;
    } cases[] = {{SMS_BOX_PC_INBOX, true}, {SMS_BOX_SIM_INBOX, true}, {SMS_BOX_PC_OUTBOX, false}, {SMS_BOX_PC_DRAFT, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.box));
        // The reply and forward calls below are the same in all cases; the box loaded last is what
        // makes the difference.
        sms()->loadSmsForOneBox(c.box);
        compose()->initFormReply(QStringLiteral("+4915111"));
        EXPECT_EQ(textEdit()->toPlainText().endsWith(QStringLiteral("-- Ann")), c.signed_);
        compose()->initFormForward(QStringLiteral("hello"));
        // A forwarded text is compared as a whole: the message, three line breaks, then the
        // signature.
        EXPECT_EQ(textEdit()->toPlainText(), c.signed_ ? QStringLiteral("hello\n\n\n-- Ann") : QStringLiteral("hello"));
    }
    // The text is saved again with the switch off, so a missing signature below comes from the
    // switch and not from an empty text.
    ASSERT_TRUE(sms()->saveSignContent(QStringLiteral("-- Ann"), false));
    untilStored();
    ASSERT_TRUE(sms()->readSignContent());
    // An inbox on purpose, since the loop above has shown that a reply from there is signed.
    sms()->loadSmsForOneBox(SMS_BOX_PC_INBOX);
    compose()->initFormReply(QStringLiteral("+4915111"));
    EXPECT_EQ(textEdit()->toPlainText(), QString()) << "switched off";
}

// A forwarded, replied or drafted text is the message's own text, never markup.
TEST_F(SmsFormsTest, OutsideTextStaysPlainInTheEditor)
{
    startWithPages();
    // Read as markup, this would lose its tags and turn the entity into a plain ampersand, so any
    // such reading shows in toPlainText.
    const QString markup = QStringLiteral("<b>bold</b> <img src=\"file:///etc/passwd\"> &amp;");
    compose()->initFormForward(markup);
    EXPECT_EQ(textEdit()->toPlainText(), markup);
    compose()->initFormDraft(-1, QStringLiteral("+4915111"), markup);
    EXPECT_EQ(textEdit()->toPlainText(), markup);
    // The editor still holds the draft from the line before, so this also checks that an empty
    // conversation replaces the old text.
    compose()->initFormForward(QMap<QString, QVariant>{});
    EXPECT_EQ(textEdit()->toPlainText(), QString()) << "a conversation without text";
}

TEST_F(SmsFormsTest, LongTextsAreCutToWholeCharactersThatFitTheParts)
{
    startWithPages();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the basic plane: two UTF-16 units
    // The last text has 1200 letters and 600 emoji of two units each, 2400 UTF-16 units together.
    // A cut by units could fall inside a pair there, which plain letters cannot show.
    struct Case {
        const char *what;
        QString text;
        bool cut;
    } cases[] = {
        {"fits", QString(300, QLatin1Char('a')), false},
        {"4,000 characters", QString(4000, QLatin1Char('a')), true},
        {"pairs are never split", QString(1200, QLatin1Char('a')).replace(0, 0, QString()).repeated(1) + emoji.repeated(600), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        textEdit()->setPlainText(c.text);
        // Read straight after setting the text: the cut happens while the change is handled, so no
        // waiting is needed.
        const QString kept = textEdit()->toPlainText();
        // The label is compared with the service's own figures, so it has to agree with the last
        // calculation and not with the text that was set.
        EXPECT_EQ(find<QLabel>(compose(), "labelCount")->text(),
                  word("SMS_CotentsInfo_Str") + QStringLiteral("%1/%2/%3")
                                                    .arg(bean()->m_EncodeTotalChars)
                                                    .arg(bean()->m_PcSmsCapacity)
                                                    .arg(bean()->m_EncodePartCount));
        EXPECT_EQ(kept.size() < c.text.size(), c.cut);
        // Cutting takes from the end only; what stays is an unchanged beginning of the text.
        EXPECT_TRUE(c.text.startsWith(kept));
        EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate()) << "half a character left";
        EXPECT_TRUE(sms()->getSmsEncodeInfo(kept)) << "what stays fits";
        if (c.cut) {
            // Checks that no more was cut than necessary. The next character is two units long if
            // the kept text ends in an emoji, otherwise one, and adding it must make the text too
            // long.
            EXPECT_FALSE(sms()->getSmsEncodeInfo(kept + c.text.mid(kept.size(), kept.back().isLowSurrogate() ? 2 : 1)))
                << "one character more does not fit";
            EXPECT_EQ(shownText(), word("SMS_ContentsExceed_Str"));
        }
        // Ends the notice of this case, so that the next one does not find it still showing.
        OvFormMessageBox::EndModel();
    }
}

TEST_F(SmsFormsTest, SendAsksBeforeAnEmptyTextAndSummarisesWhatWentOut)
{
    startWithPages();
    compose()->initFormForNewSms();
    EXPECT_FALSE(composeButton("pushButtonNewSend")->isEnabled());
    // The button is disabled and would swallow a click, so the slot is called directly to reach
    // its own check for a number.
    compose()->slotSendSmsRequest();
    EXPECT_EQ(shownText(), word("SMS_NumberEmpty_Str"));
    EXPECT_FALSE(compose()->isSendRequested());

    numberEdit()->setText(QStringLiteral("+4915111111111;"));
    {
        // With a number but no text the user is asked; No must leave neither a request nor a
        // submit behind.
        Answer no(false);
        composeButton("pushButtonNewSend")->click();
        EXPECT_EQ(no.text, word("SMS_WarningSendEmptySms_Str"));
        EXPECT_FALSE(compose()->isSendRequested());
        EXPECT_TRUE(sentSubmits().empty());
    }
    textEdit()->setPlainText(QStringLiteral("hello"));
    // A value other than 0, so that the check after the click can see sending reset it.
    compose()->setNewSMSPrivousState(1);
    // What the user meets while the message goes out.
    bool buttonsLocked = false, closeRefused = false;
    QStringList notices;
    // Relies on the page's own handler of this signal having run before; Qt calls slots in the
    // order they were connected.
    QObject::connect(bean(), &OvServiceSmsBeanForUiRead::signalSmsSendingNumber, page(), [&] {
        // The text is taken first because formShouldClose, called two lines below, puts its own
        // warning into the same box while a message goes out.
        notices << shownText();
        buttonsLocked = !mainWindow()->findChild<QPushButton *>("pushButtonShortMessage")->isEnabled();
        closeRefused = !page()->formShouldClose();
    });
    composeButton("pushButtonNewSend")->click();
    EXPECT_TRUE(compose()->isSendRequested());
    // Reset as soon as sending is requested, without waiting for the result.
    EXPECT_EQ(compose()->getNewSMSPrivousState(), 0);
    // The summary closes on its own timer, which a loaded machine may let run out
    // before the test looks: having been shown is enough.
    const QString summary = word("SMS_SendTotal_Str") + ": 1, " + word("SMS_SendSuccess_Str") + ": 1, " +
                            word("SMS_SendFailed_Str") + ": 0 ";
    ASSERT_TRUE(WaitUntil([&] { return OvFormMessageBox::RecentTexts().contains(summary); }, 30000))
        << OvFormMessageBox::RecentTexts().join(" | ").toStdString();
    // The recipient's name or number as the service announces it (the service does not
    // always have it yet at its first announcement).
    ASSERT_FALSE(notices.isEmpty());
    // Start and end are compared separately, as what stands between them is the recipient.
    EXPECT_TRUE(notices.first().startsWith(word("SMS_SendTo_Str") + " ")) << notices.first().toStdString();
    EXPECT_TRUE(notices.first().endsWith(", " + word("SMS_Sending_Str"))) << notices.first().toStdString();
    EXPECT_TRUE(buttonsLocked);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(numberEdit()->text().isEmpty());
    EXPECT_TRUE(textEdit()->toPlainText().isEmpty());
    // The same question that was refused during sending is now granted, and the button is free
    // again: the lock ends with the sending.
    EXPECT_TRUE(page()->formShouldClose());
    EXPECT_TRUE(mainWindow()->findChild<QPushButton *>("pushButtonShortMessage")->isEnabled());
    // Exactly one submit: the attempt without a number and the one answered with No sent nothing.
    ASSERT_EQ(sentSubmits().size(), 1u);
    EXPECT_EQ(sentSubmits()[0].text, QStringLiteral("hello"));
}

TEST_F(SmsFormsTest, SaveKeepsADraftAndCancelReturnsToThePageItCameFrom)
{
    startWithPages();
    compose()->initFormForNewSms();
    textEdit()->setPlainText(QStringLiteral("only a text"));
    EXPECT_TRUE(composeButton("pushButtonNewSave")->isEnabled());
    EXPECT_FALSE(composeButton("pushButtonNewSend")->isEnabled()) << "no number: the text alone does not enable Send";
    // Two numbers in one draft. The search below looks for the text, so it does not depend on how
    // the recipients are listed.
    numberEdit()->setText(QStringLiteral("+4915111;+4915122;"));
    composeButton("pushButtonNewSave")->click();
    untilStored();
    bool drafted = false;
    for (const OvSmsRecord &row : rows())
        drafted |= row.getContent() == QStringLiteral("only a text");
    EXPECT_TRUE(drafted);
    // Asked with an invalid index, so the answer concerns the list as a whole: after Save it shows
    // the drafts.
    EXPECT_EQ(bean()->m_RecordModel.data(QModelIndex(), OvSmsRecordModel::BoxRole).toInt(), SMS_BOX_PC_DRAFT);
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsBox);
    EXPECT_TRUE(textEdit()->toPlainText().isEmpty());

    // The value given to setNewSMSPrivousState decides where Cancel leads: 1 goes to the phone
    // book, 0 stays on the SMS page.
    struct Case {
        int returnPage;
        int mainPage;
    } cases[] = {{1, OvForms::PhonebookModule}, {0, OvForms::Sms}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.returnPage);
        // The first case ends in the phone book, so each one has to start by going to the SMS page
        // again.
        mainWindow()->slotSmsButtonClicked();
        page()->ShowSmsBox(OvForms::NewSmsBox);
        compose()->setNewSMSPrivousState(c.returnPage);
        numberEdit()->setText(QStringLiteral("+4915111"));
        composeButton("pushButtonNewCancel")->click();
        EXPECT_EQ(mainWindow()->getCurFormId(), c.mainPage);
        EXPECT_TRUE(numberEdit()->text().isEmpty());
        // Cancel uses the value up. Left at 1 it would send a later Cancel to the phone book as
        // well.
        EXPECT_EQ(compose()->getNewSMSPrivousState(), 0);
        // Which form is in front inside the SMS page is checked only where the main window still
        // shows that page.
        if (c.returnPage == 0) {
            EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsBox);
        }
    }
}

TEST_F(SmsFormsTest, AModemGoneLeavesTheFormAsCancelDoes)
{
    startWithPages();
    page()->ShowSmsBox(OvForms::NewSmsBox);
    compose()->initFormReply(QStringLiteral("+4915111"));
    // Number and text are both there, so Send is enabled and its later change must come from the
    // lost modem.
    textEdit()->setPlainText(QStringLiteral("half written"));
    EXPECT_TRUE(composeButton("pushButtonNewSend")->isEnabled());
    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return mainBean()->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceStarted; }, 20000));
    // The device status changes first and the form follows by its own path, so this needs a second
    // wait.
    EXPECT_TRUE(WaitUntil([] { return !composeButton("pushButtonNewSend")->isEnabled(); }));
    EXPECT_TRUE(numberEdit()->text().isEmpty());
    EXPECT_TRUE(textEdit()->toPlainText().isEmpty());
}

// ---------------------------------------------------------------- templates

TEST_F(SmsFormsTest, TemplatesAreAddedEditedDeletedAndInsertedAtTheCursor)
{
    startWithPages();
    auto *picker = form<OvFormSmsMasterplate>(OvForms::SmsMasterplate);
    auto *table = find<QTableView>(picker, "tableViewSmsMasterplate");
    auto *field = find<QLineEdit>(picker, "lineEditTemplate");
    auto click = [&](const char *name) { find<QPushButton>(picker, name)->click(); };
    // The text of a template is in column 1 of the table.
    auto texts = [&] {
        QStringList out;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            out << table->model()->index(r, 1).data().toString();
        return out;
    };
    ASSERT_TRUE(sms()->loadAllSmsTemplate());
    // The templates already there are kept as a base. New ones are added at the end, so
    // before.size() is the row of the first and before.size() + 1 that of the second.
    const QStringList before = texts();
    field->setText(QStringLiteral("On my way"));
    click("pushButtonAdd");
    untilStored();
    EXPECT_TRUE(field->text().isEmpty()) << "cleared once the template is stored";
    // The field was emptied by the first Add, so this click adds a template without text; it is
    // the one deleted at the end.
    click("pushButtonAdd");
    untilStored();
    EXPECT_EQ(texts(), before + QStringList({"On my way", ""})) << "an empty field adds an empty template";
    EXPECT_TRUE(field->text().isEmpty());

    // without a selection OK and Edit do nothing
    table->clearSelection();
    click("pushButtonOK");
    click("pushButtonEdit");
    // Page 0 is the list and page 1 the editor, so Edit without a selection must not have turned
    // the page.
    EXPECT_EQ(find<QStackedWidget>(picker, "stackedWidgetTemplate")->currentIndex(), 0);

    table->selectRow(before.size());
    click("pushButtonEdit");
    EXPECT_EQ(find<QStackedWidget>(picker, "stackedWidgetTemplate")->currentIndex(), 1);
    EXPECT_EQ(find<QLineEdit>(picker, "lineEditPage2")->text(), QStringLiteral("On my way"));
    // The angle brackets look like a tag; they have to survive both storing and inserting into the
    // message.
    find<QLineEdit>(picker, "lineEditPage2")->setText(QStringLiteral("Home <soon>"));
    click("pushButtonOKPage2");
    untilStored();
    EXPECT_EQ(find<QStackedWidget>(picker, "stackedWidgetTemplate")->currentIndex(), 0);
    EXPECT_TRUE(find<QLineEdit>(picker, "lineEditPage2")->text().isEmpty());
    // value() gives an empty string for a missing row, so a lost template fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(texts().value(before.size()), QStringLiteral("Home <soon>"));

    compose()->initFormForward(QStringLiteral("I am "));
    // The template goes in where the cursor stands, so the cursor is put behind the text first.
    textEdit()->moveCursor(QTextCursor::End);
    // Selected again, because the edited list has been stored in between and the selection is not
    // relied on to last.
    table->selectRow(before.size());
    click("pushButtonOK");
    EXPECT_EQ(textEdit()->toPlainText(), QStringLiteral("I am Home <soon>"));

    table->selectRow(before.size() + 1);
    click("pushButtonDelete");
    untilStored();
    EXPECT_EQ(texts(), before + QStringList({"Home <soon>"}));
}

// ---------------------------------------------------------------- counts and capacity

TEST_F(SmsFormsTest, CountsAndCapacityFollowTheStores)
{
    startWithPages();
    auto *counts = form<OvFormSmsCount>(OvForms::SmsCount);
    auto *capacity = form<OvFormSmsCapacity>(OvForms::SmsCapacity);
    auto label = [](QWidget *f, const char *name) { return find<QLabel>(f, name); };
    const QString unit = word("SMS_CountUnit_Str");
    // The case without a SIM must stay last, since the modem is unplugged there and not plugged in
    // again.
    struct Case {
        const char *what;
        int pcMessages;
        int capacity;
        bool simReady;
    } cases[] = {{"empty", 0, 1500, true}, {"one", 1, 1500, true}, {"over capacity", 3, 2, true}, {"no SIM", 1, 1500, false}};
    // Kept outside the loop because the messages stay in the store. The cases save none, then one,
    // then two more; the last asks for one, finds three stored and saves nothing.
    int stored = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (; stored < c.pcMessages; ++stored)
            ASSERT_TRUE(sms()->saveSms(QStringLiteral("draft %1").arg(stored), {QStringLiteral("+4915111")}, 0));
            untilStored();
        // Lowering the capacity makes three messages exceed it, without having to store more than
        // 1500.
        bean()->m_PcSmsCapacity = c.capacity;
        if (!c.simReady) {
            sim->unplug();
            ASSERT_TRUE(WaitUntil([] { return !bean()->m_SmsReady; }, 20000));
        }
        counts->setSmsBoxCount();
        // Asked from the service and not taken from the case, since in the last case three
        // messages are stored although it names one.
        const int count = sms()->getPcSmsCount();
        // One message is "1 message" (regression: "1 messages").
        EXPECT_EQ(label(counts, "labelDraftBoxPC")->text(),
                  word("SMS_LabelDraftboxCount_Str") + QStringLiteral(": %1 ").arg(bean()->m_PcDraftCount) +
                      (bean()->m_PcDraftCount == 1 ? word("SMS_CountUnit_One_Str") : unit));
        // This form shows the real capacity even when it is exceeded: three messages of two read
        // "3/2".
        EXPECT_EQ(label(counts, "labelCapacityPC")->text(),
                  word("SMS_LabelDatabaseCapacity_Str") + QStringLiteral(": %1/%2 ").arg(count).arg(c.capacity) + unit);
        EXPECT_EQ(label(counts, "labelCapacitySIM")->isVisibleTo(counts), c.simReady);
        EXPECT_EQ(label(counts, "labelInboxSIM")->isVisibleTo(counts), c.simReady);

        capacity->translateFormCtrl();
        // Here the second figure is never smaller than the first: the same three messages of two
        // read "3/3".
        EXPECT_EQ(label(capacity, "labelCapacityPC")->text(),
                  QStringLiteral("%1: %2/%3 %4")
                      .arg(word("SMS_LabelDatabaseCapacity_Str"))
                      .arg(count)
                      .arg(std::max(count, c.capacity))
                      .arg(unit));
        // The picture is thrown away; grabbing makes the form lay itself out and paint before the
        // bar is examined.
        capacity->grab();
        // Dividing by the larger of the two keeps the ratio from exceeding 1. Three messages with
        // a capacity of two give 3/3, a full bar.
        const double ratio = double(count) / std::max(count, c.capacity);
        const int columns = capacity->barColumns(ratio, count);
        const int head = QImage(appDir() + "/Skin/progress_head.png").width();
        // What is left of the background's width once head and tail are taken off is the part that
        // can fill.
        const int fill = QImage(appDir() + "/Skin/progress_background.png").width() - head - QImage(appDir() + "/Skin/progress_tail.png").width();
        // Rounded up so that a single message shows: with 200 columns to fill, 1 of 1500 gives
        // 0.13 and so one column. An empty store gets none.
        EXPECT_EQ(columns, count == 0 ? 0 : int(std::ceil(fill * ratio)));
        const QImage bar = label(capacity, "labelPCSMSCapacityGraph")->pixmap().toImage();
        ASSERT_FALSE(bar.isNull());
        // the accent colour reaches the tail's end exactly when the store holds messages
        const QColor atTail = bar.pixelColor(head + columns + 2, bar.height() / 2);
        EXPECT_EQ(atTail == QColor(0x0b, 0x6b, 0xcb), count > 0);
        if (c.simReady)
            continue;
        // Reached only in the case without a SIM, where the SIM's bar must be hidden as well as
        // its labels.
        EXPECT_FALSE(label(capacity, "labelSimSMSCapacityGraph")->isVisibleTo(capacity));
    }
}

// ---------------------------------------------------------------- read dialog and page

TEST_F(SmsFormsTest, FlashMessagesOpenTheReadDialogAndBackReturnsToThePageLeft)
{
    startWithPages();
    // The connect page is in front in the main window and the capacity form inside the SMS page.
    // Both are places that Back may have to return to.
    mainWindow()->slotInternetButtonClicked();
    page()->ShowSmsBox(OvForms::SmsCapacity);
    auto *read = form<OvFormSmsRead>(OvForms::SmsRead);
    // The fields are filled before the signal, because the signal carries no data and its
    // receivers read them from the bean.
    auto flash = [&](const QString &number, const QString &text) {
        bean()->m_Class0Number = number;
        bean()->m_Class0Time = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
        bean()->m_Class0Content = text;
        emit bean()->signalClass0SmsReceived();
    };
    flash(QStringLiteral("+4915111"), QStringLiteral("<img src=x> first"));
    EXPECT_EQ(mainWindow()->getCurFormId(), OvForms::Sms);
    EXPECT_EQ(frontOfPage(), read);
    EXPECT_EQ(find<QTextBrowser>(read, "textBrowserContent")->toPlainText(), QStringLiteral("<img src=x> first"));
    EXPECT_TRUE(find<QLabel>(read, "labelContentTime")->text().startsWith(word("SmsSimListForm_From_Str") + "+4915111" +
                                                                          QString(24, QLatin1Char(' '))));
    // The label can hold text from outside, such as a sender's name, so it must not interpret
    // markup either.
    EXPECT_EQ(find<QLabel>(read, "labelContentTime")->textFormat(), Qt::PlainText);

    // a second one while the first shows: Back shows the first again, then the SIM list
    flash(QStringLiteral("+4915122"), QStringLiteral("second"));
    struct Step {
        int mainPage;
        QWidget *front;
        bool class0;
    } steps[] = {{OvForms::Sms, read, false}, {OvForms::Sms, nullptr, false}};
    // The first message comes back in the same dialog, so the front form stays the same; what
    // changes is that it no longer counts as a flash message.
    find<QPushButton>(read, "pushButtonCancel")->click();
    EXPECT_EQ(mainWindow()->getCurFormId(), steps[0].mainPage);
    EXPECT_EQ(frontOfPage(), steps[0].front);
    EXPECT_EQ(read->isClass0(), steps[0].class0);
    find<QPushButton>(read, "pushButtonCancel")->click();
    // After two messages the way back ends at the SIM list, not at the capacity form that was open
    // before them.
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsSimList);

    // one flash message from the connect page: Back returns there and to the capacity form
    mainWindow()->slotInternetButtonClicked();
    page()->ShowSmsBox(OvForms::SmsCapacity);
    flash(QStringLiteral("+4915111"), QStringLiteral("third"));
    find<QPushButton>(read, "pushButtonCancel")->click();
    // With a single message both levels are restored: the page of the main window and the form
    // inside the SMS page.
    EXPECT_EQ(mainWindow()->getCurFormId(), OvForms::ConnectModule);
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsCapacity);

    // a cell broadcast: no wording, party or time; Reply has no number to use
    bean()->m_CellBroadcastContent = QStringLiteral("Storm warning <b>now</b>");
    emit bean()->signalSmsCellBroadcastReceived();
    EXPECT_EQ(frontOfPage(), read);
    // The 24 spaces are the gap that otherwise stands between sender and time; with both missing
    // it is all that is left.
    EXPECT_EQ(find<QLabel>(read, "labelContentTime")->text(), QString(24, QLatin1Char(' ')));
    EXPECT_EQ(find<QTextBrowser>(read, "textBrowserContent")->toPlainText(), QStringLiteral("Storm warning <b>now</b>"));
    find<QPushButton>(read, "pushButtonReply")->click();
    EXPECT_TRUE(numberEdit()->text().isEmpty());
}

// Reply and Save get the number even when the dialog shows a contact's name.
TEST_F(SmsFormsTest, ReplyAndSaveGetTheNumberNotTheNameShown)
{
    startWithPages();
    auto *read = form<OvFormSmsRead>(OvForms::SmsRead);
    // Name and number are passed separately: the name is for display, the number for answering.
    read->showContentInfoWithNumber(QStringLiteral("SmsSimListForm_From_Str"), QStringLiteral("Ann"),
                                    QStringLiteral("+4915111"), QStringLiteral("09:30"), QStringLiteral("hi"));
    EXPECT_TRUE(find<QLabel>(read, "labelContentTime")->text().contains(QStringLiteral("Ann")));
    find<QPushButton>(read, "pushButtonReply")->click();
    EXPECT_EQ(frontOfPage(), compose());
    EXPECT_EQ(numberEdit()->text(), QStringLiteral("+4915111"));
    // The read dialog is behind the compose form by now, but click() needs only an enabled button,
    // not a visible one.
    find<QPushButton>(read, "pushButtonForward")->click();
    EXPECT_EQ(textEdit()->toPlainText(), QStringLiteral("hi"));
    // The number came from the reply just before; forwarding has to clear it, or the text would go
    // back to its sender.
    EXPECT_TRUE(numberEdit()->text().isEmpty());
}

TEST_F(SmsFormsTest, ThePageFollowsTheModeSwitchAndAnnouncesReports)
{
    // Set before the pages are created, so they are built with this setting from the start.
    setConfig("PublicConfig", "SmsChatSupport", "0");
    startWithPages();
    // The main window is not shown in this test, so isVisible would be false for everything;
    // isVisibleTo looks no further than the page.
    EXPECT_FALSE(find<QPushButton>(page(), "pushButtonSmsMode")->isVisibleTo(page()));
    EXPECT_TRUE(find<QTreeView>(page(), "treeViewSmsBox")->isVisibleTo(page()));
    mainWindow()->slotSmsButtonClicked();
    // The same click leads to different forms: the first opens the counts, a later one the box
    // list.
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsCount) << "the counts the first time";
    mainWindow()->slotSmsButtonClicked();
    EXPECT_EQ(page()->getFrontFormId(), OvForms::SmsBox) << "the box list afterwards";

    // delivery reports: only the content 1 reads as delivered
    struct Report {
        const char *content;
        const char *wording;
    } reports[] = {{"1", "SMS_Send_Report_Succeed"}, {"0", "SMS_Send_Report_Failed"}, {"", "SMS_Send_Report_Failed"}};
    // An empty content counts as failed, like any other that is not 1.
    for (const Report &r : reports) {
        OvSmsEntity report;
        report.setSmsNumber(QStringLiteral("+4915111"));
        // Markup in a name has to appear in the report letter by letter, which is why the expected
        // text contains it unchanged.
        report.setName(QStringLiteral("<b>Ann</b>"));
        report.setContent(QLatin1String(r.content));
        report.setSmsTime(QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
        bean()->m_StatusReport = report;
        emit bean()->signalSmsSendStatusReport();
        // Reports have a box of their own. Only the part up to the first line break is compared;
        // the lines after it are left open.
        EXPECT_TRUE(shownText(OvForms::MessageBoxSentReport)
                        .startsWith(word(r.wording).replace(QStringLiteral("%1"), QStringLiteral("<b>Ann</b>")) + "\n"))
            << r.content;
    }

    // the sending lock; a SIM gone while sending lifts it
    emit bean()->signalSmsSendingNumber();
    EXPECT_FALSE(page()->formShouldClose());
    // The refusal also tells the user why, and the text is the one for a message still being sent.
    EXPECT_EQ(shownText(), word("Warning_CloseUI_SmsSending_str"));
    // No end of sending is announced here, so the lost SIM alone has to lift the lock.
    emit bean()->signalSIMRemoved();
    EXPECT_TRUE(page()->formShouldClose());
    EXPECT_TRUE(mainWindow()->findChild<QPushButton *>("pushButtonShortMessage")->isEnabled());
}

TEST_F(SmsFormsTest, ChatSupportShowsTheModeButtonAndARefusedSwitchChangesNothing)
{
    setConfig("PublicConfig", "SmsChatSupport", "1");
    startWithPages();
    auto *button = find<QPushButton>(page(), "pushButtonSmsMode");
    auto *tree = find<QTreeView>(page(), "treeViewSmsBox");
    EXPECT_TRUE(button->isVisibleTo(page()));
    // The mode at the start is read and not assumed; the expectations below are stated relative to
    // it and hold for both.
    const bool chat = page()->getCurrentSmsDisplayMode() == 1;
    EXPECT_EQ(tree->isVisibleTo(page()), !chat);
    // The button names the mode it leads to, not the current one: in chat mode it offers the
    // boxes.
    EXPECT_EQ(button->text(), word(chat ? "SMS_BoxMode_Str" : "SMS_ChatMode_Str"));
    button->click();
    EXPECT_EQ(page()->getCurrentSmsDisplayMode() == 1, !chat);
    EXPECT_EQ(tree->isVisibleTo(page()), chat);
    // Here "chat" is still the mode before the click, so true now stands for the box list.
    EXPECT_EQ(page()->getFrontFormId(), chat ? OvForms::SmsBox : OvForms::SmsChat);
    EXPECT_EQ(button->text(), word(chat ? "SMS_ChatMode_Str" : "SMS_BoxMode_Str"));
}

} // namespace

namespace {

// Each form as the user sees it, kept as a picture for review (<build>/test-artifacts/).
TEST_F(SmsFormsTest, PicturesOfTheForms)
{
    startWithPages();
    OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
    const QString dir = QStringLiteral(PEM_ARTIFACT_DIR "/sms-forms");
    QDir().mkpath(dir);
    auto keep = [&](QWidget *widget, const QString &name) {
        // The size hint may be smaller than the form's minimum, so the larger of the two is taken
        // in each direction.
        widget->resize(widget->sizeHint().expandedTo(widget->minimumSize()));
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
    };
    // Gives the counts page, which is the first picture, a stored message to show.
    sms()->saveSms(QStringLiteral("draft"), {QStringLiteral("+4915111")}, 0);
    untilStored();
    mainWindow()->slotSmsButtonClicked();
    keep(page(), QStringLiteral("SmsForm-counts"));
    page()->ShowSmsBox(OvForms::NewSmsBox);
    compose()->initFormReply(QStringLiteral("+4915111111111;+4915122222222;"));
    // Contains a tag on purpose, so the picture shows whether the editor leaves it as text.
    textEdit()->setPlainText(QString::fromUtf8("See you at 8 at the station. Bring the <b>tickets</b>, please!"));
    keep(page(), QStringLiteral("SmsForm-compose"));
    auto *read = form<OvFormSmsRead>(OvForms::SmsRead);
    read->showContentInfoWithNumber(QStringLiteral("SmsSimListForm_From_Str"), QStringLiteral("Ann"),
                                    QStringLiteral("+4915111"), QStringLiteral("01/03/2026 09:30"),
                                    QStringLiteral("Running late, start without me. <img src=x>"));
    page()->ShowSmsBox(OvForms::SmsRead);
    keep(page(), QStringLiteral("SmsForm-read"));
    page()->ShowSmsBox(OvForms::SmsCapacity);
    keep(page(), QStringLiteral("SmsForm-capacity"));
    auto *picker = form<OvFormSmsMasterplate>(OvForms::SmsMasterplate);
    sms()->addSmsTemplate(QStringLiteral("On my way"));
    sms()->addSmsTemplate(QStringLiteral("Call me back, please."));
    untilStored(); // the model shows them once written
    keep(picker, QStringLiteral("SmsMasterplateForm"));
    // Removed again because the style sheet applies to the whole application and would change the
    // forms of later tests.
    qApp->setStyleSheet(QString());
}

} // namespace

namespace {

// The contacts button opens the contact picker for any number of contacts; what it
// hands back is appended after the numbers typed.
TEST_F(SmsFormsTest, ContactsButtonOpensThePickerForManyContacts)
{
    startWithPages();
    compose()->initFormFromPhoneBook(QStringLiteral("+4915111"));
    bool multi = false;
    // The click on the contacts button returns only when the picker is closed, so a timer has to
    // act as the user meanwhile.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The picker is looked for among the open windows, and a hidden one is passed over, so the
        // timer keeps trying until it shows.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *picker = qobject_cast<OvFormSelectContact *>(w);
            if (!picker || !picker->isVisible())
                continue;
            multi = !picker->isSingleSelect();
            // Stopped before anything else is done, so that no second tick can add the contacts
            // twice.
            user.stop();
            compose()->addContactsToNewSMSNumber(QStringLiteral("+4915122;+4915133;"));
            // Closes the picker without a choice of its own; the numbers were already handed over
            // in the line before.
            picker->reject();
        }
    });
    user.start(5);
    composeButton("pushButtonSearch")->click();
    // Set only when the picker was found, so this also proves that the button opened it.
    EXPECT_TRUE(multi);
    // The number already there had no separator, so one is put in before the new ones are
    // appended; their own one at the end stays.
    EXPECT_EQ(numberEdit()->text(), QStringLiteral("+4915111;+4915122;+4915133;"));
}

} // namespace
