// The R19K APN list and editor offscreen against the real connection service: the
// hover toolbar's states and pictures, leaving the list, adding and editing through
// the editor run modally as a page of the settings module, the editor's OK with each
// answer to its warnings, and the reload after a factory reset.
#include "ConnectAreaFixture.h"
#include "EditionTestFixture.h"

#include "FormSetting/OvFormSettingModule.h"
#include "OvFormApnSetting_R19K.h"
#include "OvFormConnectSetting_R19K.h"
#include "OvServiceSystemSettingBeanForUiRead.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace ovtest;

namespace {

// Plays the user while a modal loop runs: every few milliseconds the next step acts
// when its window shows; a step returns false until then. A step that opens another
// modal loop queues its action.
class Script : public QObject {
public:
    using Step = std::function<bool()>;
    explicit Script(std::vector<Step> steps) : m_Steps(std::move(steps))
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            if (m_Next < m_Steps.size() && m_Steps[m_Next]())
                ++m_Next;
        });
        m_Timer.start(5);
    }
    bool done() const { return m_Next == m_Steps.size(); }

private:
    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    QTimer m_Timer;
};

OvFormMessageBox *shownWarning()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<OvFormMessageBox *>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

class R19KApnTest : public ConnectAreaTestOn<EditionTest> {
protected:
    void SetUp() override
    {
        ConnectAreaTestOn<EditionTest>::SetUp();
        module = built<OvFormSettingModule>(OvForms::SettingModule);
        ASSERT_NE(module, nullptr);
        list = qobject_cast<OvFormConnectSetting_R19K *>(registry().GetOvForm(OvForms::ConnectSetting));
        editor = qobject_cast<OvFormApnSetting_R19K *>(registry().GetOvForm(OvForms::ApnSetting));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(editor, nullptr);
        apnList = list->findChild<QListWidget *>(QStringLiteral("ApnListBox"));
        ASSERT_NE(apnList, nullptr);
        module->resize(700, 500);
        module->show();
        module->selectSettingSubForm(OvForms::Setting);
    }
    void makeDefault(int id)
    {
        ASSERT_TRUE(ras()->processSetDefaultApn(id));
        list->slotRefreshDefaultApnList();
        list->BindApnList();
        list->DisplayDefaultApn();
    }
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < apnList->count(); ++row)
            if (apnList->item(row)->text() == name)
                return row;
        return -1;
    }
    void hover(const QString &name)
    {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        list->slotAPNListWidgetEntered(apnList->model()->index(row, 0));
    }
    // The editor's steps.
    Script::Step typeName(const QString &name)
    {
        return [this, name] {
            if (!editor->isVisible() || shownWarning())
                return false;
            editor->findChild<QLineEdit *>(QStringLiteral("lineEditConfigName"))->setText(name);
            return true;
        };
    }
    Script::Step press(const char *button)
    {
        return [this, button] {
            if (!editor->isVisible() || shownWarning())
                return false;
            // Queued: a click that opens a warning must not block the script's own timer.
            QMetaObject::invokeMethod(editor->findChild<QPushButton *>(QString::fromLatin1(button)), "click", Qt::QueuedConnection);
            return true;
        };
    }
    // Closes the warning that shows: its OK button, Esc or its close button.
    static Script::Step answerWarning(const char *how, QStringList *seen)
    {
        return [how, seen] {
            OvFormMessageBox *box = shownWarning();
            if (!box)
                return false;
            seen->append(box->findChild<QLabel *>(QStringLiteral("labelMessage"))->text());
            if (qstrcmp(how, "esc") == 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->findChild<QPushButton *>(QString::fromLatin1(how))->click();
            return true;
        };
    }

    OvFormSettingModule *module = nullptr;
    OvFormConnectSetting_R19K *list = nullptr;
    OvFormApnSetting_R19K *editor = nullptr;
    QListWidget *apnList = nullptr;
};

TEST(R19KApnRules, ToolbarPicturesFollowTheState)
{
    const QStringList status = {QStringLiteral("FALSE"), QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("TRUE")};
    EXPECT_EQ(OvFormConnectSetting_R19K::toolPictures(status),
              QStringList({QStringLiteral("Skin/icon_apn_setDefault_Disable.png"), QStringLiteral("Skin/icon_apn_edit_Enable.png"),
                           QStringLiteral("Skin/icon_apn_delete_Disable.png"), QStringLiteral("Skin/icon_apn_view_Enable.png")}));
    EXPECT_EQ(OvFormConnectSetting_R19K::toolHoverPictures().at(3), QStringLiteral("Skin/icon_apn_view_Hover.png"));
}

TEST_F(R19KApnTest, ToolbarStatesByDefaultFlagsAndConnection)
{
    const int home = addProfile(QStringLiteral("Home"));
    addProfile(QStringLiteral("Work"));
    addProfile(QStringLiteral("Locked"), false, false);
    makeDefault(home);
    list->BindApnList();

    const struct {
        const char *profile;
        DATA_CONNECT_STATE state;
        const char *expected;
    } cases[] = {
        {"Home", CONNECT_STATE_DISCONNECTED, "FALSE FALSE FALSE TRUE"},
        {"Home", CONNECT_STATE_CONNECTED, "FALSE FALSE FALSE TRUE"},
        {"Work", CONNECT_STATE_CONNECTED, "FALSE TRUE TRUE TRUE"},
        {"Work", CONNECT_STATE_DISCONNECTED, "TRUE TRUE TRUE TRUE"},
        {"Locked", CONNECT_STATE_DISCONNECTED, "TRUE FALSE FALSE TRUE"},
        {"Locked", CONNECT_STATE_CONNECTING, "FALSE FALSE FALSE TRUE"},
    };
    for (const auto &c : cases) {
        setState(c.state);
        hover(QString::fromLatin1(c.profile));
        EXPECT_EQ(list->toolStatus().join(QLatin1Char(' ')), QLatin1String(c.expected)) << c.profile << " " << c.state;
        OvFormToolbar *bar = list->toolbar();
        EXPECT_TRUE(bar->isVisible()) << c.profile;
        const QStringList status = list->toolStatus();
        for (int i = 0; i < OvFormConnectSetting_R19K::ToolCount; ++i) {
            const bool on = status.at(i) == QLatin1String("TRUE");
            EXPECT_EQ(bar->GetItemButton(i)->isEnabled(), on) << c.profile << " button " << i;
            EXPECT_EQ(bar->GetItemButton(i)->styleSheet().contains(QLatin1String("_Disable.png")), !on) << c.profile << " button " << i;
        }
    }
    setState(CONNECT_STATE_DISCONNECTED);

    // Leaving the list onto the toolbar (still inside the list) keeps it; leaving the
    // list elsewhere hides it.
    hover(QStringLiteral("Work"));
    QCursor::setPos(apnList->mapToGlobal(apnList->rect().center()));
    if (apnList->mapFromGlobal(QCursor::pos()) == apnList->rect().center()) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(apnList, &leave);
        EXPECT_TRUE(list->toolbar()->isVisible());
        QCursor::setPos(apnList->mapToGlobal(QPoint(-50, -50)));
        QApplication::sendEvent(apnList, &leave);
        EXPECT_FALSE(list->toolbar()->isVisible());
    }

    // The toolbar's set-default button makes the hovered profile the default.
    hover(QStringLiteral("Work"));
    list->toolbar()->GetItemButton(OvFormConnectSetting_R19K::ToolSetDefault)->click();
    EXPECT_EQ(bean()->m_CurrentApn.getConfigName(), QStringLiteral("Work"));
    EXPECT_FALSE(list->toolbar()->isVisible());
    hover(QStringLiteral("Work"));
    EXPECT_EQ(list->toolStatus().join(QLatin1Char(' ')), QLatin1String("FALSE FALSE FALSE TRUE"));
}

TEST_F(R19KApnTest, AddingRunsTheEditorAsAPageAndStoresTheProfile)
{
    Script user({typeName(QStringLiteral("Office")), press("pushButtonOk")});
    list->findChild<QPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    EXPECT_TRUE(user.done());
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras())); // stored off the GUI thread
    EXPECT_EQ(editor->currentTitle(), QStringLiteral("APNSettings_labelNewConfig_Str"));
    ASSERT_NE(profileNamed(QStringLiteral("Office")), nullptr);
    EXPECT_GE(rowOf(QStringLiteral("Office")), 0);
    EXPECT_EQ(module->currentFormId(), int(OvForms::Setting));

    // Cancel stores nothing and goes back to the settings page as well.
    Script cancel({typeName(QStringLiteral("Dropped")), press("pushButtonCancel")});
    list->findChild<QPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    EXPECT_TRUE(cancel.done());
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(profileNamed(QStringLiteral("Dropped")), nullptr);
    EXPECT_EQ(module->currentFormId(), int(OvForms::Setting));
}

// A fault this editor had: only a warning answered with its button stopped the OK;
// closed with Esc or the title bar's button the flow went on and accepted a nameless
// or duplicate profile.
TEST_F(R19KApnTest, EveryAnswerToAWarningKeepsTheEditorOpen)
{
    addProfile(QStringLiteral("Taken"));
    for (const char *how : {"pushButtonOK", "esc", "pushButtonClose"}) {
        QStringList seen;
        const QString name = QStringLiteral("New ") + QLatin1String(how);
        // (A new profile's empty name is its hint, taken as given: two taken names warn.)
        Script user({typeName(QStringLiteral("Taken")), press("pushButtonOk"), answerWarning(how, &seen),
                     typeName(QStringLiteral("Taken")), press("pushButtonOk"), answerWarning(how, &seen),
                     [this] { return editor->isVisible() && !shownWarning(); },  // still open after both
                     typeName(name), press("pushButtonOk")});
        const int before = bean()->m_ApnMap.size();
        list->slotToAddApnForm();
        EXPECT_TRUE(user.done()) << how;
        ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
        EXPECT_EQ(seen.size(), 2) << how;
        EXPECT_EQ(bean()->m_ApnMap.size(), before + 1) << how;
        EXPECT_NE(profileNamed(name), nullptr) << how;
    }
}

TEST_F(R19KApnTest, EditingKeepsItsOwnNameAndViewingStoresNothing)
{
    addProfile(QStringLiteral("Home"));
    const int work = addProfile(QStringLiteral("Work"));
    list->BindApnList();

    // The unchanged own name is accepted, also after an emptied name was refused.
    QStringList seen;
    Script user({typeName(QString()), press("pushButtonOk"), answerWarning("pushButtonOK", &seen),
                 typeName(QStringLiteral("Work")), press("pushButtonOk")});
    hover(QStringLiteral("Work"));
    list->toolbar()->GetItemButton(OvFormConnectSetting_R19K::ToolEdit)->click();
    EXPECT_TRUE(user.done());
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(editor->currentTitle(), QStringLiteral("APNSettings_labelEditConfig_Str"));
    ASSERT_TRUE(bean()->m_ApnMap.contains(work));
    // The R19K editor has no DNS or PDP-address choice: both stay automatic.
    EXPECT_TRUE(bean()->m_ApnMap.value(work)->getDnsMode());
    EXPECT_TRUE(bean()->m_ApnMap.value(work)->getPdpMode());

    // Renaming through the editor.
    Script rename({typeName(QStringLiteral("Work 2")), press("pushButtonOk")});
    hover(QStringLiteral("Work"));
    list->toolbar()->GetItemButton(OvFormConnectSetting_R19K::ToolEdit)->click();
    EXPECT_TRUE(rename.done());
    ASSERT_TRUE(ovtest::UntilApnsWritten(ras()));
    EXPECT_EQ(bean()->m_ApnMap.value(work)->getConfigName(), QStringLiteral("Work 2"));

    // Viewing: read-only with OK disabled; a double click opens it too.
    bool readOnly = false;
    Script view({[&] {
        if (!editor->isVisible())
            return false;
        readOnly = editor->findChild<QLineEdit *>(QStringLiteral("lineEditConfigName"))->isReadOnly() &&
                   !editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->isEnabled();
        return true;
    }, press("pushButtonCancel")});
    hover(QStringLiteral("Home"));
    list->slotApnListDoubleClicked(apnList->model()->index(rowOf(QStringLiteral("Home")), 0));
    EXPECT_TRUE(view.done());
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(editor->currentTitle(), QStringLiteral("APNSettings_labelViewConfig_Str"));
}

TEST_F(R19KApnTest, AFactoryResetReloadsTheListWithTheDefaultMarked)
{
    const int home = addProfile(QStringLiteral("Home"));
    makeDefault(home);
    // Another program wrote the table: the list follows only on the reset signal.
    apnList->clear();
    emit OvFormBase::getSystemSettingReadBean()->signalResetFactoryDefaultSettings();
    const int row = rowOf(QStringLiteral("Home"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(apnList->count(), bean()->m_ApnMap.size());
    EXPECT_TRUE(apnList->item(row)->font().bold());
    EXPECT_EQ(list->defaultApnId(), home);
}

} // namespace
