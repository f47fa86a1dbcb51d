// The application style sheet's compact text: the same rules without comments and
// needless blanks.
#include "OvStyleSheetText.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of sheets through Compact and compares each whole result with the text expected for
// it. The rows cover blanks around punctuation, quoted and url() texts that must come through
// unchanged, comments, and the empty sheet.
TEST(StyleSheetTextTest, CompactKeepsWhatSeparatesAndQuotedTextsAsTheyAre)
{
    const struct {
        const char *sheet;
        const char *compact;
    } cases[] = {
        {"/* look */\nQWidget {\n    color: #1f2933;\n    font-size: 10pt;\n}\n", "QWidget{color:#1f2933;font-size:10pt;}"},
        {"QDialog, QWidget#MainWindow {\n background: #f6f7f9; }", "QDialog,QWidget#MainWindow{background:#f6f7f9;}"},
        // descendant selectors and value lists keep one blank; a blank before ":" stays
        {"QWidget#MainWindow   QLabel#labelTitle { padding: 4px  0 4px 0; }",
         "QWidget#MainWindow QLabel#labelTitle{padding:4px 0 4px 0;}"},
        {"QFrame :hover{color:red}", "QFrame :hover{color:red}"},
        {"A/**/B{x:1}", "A B{x:1}"},
        {"QLabel[role=\"page  title\"] { font-family: \"DejaVu  Sans\", 'a /* b */ c'; }",
         "QLabel[role=\"page  title\"]{font-family:\"DejaVu  Sans\",'a /* b */ c';}"},
        {"QPushButton { border-image: url(Skin/a  b.png) 4 4; color: rgb(1, 2, 3) !important; }",
         "QPushButton{border-image:url(Skin/a  b.png) 4 4;color:rgb(1,2,3) !important;}"},
        {"QLabel{content:\"a \\\" b\"}", "QLabel{content:\"a \\\" b\"}"},
        {"QWidget{} /* open comment", "QWidget{}"},
        {"", ""},
    };
    // Printing the sheet with a failure tells which row of the table broke.
    for (const auto &c : cases)
        EXPECT_EQ(OvStyleSheetText::Compact(QString::fromUtf8(c.sheet)).toStdString(), c.compact) << c.sheet;
}

} // namespace
