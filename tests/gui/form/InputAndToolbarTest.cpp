// The text input dialog's length check and the hover toolbar's buttons, sizes and signal.
#include "FormTestFixture.h"

#include "OvFormInputMsgBox.h"
#include "OvFormToolbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>

using namespace ovtest;

namespace {

// Runs the dialog blocking, types the text and presses OK once it shows; returns the
// dialog's result and whether it was still open after the click.
struct Outcome {
    int result;
    // Taken right after the click on OK and before Cancel is pressed, so it tells a refusal from
    // an accepted text.
    bool stayedOpen;
};

Outcome enter(OvFormInputMsgBox &dialog, int min, int max, const QString &text)
{
    dialog.setHintText(QStringLiteral("Name"));
    // The limits decide whether the dialog uses the one-line field or the large box, so they are
    // set before isOneLine() is asked.
    dialog.setInputLengthLimit(min, max);
    bool stayedOpen = false;
    // Queued before exec() is called, so it runs in the dialog's own event loop once that has
    // started. The locals it refers to are still alive, as exec() has not returned by then.
    QTimer::singleShot(0, [&] {
        if (dialog.isOneLine())
            dialog.child<QLineEdit>("lineEditInputString")->setText(text);
        else
            dialog.child<QTextEdit>("textEditInputString")->setPlainText(text);
        dialog.child<QPushButton>("pushButtonOK")->click();
        stayedOpen = dialog.isVisible();
        // A refused text leaves the dialog open, and without this click exec() would not return.
        if (stayedOpen)
            dialog.child<QPushButton>("pushButtonCancel")->click();
    });
    // Braces evaluate from left to right, so exec() has finished and the lambda has set stayedOpen
    // before it is copied.
    return {dialog.exec(), stayedOpen};
}

} // namespace

TEST_F(FormTest, TextInputAcceptsOnlyLengthsWithinTheLimits)
{
    auto *dialog = built<OvFormInputMsgBox>(OvForms::InputMsgBox);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->child<QPushButton>("pushButtonOK")->text(), QStringLiteral("OK"));

    dialog->setInputLengthLimit(1, 10);
    EXPECT_EQ(dialog->child<QLabel>("labelInputLimit")->text(), QStringLiteral("Enter 1 to 10 characters."));

    struct Case {
        int min, max;
        QString text;
        bool accepted;
    };
    // Both ends of a range count as inside: 1 and 10 characters pass for 1 to 10. With 0 to 0 only
    // the empty text passes, and 161 characters is one more than 160 allows.
    const Case cases[] = {
        {1, 10, QString(), false},
        {1, 10, QStringLiteral("a"), true},
        {1, 10, QStringLiteral("1234567890"), true},
        {0, 0, QString(), true},
        {0, 0, QStringLiteral("x"), false},
        {1, 160, QString(50, QLatin1Char('m')), true},
        {1, 160, QString(161, QLatin1Char('m')), false},  // the one-line field takes no more than its limit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.min) + ".." + std::to_string(c.max));
        // One dialog serves all cases, so text left over from one would show up in the next.
        const Outcome outcome = enter(*dialog, c.min, c.max, c.text);
        EXPECT_EQ(outcome.result == QDialog::Accepted, c.accepted);
        EXPECT_EQ(outcome.stayedOpen, !c.accepted);
        if (c.accepted) {
            // The text can still be read after closing although the fields are emptied below, so
            // the dialog keeps it apart from them.
            EXPECT_EQ(dialog->getInputString(), c.text);
        } else {
            // Refused: the notice tells the user; the field was emptied.
            auto *notice = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->messageText(), QStringLiteral("The text is too short or too long for this request."));
            // In the last case this also shows that the 50 letters accepted just before are no
            // longer returned.
            EXPECT_TRUE(dialog->getInputString().isEmpty());
        }
        // Closing either way leaves the dialog clean.
        EXPECT_TRUE(dialog->child<QTextEdit>("textEditInputString")->toPlainText().isEmpty());
        EXPECT_TRUE(dialog->child<QLineEdit>("lineEditInputString")->text().isEmpty());
        // enter() had set this hint to "Name", so closing clears the hint as well as the text.
        EXPECT_TRUE(dialog->child<QLabel>("labelHint")->text().isEmpty());
    }

    // A short entry (a 4 to 8 digit code) is one line taking at most its length; a long
    // text the large box.
    dialog->show();
    dialog->setInputLengthLimit(4, 8);
    EXPECT_EQ(dialog->child<QLabel>("labelInputLimit")->text(), QStringLiteral("Enter 4 to 8 characters."));
    EXPECT_TRUE(dialog->child<QLineEdit>("lineEditInputString")->isVisible());
    EXPECT_FALSE(dialog->child<QTextEdit>("textEditInputString")->isVisible());
    EXPECT_EQ(dialog->child<QLineEdit>("lineEditInputString")->maxLength(), 8);
    // A range of exactly one has its own wording, without "to" and in the singular.
    dialog->setInputLengthLimit(1, 1);
    EXPECT_EQ(dialog->child<QLabel>("labelInputLimit")->text(), QStringLiteral("Enter 1 character."));
    dialog->setInputLengthLimit(1, 160);
    EXPECT_FALSE(dialog->child<QLineEdit>("lineEditInputString")->isVisible());
    EXPECT_TRUE(dialog->child<QTextEdit>("textEditInputString")->isVisible());
    dialog->slotReject();

    // Escape does not close it.
    dialog->show();
    // QDialog closes on Escape by default, so this form has to hold the key back. slotReject()
    // then closes it.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->slotReject();
}

TEST_F(FormTest, ToolbarUsesTheFirstButtonsAndEndsAtTheLastOne)
{
    auto *toolbar = built<OvFormToolbar>(OvForms::Toolbar);
    ASSERT_NE(toolbar, nullptr);
    toolbar->SetItemNumber(3);
    EXPECT_EQ(toolbar->itemNumber(), 3);
    // isHidden() reads the button's own state and works although the toolbar has not been shown;
    // isVisible() would be false for each of them.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(toolbar->GetItemButton(i)->isHidden(), i >= 3) << i;
    QAbstractButton *third = toolbar->GetItemButton(2);
    // The toolbar is as wide as the right edge of the last button in use: if the third began at 60
    // and were 30 wide, the width would be 90.
    EXPECT_EQ(toolbar->size(), QSize(third->mapTo(toolbar, QPoint(0, 0)).x() + third->width(), third->height()));

    // There are five buttons, so 6 and -1 are out of range and the former number stays.
    for (int bad : {6, -1}) {
        toolbar->SetItemNumber(bad);
        EXPECT_EQ(toolbar->itemNumber(), 3);
    }
    // A position outside 0 to 4 gives null, which a caller has to check for.
    EXPECT_EQ(toolbar->GetItemButton(5), nullptr);
    EXPECT_EQ(toolbar->GetItemButton(-1), nullptr);

    // Pictures only with both lists long enough; status only for exact TRUE/FALSE.
    toolbar->SetToolItemPic({QStringLiteral("a.svg"), QStringLiteral("b.svg"), QStringLiteral("c.svg")},
                            {QStringLiteral("a1.svg"), QStringLiteral("b1.svg")});
    EXPECT_TRUE(toolbar->GetItemButton(0)->styleSheet().isEmpty());
    toolbar->SetToolItemPic({QStringLiteral("a.svg"), QStringLiteral("b.svg"), QStringLiteral("c.svg")},
                            {QStringLiteral("a1.svg"), QStringLiteral("b1.svg"), QStringLiteral("c1.svg")});
    // The lists are paired by position: button 1 takes b.svg and, under the mouse, b1.svg. The
    // whole string is compared, so a change of spacing in the style fails here too.
    EXPECT_EQ(toolbar->GetItemButton(1)->styleSheet(),
              QStringLiteral("QPushButton{ \n\n\tborder-image: url(b.svg);\n}\n\nQPushButton:hover{\n\tborder-image: url(b1.svg);\n}"));
    // "FALSE" hides button 0. The lower-case "true" is not recognised and leaves button 1 as it
    // was, which is shown.
    toolbar->SetToolItemStatus({QStringLiteral("FALSE"), QStringLiteral("true"), QStringLiteral("TRUE")});
    EXPECT_TRUE(toolbar->GetItemButton(0)->isHidden());
    EXPECT_FALSE(toolbar->GetItemButton(1)->isHidden());
    EXPECT_FALSE(toolbar->GetItemButton(2)->isHidden());

    // A list shorter than the buttons in use reaches only the buttons it covers.
    toolbar->SetItemTooltip({QStringLiteral("Reply")});
    EXPECT_EQ(toolbar->GetItemButton(0)->toolTip(), QStringLiteral("Reply"));
    EXPECT_TRUE(toolbar->GetItemButton(1)->toolTip().isEmpty());

    // Zero is a valid number, unlike -1 above, and hides all five.
    toolbar->SetItemNumber(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(toolbar->GetItemButton(i)->isHidden());
}

TEST_F(FormTest, ToolbarClickNamesTheButtonAndTheRowThenHides)
{
    auto *toolbar = built<OvFormToolbar>(OvForms::Toolbar);
    ASSERT_NE(toolbar, nullptr);
    toolbar->SetItemNumber(4);
    QSignalSpy spy(toolbar, &OvFormToolbar::signalToolbarItemAction);

    // The default index is invalid: the click only hides.
    toolbar->show();
    toolbar->GetItemButton(1)->click();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(toolbar->isVisible());

    QStandardItemModel model(3, 2);
    // The index must be set before the click, as the signal carries the one the toolbar holds at
    // that moment.
    toolbar->SetModelIndex(model.index(2, 1));
    toolbar->show();
    toolbar->GetItemButton(3)->click();
    // An ASSERT, since the lines below read the first signal and need it to exist.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(0).at(1).value<QModelIndex>(), model.index(2, 1));
    EXPECT_FALSE(toolbar->isVisible());

    // Leaving the parent hides it.
    QWidget list;
    // Declared after the list, so it is destroyed first and its parent does not delete an object
    // on the stack.
    OvFormToolbar own(nullptr, OvForms::kToolbarNameId);
    // setParent() with the parent alone would reset the window flags, so the present ones are
    // passed along.
    own.setParent(&list, own.windowFlags());
    own.initFormUi();
    // The toolbar sees the list's events only through this filter. sendEvent() delivers at once,
    // so the result can be checked on the next line.
    list.installEventFilter(&own);
    own.show();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    EXPECT_FALSE(own.isVisible());
}
