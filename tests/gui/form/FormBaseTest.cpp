// The form base: .ui lookup and attaching, the missing-file path, translation by wording
// ids, Escape, dragging, fades, fonts, input checks and the null-safe helpers.
#include "FormTestFixture.h"

#include "FormSetting/OvSettingsStack.h"
#include "OvLanguageTool.h"
#include "OvServiceSystemSettingBeanForUiRead.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTextEdit>
#include <QValidator>

using namespace ovtest;

namespace {

// Runs the form base through a small subclass whose only real build step is to load a .ui file.
// The object name selects the file's entry in the configuration, so a test picks a layout, or
// none, by the name it gives the form. The fixture writes two .ui files, one root with a layout
// and one without, and can write and load a language file. Results are read from the widgets, from
// the form log and, for styling, from events caught on the application.
class TestForm : public OvFormBase {
public:
    explicit TestForm(const QString &name)
    {
        // Must be set before initFormUi(): the .ui file and the wording ids are both found by this
        // name.
        setObjectName(name);
    }
    // Forwards unchanged; it is here so that a test can ask for a new translation directly.
    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }
    int builds = 0;

protected:
    void generateFormByUiFile() override
    {
        // Counted before the load, so a build whose file is missing counts as well.
        ++builds;
        // The second text is what the log gets when the load fails. It says TestForm whatever the
        // object's name is, as the expected lines of the missing-file test show.
        generateFromUiFile(QStringLiteral("TestForm"), QStringLiteral("TestForm::GenerateFormCtrl load ui file failed"));
    }
    void bindFormCtrlToWidget() override {}
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override {}
};

// One widget for each class the wording test tells apart, inside a root that has a layout. The
// line edit's own text shows whether a translation wrongly replaced it.
const char *kLayoutUi = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>TestForm</class>
 <widget class="QWidget" name="widgetRoot">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <layout class="QVBoxLayout" name="layout">
   <item><widget class="QLabel" name="labelA"/></item>
   <item><widget class="QPushButton" name="buttonB"/></item>
   <item><widget class="QLineEdit" name="lineEditC"><property name="text"><string>keep</string></property></widget></item>
   <item><widget class="QCheckBox" name="checkD"/></item>
   <item><widget class="QGroupBox" name="groupE"/></item>
   <item><widget class="QRadioButton" name="radioF"/></item>
   <item><widget class="QComboBox" name="comboG"/></item>
  </layout>
 </widget></ui>
)";

// A root without a layout, whose size of 321 x 123 the form is expected to take over.
const char *kPlainUi = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>TestForm</class>
 <widget class="QWidget" name="widgetRoot">
  <property name="geometry"><rect><x>0</x><y>0</y><width>321</width><height>123</height></rect></property>
  <widget class="QLabel" name="labelA"><property name="geometry"><rect><x>10</x><y>10</y><width>100</width><height>20</height></rect></property></widget>
 </widget></ui>
)";

// Takes ids and texts in turn; a last id without a text is dropped by the i + 1 test. The texts go
// into the XML unescaped, so they must not hold quotes, ampersands or angle brackets.
QString languageXml(const QStringList &idTextPairs)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Language><wordings>");
    for (int i = 0; i + 1 < idTextPairs.size(); i += 2)
        xml += QStringLiteral("<wording id=\"%1\" text=\"%2\"/>").arg(idTextPairs[i], idTextPairs[i + 1]);
    return xml + QStringLiteral("</wordings></Language>");
}

class FormBaseTest : public FormTest {
protected:
    // The base class comes first, since the files and settings below go into the folder it
    // prepares. One form is configured by a bare file name and the other by a full path, so both
    // kinds of lookup are used.
    void SetUp() override
    {
        FormTest::SetUp();
        writeFile(QStringLiteral("UiFile/TestForm.ui"), QString::fromUtf8(kLayoutUi));
        writeFile(QStringLiteral("UiFile/PlainForm.ui"), QString::fromUtf8(kPlainUi));
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("TestForm"), QStringLiteral("TestForm.ui"));
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("PlainForm"), path(QStringLiteral("UiFile/PlainForm.ui")));
    }

    // Loads a language file of these wordings as the current language.
    void useLanguage(const QString &name, const QStringList &idTextPairs)
    {
        // The file must exist and be the configured default before the reload reads it. Forms
        // already built are not told: a test emits signalLanguageChanged itself for that.
        writeFile(QStringLiteral("Language/") + name + QStringLiteral(".xml"), languageXml(idTextPairs));
        setConfig(QStringLiteral("LanguageConfig"), QStringLiteral("DefaultLanguage"), name + QStringLiteral(".xml"));
        reloadLanguage();
    }
};

// A form without a usable .ui file must still open and close as a dialog. The log is the only
// place that tells why it is empty.
TEST_F(FormBaseTest, AFormWithoutUiFileShowsAsAnEmptyDialogAndLogsWhy)
{
    TestForm form(QStringLiteral("NoSuchForm"));
    form.initFormUi();
    EXPECT_EQ(form.uiRootWidget(), nullptr);
    // The space at the end keeps out lines of a form whose name merely begins the same way.
    const QStringList lines = formLogWith(QStringLiteral("objectName=NoSuchForm "));
    // Gaps in these texts come from the empty path: "LoadUiFile  " + "" + " not exist" gives three
    // spaces in a row.
    const QStringList expected{
        QStringLiteral("OvFormBase::InitFormUi enter"),
        QStringLiteral("TestForm::GenerateFormCtrl  uiFile="),
        QStringLiteral("OvFormBase::LoadUiFile   not exist"),
        QStringLiteral("TestForm::GenerateFormCtrl load ui file failed"),
        QStringLiteral("OvFormBase::InitFormUi leave"),
    };
    // Stops here on a different count, as the loop below indexes both lists together.
    ASSERT_EQ(lines.size(), expected.size());
    // Only the end is compared, because each line begins with further fields such as its level.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("objectName=NoSuchForm ") + expected[i])) << lines[i].toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("DEBUG")));

    form.show();
    EXPECT_TRUE(form.isVisible());
    // No child widget at all: a failed load leaves no half-built root behind.
    EXPECT_TRUE(form.findChildren<QWidget *>().isEmpty());
    form.closeDiagWithAccept();
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // A configured file that exists nowhere is logged with the path as configured.
    setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("Ghost"), QStringLiteral("Ghost.ui"));
    TestForm ghost(QStringLiteral("Ghost"));
    // The lookup gives an empty path for a file that does not exist, whereas loading by name logs
    // the name it was given.
    EXPECT_TRUE(ghost.GetUiFile().isEmpty());
    EXPECT_FALSE(ghost.LoadUiFile(QStringLiteral("Ghost.ui")));
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormBase::LoadUiFile  Ghost.ui not exist")).size(), 1);
}

TEST_F(FormBaseTest, BuildStepsRunOnceAndRootsAttachByTheirLayout)
{
    TestForm form(QStringLiteral("TestForm"));
    form.initFormUi();
    // The second call must find the form built and only log that; building again would give it a
    // second root.
    form.initFormUi();
    EXPECT_EQ(form.builds, 1);
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormBase::InitFormUi m_HasInit=true")).size(), 1);
    ASSERT_NE(form.uiRootWidget(), nullptr);
    // A root with a layout sits in a margin-free box of the form.
    ASSERT_NE(form.layout(), nullptr);
    EXPECT_EQ(form.layout()->contentsMargins(), QMargins());
    EXPECT_EQ(form.layout()->spacing(), 0);
    EXPECT_EQ(form.uiRootWidget()->parentWidget(), &form);

    // A root without a layout is a child at its own size, absolute path from the configuration.
    TestForm plain(QStringLiteral("PlainForm"));
    // The form takes the root's size because there is no layout to fit the root to the form.
    plain.initFormUi();
    ASSERT_NE(plain.uiRootWidget(), nullptr);
    EXPECT_EQ(plain.size(), QSize(321, 123));
    EXPECT_EQ(plain.layout(), nullptr);
    // The root ends as a child widget, not as a window of its own.
    EXPECT_FALSE(plain.uiRootWidget()->isWindow());
}

// A form's widgets get their style once, when made, while it is built. A stack's page
// is shown, and so polished, during the load; attaching the root again to the parent it
// was loaded into once unpolished and polished the whole form a second time.
TEST_F(FormBaseTest, AttachingAFormLoadedIntoItsDialogSetsNoWidgetsStyleAgain)
{
    writeFile(QStringLiteral("UiFile/StackForm.ui"), QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>StackForm</class>
 <widget class="QWidget" name="widgetRoot">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
  <widget class="QStackedWidget" name="stack">
   <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
   <property name="currentIndex"><number>0</number></property>
   <widget class="QWidget" name="pageA"><widget class="QPushButton" name="buttonA"/></widget>
   <widget class="QWidget" name="pageB"><widget class="QLabel" name="labelB"/></widget>
  </widget>
 </widget></ui>
)"));
    // The fixture does not know this form, so the test registers it under the object name used
    // below.
    setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("StackForm"), QStringLiteral("StackForm.ui"));

    // Counts style changes by object name. Installed on the application, it sees the events of
    // every widget, also of those made during the load; widgets without a name are skipped.
    struct StyleChanges : QObject {
        QHash<QString, int> count;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::StyleChange && !o->objectName().isEmpty())
                ++count[o->objectName()];
            return false;
        }
    } changes;
    TestForm form(QStringLiteral("StackForm"));
    // Set before the load, so that the widgets are made under a style sheet and a second styling
    // of them would show.
    form.setStyleSheet(QStringLiteral("QPushButton { padding: 3px; }"));
    qApp->installEventFilter(&changes);
    // The filter is in place only around the build, so the later show() does not add to the
    // counts.
    form.initFormUi();
    qApp->removeEventFilter(&changes);

    ASSERT_NE(form.uiRootWidget(), nullptr);
    EXPECT_EQ(form.uiRootWidget()->parentWidget(), &form);
    EXPECT_FALSE(form.uiRootWidget()->isWindow());
    EXPECT_EQ(form.size(), QSize(200, 100));
    // The loader names a widget after making it, so the change of its making is not
    // counted; a page gets one more when the loader adds it to its stack.
    for (const char *name : {"widgetRoot", "stack", "pageA", "buttonA", "pageB", "labelB"})
        EXPECT_LE(changes.count.value(QString::fromLatin1(name)), 1) << name;
    // The root is in no stack, so the one extra change allowed to a page does not apply to it: any
    // change means it was attached a second time.
    EXPECT_EQ(changes.count.value(QStringLiteral("widgetRoot")), 0);
    form.show();
    EXPECT_TRUE(form.child<QPushButton>("buttonA")->isVisible());
}

// A settings page goes into its stack without its widgets being styled again. Built
// first and stacked after, a page was unpolished and polished all over again; a page that
// is a window of its own (the network search) still ends as a page.
TEST_F(FormBaseTest, APageIsStackedWithoutStylingItsPolishedWidgetsAgain)
{
    // Remembers each object that was polished and counts a style change that reaches it
    // afterwards. A change before the first polish is the normal start and does not count.
    struct Restyled : QObject {
        QSet<QObject *> polished;
        int again = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Polish)
                polished.insert(o);
            else if (e->type() == QEvent::StyleChange && polished.contains(o))
                ++again;
            return false;
        }
    } watch;
    QWidget window;
    // With a style sheet on the window, styles depend on the parent, so a page moved into the
    // stack after its build would be styled again.
    window.setStyleSheet(QStringLiteral("QPushButton { padding: 2px; }"));
    auto *stack = new QStackedWidget(&window);
    // Watches the whole application, because the pages and their widgets do not exist yet; addPage
    // makes them.
    qApp->installEventFilter(&watch);
    OvSettingsStack::addPage(stack, OvForms::SystemSetting);
    OvSettingsStack::addPage(stack, OvForms::SearchNetwork);
    qApp->removeEventFilter(&watch);

    OvFormBase *page = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SystemSetting);
    OvFormBase *search = OvTopFormManager::GetInstance()->GetCachedForm(OvForms::SearchNetwork);
    ASSERT_TRUE(page && search);
    EXPECT_EQ(stack->indexOf(page), 0);
    EXPECT_EQ(stack->indexOf(search), 1);
    // Both are ordinary pages now, although the search form keeps its frameless window flag, as
    // checked below.
    EXPECT_FALSE(page->isWindow());
    EXPECT_FALSE(search->isWindow());
    EXPECT_TRUE(search->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Without this a run in which nothing was polished would pass the zero count below and prove
    // nothing.
    EXPECT_GT(watch.polished.size(), 10);
    EXPECT_EQ(watch.again, 0);
    window.show();
    EXPECT_TRUE(page->isVisible());
    // Only the page added first is the stack's current one.
    EXPECT_FALSE(search->isVisible());
}

// An id consists of the form's name, the widget's name and an ending that selects the text or the
// tool tip. The table mixes ids that must work with ids that must be ignored or logged.
TEST_F(FormBaseTest, WordingIdsReachChildrenByNameEndingAndClass)
{
    // The endings _sTR and _tip show that case does not matter there. An id with an unknown
    // ending, or for a class that takes no wording, changes nothing.
    useLanguage(QStringLiteral("Test"), {
        QStringLiteral("TestForm_labelA_Str"), QStringLiteral("Label text"),
        QStringLiteral("TestForm_buttonB_sTR"), QStringLiteral("Button text"),
        QStringLiteral("TestForm_buttonB_tip"), QStringLiteral("Button tip"),
        QStringLiteral("TestForm_lineEditC_Str"), QStringLiteral("ignored"),
        QStringLiteral("TestForm_checkD_Str"), QStringLiteral("Check text"),
        QStringLiteral("TestForm_groupE_Str"), QStringLiteral("Group title"),
        QStringLiteral("TestForm_radioF_Str"), QStringLiteral("Radio text"),
        QStringLiteral("TestForm_comboG_Str"), QStringLiteral("ignored"),
        QStringLiteral("TestForm_labelA_Other"), QStringLiteral("ignored"),
        QStringLiteral("TestForm_single"), QStringLiteral("x"),
        QStringLiteral("TestForm_missing_Str"), QStringLiteral("x"),
        QStringLiteral("TestFormModule_labelA_Str"), QStringLiteral("Shared prefix"),
        QStringLiteral("Other_labelA_Str"), QStringLiteral("not ours"),
    });
    TestForm form(QStringLiteral("TestForm"));
    form.initFormUi();
    auto *label = form.child<QLabel>("labelA");
    auto *button = form.child<QPushButton>("buttonB");
    ASSERT_TRUE(label && button);
    // The plain prefix test also takes TestFormModule's id; either text may win.
    EXPECT_TRUE(label->text() == QStringLiteral("Label text") || label->text() == QStringLiteral("Shared prefix"));
    EXPECT_EQ(button->text(), QStringLiteral("Button text"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Button tip"));
    // The line edit is found, but its content belongs to the user, so the text from the .ui file
    // stays.
    EXPECT_EQ(form.child<QLineEdit>("lineEditC")->text(), QStringLiteral("keep"));
    EXPECT_EQ(form.child<QCheckBox>("checkD")->text(), QStringLiteral("Check text"));
    EXPECT_EQ(form.child<QGroupBox>("groupE")->title(), QStringLiteral("Group title"));
    EXPECT_EQ(form.child<QRadioButton>("radioF")->text(), QStringLiteral("Radio text"));
    // An id with a single underscore yields no widget name, and the next one names a widget that
    // does not exist; each is logged once.
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormBase::SetFormChildWording TestForm_single not found")).size(), 1);
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormBase::SetFormChildWording TestForm_missing_Str not found")).size(), 1);
    // An id of another form is passed over without a log line.
    EXPECT_TRUE(formLogWith(QStringLiteral("Other_labelA_Str")).isEmpty());

    // The widget's name is what stands between the first and the last underscore: A_b_c_Str gives
    // b_c. In A_b these are the same underscore, so the result is empty.
    EXPECT_EQ(OvFormBase::parseObjectName(QStringLiteral("MainForm_pushButtonHome_Tip")), QStringLiteral("pushButtonHome"));
    EXPECT_EQ(OvFormBase::parseObjectName(QStringLiteral("A_b_c_Str")), QStringLiteral("b_c"));
    EXPECT_EQ(OvFormBase::parseObjectName(QStringLiteral("A_b")), QString());
    EXPECT_EQ(OvFormBase::parseObjectName(QStringLiteral("Ab")), QString());
}

// A form's wording ids name its own widgets only: the main window's title id once gave
// its text to the title of the first page stacked in it.
TEST_F(FormBaseTest, WordingIdsLeaveTheWidgetsOfFormsInsideAlone)
{
    useLanguage(QStringLiteral("Test"), {QStringLiteral("Outer_labelA_Str"), QStringLiteral("Outer text"),
                                         QStringLiteral("TestForm_labelA_Str"), QStringLiteral("Page text")});
    // No .ui file is configured for this name, so the outer form has no labelA of its own and the
    // only one around is the page's.
    TestForm outer(QStringLiteral("Outer"));
    outer.initFormUi();
    auto *page = new TestForm(QStringLiteral("TestForm"));
    page->initFormUi();
    // From here on the page is a child of the outer form, which also deletes it.
    page->setParent(&outer);
    // Translates again with the page inside; a search through all children would now find the
    // page's label and overwrite it.
    outer.translateFormCtrl();
    EXPECT_EQ(page->child<QLabel>("labelA")->text(), QStringLiteral("Page text"));
    // Not found when the outer form was built and not when it was translated again.
    EXPECT_EQ(formLogWith(QStringLiteral("OvFormBase::SetFormChildWording Outer_labelA_Str not found")).size(), 2);
}

// Separates the two steps of a language change: the signal only marks the form, and the next show
// translates it and sets its direction.
TEST_F(FormBaseTest, ALanguageChangeTranslatesAtTheNextShowAndArabicTurnsRightToLeft)
{
    useLanguage(QStringLiteral("Test"), {QStringLiteral("TestForm_labelA_Str"), QStringLiteral("before")});
    TestForm form(QStringLiteral("TestForm"));
    form.initFormUi();
    // The menu is made after the build, so it takes the new direction only if the form looks for
    // its menus when it translates.
    auto *menu = new QMenu(&form);
    EXPECT_FALSE(form.isWordingChange());

    // The direction follows the configured language, here a file named Arabic.xml; its wordings
    // are plain test texts.
    useLanguage(QStringLiteral("Arabic"), {QStringLiteral("TestForm_labelA_Str"), QStringLiteral("after")});
    emit OvFormBase::getSystemSettingReadBean()->signalLanguageChanged();
    EXPECT_TRUE(form.isWordingChange());
    // Still the old text: a hidden form does no work for a change until it is needed.
    EXPECT_EQ(form.child<QLabel>("labelA")->text(), QStringLiteral("before"));
    form.show();
    EXPECT_EQ(form.child<QLabel>("labelA")->text(), QStringLiteral("after"));
    EXPECT_FALSE(form.isWordingChange());
    EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);

    // The translation happens on showing, so the form has to be hidden first for the second show()
    // to count.
    form.hide();
    useLanguage(QStringLiteral("Test"), {QStringLiteral("TestForm_labelA_Str"), QStringLiteral("back")});
    emit OvFormBase::getSystemSettingReadBean()->signalLanguageChanged();
    form.show();
    EXPECT_EQ(form.layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(menu->layoutDirection(), Qt::LeftToRight);
}

TEST_F(FormBaseTest, EscapeLeavesAPlainFormOpen)
{
    TestForm form(QStringLiteral("TestForm"));
    form.initFormUi();
    form.show();
    // A plain QDialog would reject and close on this key.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The same key event gives both answers, so the second argument decides whether the key
    // counts.
    EXPECT_TRUE(OvFormBase::isResponseDeleteKey(&del, true));
    EXPECT_FALSE(OvFormBase::isResponseDeleteKey(&del, false));
}

TEST_F(FormBaseTest, DraggingMovesOnlyWithTheLeftButtonAlone)
{
    TestForm form(QStringLiteral("TestForm"));
    form.initFormUi();
    form.show();
    form.move(100, 100);
    // Read after the move, as all later positions are given relative to it.
    const QPoint start = form.frameGeometry().topLeft();
    // Sends a mouse event at a screen position and returns whether the form accepted it. The local
    // position is worked out from the starting corner, not from where the form is now.
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(global - start), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&form, &event);
        return event.isAccepted();
    };

    // Without dragging enabled nothing moves.
    send(QEvent::MouseButtonPress, start + QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.frameGeometry().topLeft(), start);
    // Ends the first gesture, so that no held button carries over into the part with dragging
    // enabled.
    send(QEvent::MouseButtonRelease, start + QPoint(60, 40), Qt::LeftButton, Qt::NoButton);

    form.EnableDrag(true);
    // Not accepted: the right button cannot start a drag.
    EXPECT_FALSE(send(QEvent::MouseButtonPress, start + QPoint(10, 10), Qt::RightButton, Qt::RightButton));
    EXPECT_TRUE(send(QEvent::MouseButtonPress, start + QPoint(10, 10), Qt::LeftButton, Qt::LeftButton));
    // The left button is held, but not alone, so the form stays where it is.
    send(QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(form.frameGeometry().topLeft(), start);
    send(QEvent::MouseMove, start + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
    // The form moves by the distance from the press: (60, 40) - (10, 10) = (50, 30).
    EXPECT_EQ(form.frameGeometry().topLeft(), start + QPoint(50, 30));
    EXPECT_TRUE(send(QEvent::MouseButtonRelease, start + QPoint(60, 40), Qt::LeftButton, Qt::NoButton));
    // The event still reports the left button as held, yet the release has ended the drag, so
    // nothing moves.
    send(QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form.frameGeometry().topLeft(), start + QPoint(50, 30));
}

TEST_F(FormBaseTest, FadingClosesWhenTheFadeEndsAndNotFadingClosesAtOnce)
{
    // Off by default: the dialog closes at once.
    TestForm plain(QStringLiteral("TestForm"));
    plain.initFormUi();
    plain.show();
    plain.closeDiagWithAccept();
    EXPECT_FALSE(plain.isVisible());
    EXPECT_EQ(plain.result(), QDialog::Accepted);

    // Both the general switch and the one for fades are turned on before the box is shown.
    setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("1"));
    setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableFadeAnimation"), QStringLiteral("1"));
    OvFormMessageBox::Information(QStringLiteral("fading"), OvMsgBoxOk, 0);
    auto *box = qobject_cast<OvFormMessageBox *>(registry().GetOvForm(OvForms::MessageBox));
    ASSERT_TRUE(box && box->isVisible());
    // The fade-in runs; a close request meanwhile closes at once.
    ASSERT_NE(box->currentAnimation(), nullptr);
    // Closing during the fade-in does not wait for a fade-out, and the result is set in the same
    // call.
    box->closeDiagWithReject();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->result(), QDialog::Rejected);
    // The earlier animation must be gone before the box is shown again, or the next part would not
    // start with nothing running.
    ASSERT_TRUE(waitUntil([&] { return box->currentAnimation() == nullptr; }));

    // Shown again with nothing running: the close waits for the 300 ms fade-out.
    box->show();
    // Showing starts a new fade-in. Closing before its end would be the immediate case tested
    // above.
    ASSERT_TRUE(waitUntil([&] { return box->currentAnimation() == nullptr; }));
    box->closeDiagWithAccept();
    // The call returns while the box is still fading out, so code after it must not take the box
    // to be hidden already.
    EXPECT_TRUE(box->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !box->isVisible(); }));
    EXPECT_EQ(box->result(), QDialog::Accepted);
    // The fade-out lowers the opacity; it must be full again, or the next show without a fade
    // would be invisible.
    EXPECT_DOUBLE_EQ(box->windowOpacity(), 1.0);
}

TEST_F(FormBaseTest, FontListsFollowTheEnabledState)
{
    // A list holds a family and a weight, where 0 gives normal and 1 bold. The second list ends
    // with a semicolon, which must not matter.
    setConfig(QStringLiteral("FontConfig"), QStringLiteral("FontInfoEnabled"), QStringLiteral("DejaVu Sans;0"));
    setConfig(QStringLiteral("FontConfig"), QStringLiteral("FontInfoDisabled"), QStringLiteral("DejaVu Serif;1;"));
    // A base class is configured: the push button takes the fonts because it inherits
    // QAbstractButton, and the label does not.
    setConfig(QStringLiteral("FontConfig"), QStringLiteral("FontWidgetClass"), QStringLiteral("QAbstractButton"));
    TestForm form(QStringLiteral("TestForm"));
    form.initFormUi();
    auto *button = form.child<QPushButton>("buttonB");
    auto *label = form.child<QLabel>("labelA");
    // A copy taken before the change, to compare with after the label is disabled.
    const QFont labelFont = label->font();

    OvFormBase::SetCtrlEnabled(button, false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(button->font().weight(), QFont::Bold);
    OvFormBase::SetCtrlEnabled(button, true);
    EXPECT_EQ(button->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(button->font().weight(), QFont::Normal);
    // Only instances of the configured class take the lists.
    OvFormBase::SetCtrlEnabled(label, false);
    EXPECT_EQ(label->font(), labelFont);
    // A missing control is passed over without a crash.
    OvFormBase::SetCtrlEnabled(nullptr, false);
}

TEST_F(FormBaseTest, InputChecksMatchTheWholeText)
{
    QLineEdit pin;
    OvFormBase::setLimitChar(&pin, INPUT_CHECK_PIN);
    ASSERT_NE(pin.validator(), nullptr);
    struct Case {
        QString text;
        bool acceptable;
    };
    // Eight digits still pass and nine do not; one letter spoils the whole text, even between
    // valid digits.
    const Case cases[] = {{QStringLiteral("1234"), true}, {QStringLiteral("12345678"), true},
                          {QStringLiteral("123456789"), false}, {QStringLiteral("12a4"), false}};
    for (const Case &c : cases) {
        // validate() takes its text by non-const reference and may change it, so it gets a copy.
        QString text = c.text;
        int pos = 0;
        // A text that is merely incomplete counts as not accepted too, since only Acceptable is
        // compared.
        EXPECT_EQ(pin.validator()->validate(text, pos) == QValidator::Acceptable, c.acceptable) << c.text.toStdString();
    }
    OvFormBase::setLimitChar(nullptr, INPUT_CHECK_PIN);

    // A refused character is taken back; with a wording id the user is told.
    QLineEdit volume;
    volume.setText(QStringLiteral("12x"));
    // Puts the cursor behind the x, where it stands after typing: the character to take back is
    // the one just entered.
    volume.setCursorPosition(3);
    OvFormBase::validateContentInput(&volume, INPUT_CHECK_DATA_LIMIT_AMOUNT, QString());
    EXPECT_EQ(volume.text(), QStringLiteral("12"));
    // A second check of the valid rest must not remove anything more. The empty wording id means
    // that no message is asked for.
    OvFormBase::validateContentInput(&volume, INPUT_CHECK_DATA_LIMIT_AMOUNT, QString());
    EXPECT_EQ(volume.text(), QStringLiteral("12"));

    QTextEdit name;
    name.setPlainText(QStringLiteral("Home*"));
    // setPlainText() leaves the cursor at the start, so it is moved behind the star first.
    name.moveCursor(QTextCursor::End);
    // Borrows the wording of the No button as the message, which is why the box is expected to say
    // "No".
    OvFormBase::validateContentInput(&name, INPUT_CHECK_APN_PROFILE_NAME, QStringLiteral("MessageboxForm_pushButtonNo_Str"));
    EXPECT_EQ(name.toPlainText(), QStringLiteral("Home"));
    auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->messageText(), QStringLiteral("No"));
}

// Forms call these helpers for widgets that a .ui file may not contain, so each must accept a null
// pointer; the test passes when none crashes.
TEST_F(FormBaseTest, HelpersDoNothingForMissingWidgets)
{
    OvFormBase::SetButtonText(nullptr, QStringLiteral("x"));
    OvFormBase::SetLabelText(nullptr, QStringLiteral("x"));
    OvFormBase::setLineEditText(nullptr, QStringLiteral("x"));
    OvFormBase::setTextEditText(nullptr, QStringLiteral("x"));
    OvFormBase::setActionText(nullptr, QStringLiteral("x"));
    OvFormBase::setWidgetToolTip(nullptr, QStringLiteral("x"));
    OvFormBase::SetLabelPixmap(nullptr, QPixmap());
    OvFormBase::SetCtrlVisible(nullptr, true);
    OvFormBase::clearComboBox(nullptr);
    OvFormBase::insertComboBoxItems(nullptr, 0, {QStringLiteral("x")});
    OvFormBase::setInstallEventFilter(nullptr, nullptr);
    // The getters answer a missing widget with neutral values: false, an empty text, or -1 as an
    // index.
    EXPECT_FALSE(OvFormBase::getButtonChecked(nullptr));
    EXPECT_FALSE(OvFormBase::getCheckBoxState(nullptr));
    EXPECT_FALSE(OvFormBase::getRadioButtonCheckedState(nullptr));
    EXPECT_EQ(OvFormBase::getLineEditText(nullptr), QString());
    EXPECT_EQ(OvFormBase::getTextEditText(nullptr), QString());
    EXPECT_EQ(OvFormBase::getComboBoxCurrentIndex(nullptr), -1);
    EXPECT_EQ(OvFormBase::findComboBoxText(nullptr, QStringLiteral("x")), -1);

    QComboBox combo;
    OvFormBase::insertComboBoxItems(&combo, 0, {QStringLiteral("Auto"), QStringLiteral("LTE only")});
    EXPECT_EQ(OvFormBase::findComboBoxText(&combo, QStringLiteral("LTE only")), 1);
    // The search compares case, so "lte only" does not find "LTE only".
    EXPECT_EQ(OvFormBase::findComboBoxText(&combo, QStringLiteral("lte only")), -1);
    OvFormBase::setComboBoxCurrentIndex(&combo, 1);
    EXPECT_EQ(OvFormBase::getComboBoxCurrentIndex(&combo), 1);

    // Every read-bean getter reaches its service's bean.
    EXPECT_NE(OvFormBase::getMainReadBean(), nullptr);
    EXPECT_NE(OvFormBase::getSystemSettingReadBean(), nullptr);
    EXPECT_NE(OvFormBase::getSmsReadBean(), nullptr);
    EXPECT_NE(OvFormBase::getUpdateReadBean(), nullptr);
}

} // namespace
