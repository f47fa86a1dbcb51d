// The edition diagnostics page offscreen with the shipped registry: its back button
// returns to the settings page on the settings module's main sub-page, and the SIM
// table's phone row shows the main window's own number (empty while unknown), whatever
// the read-bean holds for it.
#include "EditionTestFixture.h"

#include "FormSetting/OvFormSettingModule.h"
#include "OvFormDiagnostics_Quenta.h"
#include "OvFormMain_Quenta.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"

#include <QPushButton>
#include <QTableWidget>

using namespace ovtest;

namespace {

// Runs the diagnostics page together with the main window and the settings module. SetUp turns
// animations off and picks the .ui files before a test builds its first form. The tests then fill
// the read-beans by hand and emit their signals or call the window's slots, with no service in
// between. Those beans come from static getters and are not the fixture's own, so TearDown empties
// what the tests wrote and no test inherits another's values.
class EditionDiagnosticsTest : public EditionTest {
protected:
    void SetUp() override
    {
        EditionTest::SetUp();
        animationsOff();
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("MainForm"), QStringLiteral("MainForm_Quenta.ui"));
        setConfig(QStringLiteral("UiFileConfig"), QStringLiteral("DiagnoseForm"), QStringLiteral("DiagnoseForm_R19K.ui"));
    }
    void TearDown() override
    {
        OvFormBase::getSimCardReadBean()->ClearStatus();
        for (auto &table : OvFormBase::getSystemSettingReadBean()->m_DiagnosticsTables)
            table.clear();
        EditionTest::TearDown();
    }
};

TEST_F(EditionDiagnosticsTest, BackReturnsToTheSettingsPageOnItsMainSubPage)
{
    auto *main = built<OvFormMain_Quenta>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    auto *module = built<OvFormSettingModule>(OvForms::SettingModule);
    ASSERT_NE(module, nullptr);
    // The module is moved off its main sub-page first; otherwise the last check would hold even if
    // the back button left the sub-page alone.
    module->selectSettingSubForm(OvForms::NetworkSetting);
    main->slotDiagnoseForm();
    // Confirms that the diagnostics page is in front, so that the later change to the settings
    // module is the back button's doing.
    ASSERT_EQ(main->getCurFormId(), OvForms::Diagnose);
    auto *page = built<OvFormDiagnostics_Quenta>(OvForms::Diagnose);
    ASSERT_NE(page, nullptr);
    auto *back = page->findChild<QPushButton *>(QStringLiteral("pushButtonBack"));
    ASSERT_NE(back, nullptr);
    // The button carries the wording of the settings page's cancel button, so a change to that
    // text shows here too.
    EXPECT_EQ(back->text(), page->GetWording(QStringLiteral("SystemSettings_pushButtonCancel_Str")));
    back->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::SettingModule);
    EXPECT_EQ(module->currentFormId(), OvForms::SystemSetting);
}

TEST_F(EditionDiagnosticsTest, TheSimPhoneRowIsTheOwnNumberOnceKnownAndOtherRowsTheirValues)
{
    auto *main = built<OvFormMain_Quenta>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    OvServiceSystemSettingBeanForUiRead *bean = OvFormBase::getSystemSettingReadBean();
    // The bean's phone row holds a number that must not appear: the page has to put the main
    // window's number in its place, even when that one is still empty.
    bean->m_DiagnosticsTables[DIAGNOSTICS_SIM] = {
        {QStringLiteral("SettingDiagnostics_Sim_status_Str"), QStringLiteral("ready")},
        {QStringLiteral("SettingDiagnostics_Sim_phonenum_Str"), QStringLiteral("+000 from the bean")},
    };
    // The same row key in another table keeps its text, so the replacement must depend on the
    // table as well as on the key.
    bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK] = {
        {QStringLiteral("SettingDiagnostics_Sim_phonenum_Str"), QStringLiteral("kept in other tables")},
    };
    auto *page = built<OvFormDiagnostics_Quenta>(OvForms::Diagnose);
    ASSERT_NE(page, nullptr);
    auto *sim = page->findChild<QTableWidget *>(QStringLiteral("tableWidgetSim"));
    auto *network = page->findChild<QTableWidget *>(QStringLiteral("tableWidgetNetwork"));
    // Each signal names one table, so both have to be sent for both widgets to be filled.
    emit bean->signalRefreshDiagnosticsTable(DIAGNOSTICS_SIM);
    emit bean->signalRefreshDiagnosticsTable(DIAGNOSTICS_NETWORK);
    // item() returns null for a cell that does not exist, so the row count is settled before the
    // cells are read.
    ASSERT_EQ(sim->rowCount(), 2);
    EXPECT_EQ(sim->item(0, 1)->text(), QStringLiteral("ready"));
    EXPECT_EQ(sim->item(1, 1)->text(), QString()) << "unknown own number: an empty cell";
    EXPECT_EQ(network->item(0, 1)->text(), QStringLiteral("kept in other tables"));

    OvServiceSimCardBeanForUiRead *card = OvFormBase::getSimCardReadBean();
    card->m_PinStatus = 1;
    card->m_PhoneNumber = QStringLiteral("+255712000111");
    // The slot is called directly, as if the card's status had changed. The table is not refreshed
    // by a signal after this, so the number can only arrive through opening the page.
    main->slotSimCardStatusChanged();
    // Opening the page takes the number found since the last refresh.
    main->show();
    main->slotDiagnoseForm();
    // isVisible() is true only if every parent is shown too, which is why the main window is shown
    // before the page is opened.
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(sim->item(1, 1)->text(), QStringLiteral("+255712000111"));
    // Translating fills texts anew; a table filled from the bean again would bring back "+000 from
    // the bean" here.
    page->translateFormCtrl();
    EXPECT_EQ(sim->item(1, 1)->text(), QStringLiteral("+255712000111")) << "a language change keeps it";
    main->hide();
}

} // namespace
