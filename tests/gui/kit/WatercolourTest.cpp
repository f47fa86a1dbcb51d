#include "KitFixture.h"

#include "OvFormWatercolour.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using kittest::KitTest;

class WatercolourTest : public KitTest {
protected:
    void SetUp() override
    {
        writeLanguage("English.xml", {"Search_Str", "Search contacts"});
        edit = new QLineEdit(&host);
        edit->setGeometry(20, 30, 200, 24);
        other = new QLineEdit(&host);
        host.resize(400, 300);
    }
    void focus(QWidget *target)
    {
        host.show();
        QApplication::setActiveWindow(&host);
        target->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    bool hintShown() const { return !mark->hintLabel()->isHidden(); }

    QWidget host;
    QLineEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    OvFormWatercolour *mark = new OvFormWatercolour(&host);
};

TEST_F(WatercolourTest, HintShowsOnlyWhileTheFieldIsEmptyAndUnfocused)
{
    edit->setText("already typed");
    mark->watercolourCtrl(edit, "Search_Str", 4, 2, true);
    EXPECT_EQ(mark->hintLabel()->text(), "Search contacts");
    EXPECT_EQ(mark->hintLabel()->parentWidget(), &host);
    EXPECT_EQ(mark->hintLabel()->geometry(), QRect(20 + 4 + 3, 30 + 2, 180, 24));
    EXPECT_FALSE(hintShown());

    edit->clear();  // no focus: the hint returns
    EXPECT_TRUE(hintShown());

    focus(edit);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(hintShown());
    edit->setText("a");
    edit->clear();  // still focused
    EXPECT_FALSE(hintShown());

    focus(other);
    EXPECT_TRUE(hintShown());
}

// The hint's text is centred in its label: the label of a line edit has the field's
// height, or the text sinks under the field's lower border, and stays within the field's
// width, or a long hint runs out of it over the controls beside it.
TEST_F(WatercolourTest, HintOfALineEditStaysOnTheFieldsLine)
{
    struct Row {
        QRect field;
        int dx;
        QRect hint;
    };
    host.show(); // a hidden field's moves reach the hint only once it shows
    for (const Row &row : {Row{{20, 30, 78, 20}, 23, {20 + 23 + 3, 30, 78 - 23 - 3, 20}},
                           Row{{20, 30, 300, 32}, 0, {20 + 3, 30, 180, 32}}}) {
        edit->setGeometry(row.field);
        OvFormWatercolour hint(&host);
        hint.watercolourCtrl(edit, "Search_Str", nullptr, row.dx, 0);
        EXPECT_EQ(hint.hintLabel()->geometry(), row.hint) << row.field.width();
        edit->setGeometry(row.field.translated(5, 7)); // a layout moves the field: the hint follows
        EXPECT_EQ(hint.hintLabel()->geometry(), row.hint.translated(5, 7)) << row.field.width();
        edit->removeEventFilter(&hint);
    }
}

TEST_F(WatercolourTest, TextEditAndButtonVariants)
{
    auto *text = new QTextEdit;
    text->setGeometry(10, 50, 200, 80);
    mark->watercolourCtrl(text, "Search_Str", 0, 0);
    EXPECT_EQ(text->parentWidget(), &host);
    EXPECT_EQ(mark->hintLabel()->geometry(), QRect(15, 50, 180, 26));
    EXPECT_TRUE(hintShown());
    text->setPlainText("body");
    EXPECT_FALSE(hintShown());

    OvFormWatercolour second(&host);
    QPushButton button;
    second.watercolourCtrl(static_cast<QLineEdit *>(nullptr), "Search_Str", &button, 0, 0);
    EXPECT_EQ(button.parentWidget(), nullptr);  // a null field changes nothing
    second.watercolourCtrl(edit, "Search_Str", &button, 1, 1);
    EXPECT_EQ(button.parentWidget(), &host);
    EXPECT_EQ(edit->styleSheet(), "QLineEdit{background:transparent;}");
    button.setParent(nullptr);
}

TEST_F(WatercolourTest, ArabicIsRightAligned)
{
    mark->watercolourCtrl(edit, "Search_Str", 0, 0, false);
    const Qt::Alignment before = mark->hintLabel()->alignment();

    setConfig("LanguageConfig", "DefaultLanguage", "Arabic.xml");
    mark->setLabelWatercolourText("Search_Str");
    EXPECT_EQ(mark->hintLabel()->alignment(), before);  // text alone leaves the alignment
    mark->translateWatercolourText();
    EXPECT_EQ(mark->hintLabel()->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    setConfig("LanguageConfig", "DefaultLanguage", "English.xml");
    mark->translateWatercolourText();
    EXPECT_EQ(mark->hintLabel()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace
