// The USSD service's list of shortcuts: the rows of one group from the table, the
// first ones translated when the configuration asks for it.
#include "DbFixture.h"
#include "OvFunctionConfig.h"
#include "OvLanguageTool.h"
#include "OvUssdDbAccessor.h"
#include "OvUssdListModel.h"
#include "OvUssdRecord.h"

#include <QAbstractItemModelTester>

namespace {

using ovtest::DbTest;

// Stores three records, gives them to the model and compares the text of each row under different
// settings. Each test writes the settings first, then builds the model and fills it from the
// table. The fixture's map owns the records; TearDown frees them once the model, local to the test
// body, is gone.
class UssdModelTest : public DbTest {
protected:
    void TearDown() override
    {
        qDeleteAll(records);
        OvLanguageTool::ReleaseInstance();
        DbTest::TearDown();
    }
    void configure(const char *switchOn, const char *count, const char *language)
    {
        OvFunctionConfig config(kOvConfigFileName);
        config.WriteConfigItem("PublicConfig", "SupportUSSDLanguageSwitch", switchOn);
        config.WriteConfigItem("PublicConfig", "DefaultUssdNum", count);
        config.WriteConfigItem("LanguageConfig", "DefaultLanguage", language);
        root.write("Language/French.xml", "<wordingFile language=\"French\"><wordings>"
                                          "<wording id=\"Balance_Str\" text=\"Solde\"/></wordings></wordingFile>");
        root.write("Language/English.xml", "<wordingFile language=\"English\"><wordings>"
                                           "<wording id=\"Balance_Str\" text=\"Balance\"/></wordings></wordingFile>");
        // The tool is a singleton, so an instance from an earlier case is dropped here and cannot
        // bring its language into this one.
        OvLanguageTool::ReleaseInstance();
    }
    QStringList shown(const OvUssdListModel &model) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.data(model.index(row), Qt::DisplayRole).toString();
        return texts;
    }
    void fill(OvUssdListModel &model)
    {
        OvUssdDbAccessor table(dbName());
        // The cases share one database; without this the second would list six rows instead of
        // three.
        table.DelAllItem();
        for (const char *name : {"Balance_Str", "Missing_Str", "Balance_Str"}) {
            OvUssdRecord r(name, "", "*1#", "", "", false, false, 1);
            table.InsertItem(r);
        }
        records = table.loadItemsByGroupId(1);
        model.SetUssdRecordData(records);
    }
    QMap<int, OvDbItemBase *> records;
};

TEST_F(UssdModelTest, FirstRowsTranslatedWhenConfigured)
{
    // With a count of 2 in French, row 0 becomes Solde, row 1 has no wording and shows empty, and
    // row 2 lies past the count and keeps its stored name. English keeps the names although its
    // file has a wording for Balance_Str.
    const struct {
        const char *switchOn, *count, *language;
        QStringList texts;
    } cases[] = {
        {"1", "2", "French.xml", {"Solde", "", "Balance_Str"}},
        {"1", "2", "English.xml", {"Balance_Str", "Missing_Str", "Balance_Str"}},
        {"0", "2", "French.xml", {"Balance_Str", "Missing_Str", "Balance_Str"}},
        {"1", "0", "French.xml", {"Balance_Str", "Missing_Str", "Balance_Str"}},
    };
    for (const auto &c : cases) {
        configure(c.switchOn, c.count, c.language);
        OvUssdListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Frees the records of the pass before, whose model has already left scope; fill then
        // overwrites the map without deleting.
        qDeleteAll(records);
        fill(model);
        EXPECT_EQ(shown(model), c.texts) << c.switchOn << c.count << c.language;
    }
}

TEST_F(UssdModelTest, NodeIdsAndRoles)
{
    configure("0", "0", "English.xml");
    OvUssdListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    fill(model);
    EXPECT_EQ(model.rowCount(), 3);
    // Ids start at 1 and rows at 0, so row 2 gives 3; a row outside 0 to 2 gives -1.
    EXPECT_EQ(model.GetNodeId(0), 1);
    EXPECT_EQ(model.GetNodeId(2), 3);
    EXPECT_EQ(model.GetNodeId(3), -1);
    EXPECT_EQ(model.GetNodeId(-1), -1);
    EXPECT_FALSE(model.data(model.index(0), Qt::EditRole).isValid());
    model.SetUssdRecordData({});
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
