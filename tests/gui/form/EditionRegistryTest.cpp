// The edition registry: the program's registry is the Quenta layer over the R19K layer
// over the base table; an id gets its edition class once that class exists, every
// other id (negative and unknown ones too) falls through to the base table.
#include "EditionTestFixture.h"

#include "OvFormMain_R19K.h"
#include "OvTopFormManager_Quenta.h"

#include <algorithm>
#include <memory>

using namespace ovtest;

namespace {

QString classOf(const QObject *form)
{
    return form ? QString::fromLatin1(form->metaObject()->className()) : QStringLiteral("<none>");
}

class EditionRegistryTest : public EditionTest {};

TEST_F(EditionRegistryTest, TheProgramRegistryIsTheQuentaLayer)
{
    EXPECT_EQ(OvTopFormManager::GetInstance(), &OvTopFormManager_Quenta::FormMnger);
    EXPECT_NE(&OvTopFormManager_Quenta::FormMnger, static_cast<OvTopFormManager *>(&OvTopFormManager_R19K::FormMnger));
}

TEST_F(EditionRegistryTest, EachIdGetsItsEditionClassOrFallsThrough)
{
    // The class each layer makes (the R19K one only where it differs).
    const struct {
        FormId id;
        const char *expected;
        const char *expectedR19K;
    } cases[] = {
        {OvForms::Toolbar, "OvFormToolbar", nullptr},      // answered by the R19K layer
        {OvForms::Connect, "OvFormConnect", nullptr},      // no edition class: the base form
        {OvForms::DataModule, "OvFormDataModule", nullptr},
        {OvForms::SettingModule, "OvFormSettingModule", nullptr},
        {OvForms::Diagnose, "OvFormDiagnostics_Quenta", "OvFormDiagnostics_R19K"},
        {OvForms::UssdSend, "OvFormUssdSend_Quenta", "OvFormUssdSend_R19K"},
        {OvForms::UssdEdit, "OvFormUssdEdit_R19K", nullptr}, // the Quenta layer passes it on
        {OvForms::Call, "OvFormCall_R19K", nullptr},
        {OvForms::Stk, "OvFormStk_R19K", nullptr},
        {OvForms::SelectContactForCall, "OvFormSelectContactCall_R19K", nullptr}, // R19K-only id
        {-1, "<none>", nullptr},
        {79, "<none>", nullptr},
        {1000, "<none>", nullptr},
    };
    for (const auto &c : cases) {
        std::unique_ptr<OvFormBase> quenta(OvTopFormManager_Quenta::FormMnger.CreateForm(c.id));
        EXPECT_EQ(classOf(quenta.get()), QLatin1String(c.expected)) << "id " << c.id;
        std::unique_ptr<OvFormBase> r19k(OvTopFormManager_R19K::FormMnger.CreateForm(c.id));
        EXPECT_EQ(classOf(r19k.get()), QLatin1String(c.expectedR19K ? c.expectedR19K : c.expected)) << "id " << c.id;
    }
    // The main window is the one id each layer answers with its own class.
    std::unique_ptr<OvFormBase> quenta(OvTopFormManager_Quenta::FormMnger.CreateForm(OvForms::Main));
    std::unique_ptr<OvFormBase> r19k(OvTopFormManager_R19K::FormMnger.CreateForm(OvForms::Main));
    EXPECT_EQ(classOf(quenta.get()), QLatin1String("OvFormMain_Quenta"));
    EXPECT_EQ(classOf(r19k.get()), QLatin1String("OvFormMain_R19K"));
    // Ids nobody answers are logged by the base table, each time it is asked (once
    // through each layer here).
    const QStringList missing = notImplemented();
    for (FormId id : {-1, 79, 1000}) {
        const auto asked = std::count_if(missing.begin(), missing.end(), [id](const QString &line) {
            return line.endsWith(QStringLiteral("line=299  para=%1").arg(id));
        });
        EXPECT_EQ(asked, 2) << "id " << id;
    }
}

TEST_F(EditionRegistryTest, AFormAskedTwiceIsTheSameObjectWhileCreateFormMakesANewOne)
{
    OvFormBase *main = registry().GetOvForm(OvForms::Main);
    ASSERT_NE(qobject_cast<OvFormMain_R19K *>(main), nullptr);
    EXPECT_EQ(registry().GetOvForm(OvForms::Main), main);
    EXPECT_EQ(main->objectName(), QStringLiteral("MainForm")); // keeps the base form's name and .ui entry
    std::unique_ptr<OvFormBase> fresh(registry().CreateForm(OvForms::Main));
    EXPECT_NE(fresh.get(), main);
    EXPECT_EQ(registry().GetOvForm(OvForms::Main), main);
}

} // namespace
