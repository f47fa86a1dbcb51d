// The message boxes: the user's decision, Yes/No texts, self-closing notices on time,
// notices beside a question, pictures and the "sending" notice's end.
#include "FormTestFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace ovtest;

namespace {

OvFormMessageBox *box(FormId id)
{
    return qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetCachedForm(id));
}

// Acts on the warning box once its blocking loop runs.
void whenShown(const std::function<void(OvFormMessageBox &)> &act)
{
    QTimer::singleShot(0, [act] {
        if (OvFormMessageBox *warning = box(OvForms::MessageBox))
            act(*warning);
    });
}

QPushButton *button(OvFormMessageBox &form, const char *name)
{
    return form.child<QPushButton>(name);
}

} // namespace

TEST_F(FormTest, WarningReturnsTheUsersDecision)
{
    struct Case {
        const char *what;
        std::function<void(OvFormMessageBox &)> act;
        int expected;
    };
    const Case cases[] = {
        {"OK", [](OvFormMessageBox &b) { button(b, "pushButtonOK")->click(); }, 1},
        {"Cancel", [](OvFormMessageBox &b) { button(b, "pushButtonCancel")->click(); }, 2},
        {"Close", [](OvFormMessageBox &b) { button(b, "pushButtonClose")->click(); }, 2},
        {"Return", [](OvFormMessageBox &b) { QTest::keyClick(&b, Qt::Key_Return); }, 1},
        {"Escape", [](OvFormMessageBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        whenShown(c.act);
        EXPECT_EQ(OvFormMessageBox::Warning(QStringLiteral("Quit?"), OvMsgBoxAll), c.expected);
        EXPECT_FALSE(box(OvForms::MessageBox)->isVisible());
    }
    // The title form keeps the caller's title.
    QString title;
    whenShown([&](OvFormMessageBox &b) {
        title = b.child<QLabel>("labelMessageboxTitle")->text();
        b.slotAccept();
    });
    EXPECT_EQ(OvFormMessageBox::Warning(QStringLiteral("Text"), QStringLiteral("My title"), OvMsgBoxOk,
                                        OvMsgBoxWordingForm),
              1);
    EXPECT_EQ(title, QStringLiteral("My title"));
}

TEST_F(FormTest, YesNoWordingLastsUntilTheNextInformation)
{
    QStringList seen;
    whenShown([&](OvFormMessageBox &b) {
        for (const char *name : {"pushButtonOK", "pushButtonCancel", "pushButtonClose"})
            seen << (button(b, name)->isVisibleTo(&b) ? button(b, name)->text() : QStringLiteral("hidden"));
        seen << b.child<QLabel>("labelMessageboxTitle")->text();
        b.slotReject();
    });
    EXPECT_EQ(OvFormMessageBox::Warning(QStringLiteral("Delete?"), OvMsgBoxAll, OvMsgBoxWordingYesNo), 2);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QString(), QStringLiteral("Attention")}));

    OvFormMessageBox::Information(QStringLiteral("Saved"), OvMsgBoxOk, 0);
    OvFormMessageBox &notice = *box(OvForms::MessageBox);
    EXPECT_EQ(button(notice, "pushButtonOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(button(notice, "pushButtonCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(button(notice, "pushButtonOK")->isVisibleTo(&notice));
    EXPECT_FALSE(button(notice, "pushButtonCancel")->isVisibleTo(&notice));
    EXPECT_FALSE(button(notice, "pushButtonClose")->isVisibleTo(&notice));
    EXPECT_TRUE(notice.isModal());
}

TEST_F(FormTest, NoticesCloseThemselvesOnTime)
{
    // 3000 ms at a hundredth of the time.
    OvFormMessageBox::Information(QStringLiteral("Saved"), OvMsgBoxOkClose, 3000);
    OvFormMessageBox &notice = *box(OvForms::MessageBox);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_NE(notice.timerId(), 0);
    ASSERT_TRUE(waitUntil([&] { return !notice.isVisible(); }, 1000));
    EXPECT_EQ(notice.result(), QDialog::Accepted);
    EXPECT_EQ(notice.timerId(), 0);

    // A warning with a time-out accepts itself.
    EXPECT_EQ(OvFormMessageBox::WarningWithTimeOut(QStringLiteral("Reconnecting"), OvMsgBoxAll, OvMsgBoxWordingForm, 500),
              1);

    // A second display time replaces the first and says so.
    OvFormMessageBox::Information(QStringLiteral("first"), OvMsgBoxOk, 100000);
    OvFormMessageBox::Information(QStringLiteral("second"), OvMsgBoxOk, 3000);
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormMessageBox::setTimeout timer conflict text=second")).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !notice.isVisible(); }, 1000));
}

TEST_F(FormTest, NoticesStayWhenConfiguredToAndEndModelTakesTheSendingNoticeDown)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("IsMessageInfoBoxDisplayAlways"), QStringLiteral("1"));
    OvFormMessageBox::Information(QStringLiteral("Stays"), OvMsgBoxOkClose, 3000);
    OvFormMessageBox &notice = *box(OvForms::MessageBox);
    EXPECT_EQ(notice.timerId(), 0);
    QTest::qWait(100);
    EXPECT_TRUE(notice.isVisible());
    QTest::keyClick(&notice, Qt::Key_Return);
    EXPECT_FALSE(notice.isVisible());

    // No button, no time: up until EndModel.
    OvFormMessageBox::Information(QStringLiteral("Sending..."), OvMsgBoxNone, 0);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(button(notice, "pushButtonOK")->isVisibleTo(&notice));
    OvFormMessageBox::EndModel();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_FALSE(notice.isModal());
}

TEST_F(FormTest, SmsNoticesUseTheirOwnBoxesBesideAQuestion)
{
    bool bothShown = false;
    whenShown([&](OvFormMessageBox &question) {
        OvFormMessageBox::InformNewSms(QStringLiteral("New message"));
        bothShown = question.isVisible() && box(OvForms::MessageBoxNewSms)->isVisible();
        question.slotAccept();
    });
    EXPECT_EQ(OvFormMessageBox::Warning(QStringLiteral("Quit?"), OvMsgBoxAll), 1);
    EXPECT_TRUE(bothShown);
    // The SMS notice closes on its own 3000 ms (scaled) and was not touched by the warning.
    ASSERT_TRUE(waitUntil([&] { return !box(OvForms::MessageBoxNewSms)->isVisible(); }, 1000));

    OvFormMessageBox::InformSentReport(QStringLiteral("Delivered"));
    EXPECT_TRUE(box(OvForms::MessageBoxSentReport)->isVisible());
    EXPECT_EQ(box(OvForms::MessageBoxSentReport)->messageText(), QStringLiteral("Delivered"));
}

TEST_F(FormTest, ANoticesPictureGoesWithIt)
{
    QPixmap portrait(200, 100);
    portrait.fill(Qt::blue);
    OvFormMessageBox::informNewSmsWithPic(QStringLiteral("From Alex"), portrait);
    OvFormMessageBox &notice = *box(OvForms::MessageBoxNewSms);
    auto *picture = notice.child<QLabel>("labelContactPic");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_LE(picture->pixmap().width(), picture->width());
    EXPECT_LE(picture->pixmap().height(), picture->height());
    button(notice, "pushButtonOK")->click();
    EXPECT_TRUE(picture->pixmap().isNull());

    OvFormMessageBox::InformNewSms(QStringLiteral("From Sam"));
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_FALSE(picture->isVisible());
}

// Regression: a second warning asked while the user had not answered the first (two
// notices of a held database at once) rewrote the box's text, and its own answer came
// back at once: the notice shown first was lost unseen. The second waits its turn.
TEST_F(FormTest, AWarningAskedWhileAnotherWaitsForItsAnswerComesAfterIt)
{
    const int closedBefore = OvFormMessageBox::ClosedCount();
    QStringList seen;
    int second = 0;
    whenShown([&](OvFormMessageBox &first) {
        second = OvFormMessageBox::Warning(QStringLiteral("Second"), OvMsgBoxOk);
        // The same notice again, shown or waiting, is told once.
        OvFormMessageBox::Warning(QStringLiteral("First"), OvMsgBoxOk);
        OvFormMessageBox::Warning(QStringLiteral("Second"), OvMsgBoxOk);
        seen << first.messageText();
        button(first, "pushButtonOK")->click();
    });
    // The one that waited blocks the loop it shows from: answered from a timer.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        OvFormMessageBox *shown = box(OvForms::MessageBox);
        if (!shown || !shown->isVisible() || seen.isEmpty())
            return;
        seen << shown->messageText();
        button(*shown, "pushButtonOK")->click();
    });
    answer.start(5);
    EXPECT_EQ(OvFormMessageBox::Warning(QStringLiteral("First"), OvMsgBoxOk), OvFormMessageBox::ResultAccepted);
    EXPECT_EQ(second, OvFormMessageBox::ResultAccepted);
    ASSERT_TRUE(waitUntil([&] { return seen.size() >= 2 && !box(OvForms::MessageBox)->isVisible(); }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(seen, (QStringList{"First", "Second"}));
    EXPECT_EQ(OvFormMessageBox::ClosedCount() - closedBefore, 2) << "each closed by its OK";
}

// Regression: a self-closing notice asked while a question waited rewrote the question
// and its timer answered it, unseen, as accepted; a second question took the buttons of
// the first. The question keeps the box until the user answers it; a notice comes after,
// a question cannot be asked meanwhile, and a notice that only EndModel ends never shows.
TEST_F(FormTest, NoticesAndQuestionsAskedWhileAQuestionWaitsLeaveItToTheUser)
{
    bool stillAsked = false;
    int refused = 0;
    whenShown([&](OvFormMessageBox &question) {
        OvFormMessageBox::Information(QStringLiteral("Saved meanwhile"), OvMsgBoxOkClose, 3000);
        OvFormMessageBox::Information(QStringLiteral("Sending meanwhile..."), OvMsgBoxNone, 0);
        refused = OvFormMessageBox::Warning(QStringLiteral("Delete meanwhile?"), OvMsgBoxAll);
        OvFormMessageBox::EndModel();
        QTest::qWait(200); // several times the notice's scaled display time
        stillAsked = question.isVisible() && question.messageText() == QStringLiteral("Quit?") &&
                     button(question, "pushButtonCancel")->isVisibleTo(&question);
        button(question, "pushButtonCancel")->click();
    });
    EXPECT_EQ(OvFormMessageBox::Warning(QStringLiteral("Quit?"), OvMsgBoxAll), OvFormMessageBox::ResultRejected)
        << "the user's own answer";
    EXPECT_EQ(refused, OvFormMessageBox::ResultRejected);
    EXPECT_TRUE(stillAsked);

    OvFormMessageBox &notice = *box(OvForms::MessageBox);
    ASSERT_TRUE(waitUntil([&] { return notice.isVisible(); }, 1000));
    EXPECT_EQ(notice.messageText(), QStringLiteral("Saved meanwhile"));
    ASSERT_TRUE(waitUntil([&] { return !notice.isVisible(); }, 1000)) << "closes itself on its time";
    QTest::qWait(50);
    EXPECT_FALSE(notice.isVisible());
    EXPECT_FALSE(OvFormMessageBox::RecentTexts().contains(QStringLiteral("Sending meanwhile...")));
    EXPECT_FALSE(OvFormMessageBox::RecentTexts().contains(QStringLiteral("Delete meanwhile?")));
}
