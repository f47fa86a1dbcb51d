// The settings container, the settings module and the language page, offscreen against
// the staged program folder.
#include "FormTestFixture.h"
#include "FormLookups.h"

#include "FormSetting/OvFormLanguageChange.h"
#include "FormSetting/OvFormSetting.h"
#include "FormSetting/OvFormSettingModule.h"
#include "OvEvent.h"
#include "OvServiceManager.h"
#include "OvServiceSystemSettingInterface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using namespace ovtest;

namespace {

// Gives the page in front of the stack with this object name. A wrong name and an empty stack both
// come back as null, so a comparison with a page from the registry fails instead of crashing.
// Comparing pointers is enough because the registry keeps one object per form id.
QWidget *shownPage(OvFormBase *form, const char *stack)
{
    auto *widget = form->findChild<QStackedWidget *>(QString::fromLatin1(stack));
    return widget ? widget->currentWidget() : nullptr;
}

using ovtest::settingService;

class SettingsFormsTest : public FormTest {
protected:
    // Offers English and a second language whose file renames the language caption.
    void offerTwoLanguages()
    {
        // The second language is the shipped English file with one caption changed, so the other
        // wordings stay alike and a changed caption can come from nothing but the switch.
        QFile english(appDir() + QStringLiteral("/Language/English.xml"));
        ASSERT_TRUE(english.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(english.readAll());
        // The match covers the id and text attributes exactly as English.xml spells them. If they
        // differ there, nothing is replaced, no error is raised here, and the caption check after
        // the switch fails instead.
        text.replace(QStringLiteral("id=\"LanguageChangeForm_labelSelectLanguage_Str\" text=\"Language\""),
                     QStringLiteral("id=\"LanguageChangeForm_labelSelectLanguage_Str\" text=\"Sprache\""));
        writeFile(QStringLiteral("Language/Deutsch.xml"), text);
        // The count goes with item keys numbered from 0: a count of 2 means LanguageItem0 and
        // LanguageItem1. The items are names without ".xml", while DefaultLanguage holds the file
        // name with it.
        setConfig(QStringLiteral("LanguageConfig"), QStringLiteral("LanguageCount"), QStringLiteral("2"));
        setConfig(QStringLiteral("LanguageConfig"), QStringLiteral("LanguageItem0"), QStringLiteral("English"));
        setConfig(QStringLiteral("LanguageConfig"), QStringLiteral("LanguageItem1"), QStringLiteral("Deutsch"));
        // Comes last because the service takes the list from the configuration in this call; the
        // file and keys have to be in place by then.
        settingService()->initLanguageSettings();
    }
};

TEST_F(SettingsFormsTest, ContainerStartsOnSecurityAndSwitchesByButtonAndEvent)
{
    auto *container = built<OvFormSetting>(OvForms::Setting);
    ASSERT_NE(container, nullptr);
    auto *stack = container->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetSettings"));
    ASSERT_NE(stack, nullptr);
    // 43, 45, 46, 50, 48, 49, 54, 51, diagnostics, updates and the language page.
    EXPECT_EQ(stack->count(), 11);
    // The connection page is at index 0, yet the security page is in front: the start page is
    // chosen apart from the order of the stack.
    EXPECT_EQ(stack->indexOf(registry().GetOvForm(OvForms::ConnectSetting)), 0);
    EXPECT_EQ(shownPage(container, "stackedWidgetSettings"), registry().GetOvForm(OvForms::SecuritySetting));
    EXPECT_EQ(container->currentFormId(), OvForms::SecuritySetting);

    // click() runs the connected slots before it returns, so the page in front can be checked on
    // the next line without waiting.
    container->findChild<QPushButton *>(QStringLiteral("pushButtonLanguageChange"))->click();
    EXPECT_EQ(shownPage(container, "stackedWidgetSettings"), registry().GetOvForm(OvForms::LanguageChange));

    // Every button of the list leads to its page, the diagnostics and update pages too
    // (a button that shows nothing was the fault).
    for (const char *button : {"pushButtonDiagnose", "pushButtonUpdateSettings"}) {
        auto *b = container->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        // The language page was left in front by the click above, so a first button without effect
        // would still show it. The check after the loop pins down the page of the second button.
        EXPECT_NE(shownPage(container, "stackedWidgetSettings"), registry().GetOvForm(OvForms::LanguageChange)) << button;
    }
    EXPECT_EQ(shownPage(container, "stackedWidgetSettings"), registry().GetOvForm(OvForms::UpdateSetting));

    QCoreApplication::sendEvent(container, new OvEvent(QEvent::Type(OvEventType::OpenApnSettings)));
    EXPECT_EQ(shownPage(container, "stackedWidgetSettings"), registry().GetOvForm(OvForms::ConnectSetting));
    QCoreApplication::sendEvent(container, new OvEvent(QEvent::Type(OvEventType::OpenDiagnostics)));
    EXPECT_EQ(container->currentFormId(), 60);
    EXPECT_EQ(shownPage(container, "stackedWidgetSettings"), registry().GetOvForm(OvForms::Diagnose));

    EXPECT_EQ(container->findChild<QPushButton *>(QStringLiteral("pushButtonSecuritySettings"))->text(), QStringLiteral("Security"));
}

TEST_F(SettingsFormsTest, ModuleStartsOnSystemSettingsAndGoesBackThere)
{
    auto *module = built<OvFormSettingModule>(OvForms::SettingModule);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(shownPage(module, "stackedWidgetSettingModule"), registry().GetOvForm(OvForms::SystemSetting));
    // Takes a form id, not an index in the stack. Leaving the start page first gives
    // goToSettingsMainForm() something to undo.
    module->selectSettingSubForm(OvForms::Setting);
    EXPECT_EQ(shownPage(module, "stackedWidgetSettingModule"), registry().GetOvForm(OvForms::Setting));
    module->goToSettingsMainForm();
    EXPECT_EQ(shownPage(module, "stackedWidgetSettingModule"), registry().GetOvForm(OvForms::SystemSetting));
}

TEST_F(SettingsFormsTest, SingleLanguageOffersEnglishOnly)
{
    // No language keys are set here, so the list comes from the staged configuration as it stands.
    // The entry's data is the language name, without a file extension.
    settingService()->initLanguageSettings();
    auto *page = built<OvFormLanguageChange>(OvForms::LanguageChange);
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("comboBoxLanguageList"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemData(0).toString(), QStringLiteral("English"));
}

TEST_F(SettingsFormsTest, PickingALanguageStoresItAndRetranslatesForms)
{
    offerTwoLanguages();
    auto *page = built<OvFormLanguageChange>(OvForms::LanguageChange);
    // Built before the switch, so this form already carries English texts. That lets the test tell
    // a form marked for later translation from one first translated in the new language.
    auto *other = registry().GetOvForm(OvForms::SystemSetting);
    other->initFormUi();
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("comboBoxLanguageList"));
    auto *caption = page->findChild<QLabel *>(QStringLiteral("labelSelectLanguage"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(caption->text(), QStringLiteral("Language"));

    // The language in use: no change.
    combo->activated(0);
    // The value is read through a new config object with an empty default, so a missing key would
    // fail the comparison too.
    EXPECT_EQ(OvFunctionConfig(QStringLiteral("OvConfig.xml")).ReadConfigItem(QStringLiteral("LanguageConfig"), QStringLiteral("DefaultLanguage"), {}),
              QStringLiteral("English.xml"));

    // Emitting the signal runs the page's handler as a user's pick would, but does not move the
    // combo box's own selection. The selection is therefore checked after the list has been
    // refilled, below.
    combo->activated(1);
    EXPECT_EQ(OvFunctionConfig(QStringLiteral("OvConfig.xml")).ReadConfigItem(QStringLiteral("LanguageConfig"), QStringLiteral("DefaultLanguage"), {}),
              QStringLiteral("Deutsch.xml"));
    EXPECT_TRUE(OvLanguageTool::GetInstance()->GetCurrentLanguageFile().endsWith(QStringLiteral("Deutsch.xml")));
    // This page at once; the others when they are next shown.
    EXPECT_EQ(caption->text(), QStringLiteral("Sprache"));
    // The flag says that the form still has its new wording to fetch; this form has not been shown
    // since the language changed.
    EXPECT_TRUE(other->isWordingChange());

    // A rebuilt list is refilled with the configured language selected.
    settingService()->initLanguageSettings();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);
}

} // namespace
