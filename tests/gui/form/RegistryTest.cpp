// The form registry: every form id of the table builds from its .ui file, translates,
// shows and closes; one object per id; gaps and unknown names are recorded.
#include "FormTestFixture.h"

#include "OvEvent.h"
#include "OvFormPlaceholder.h"
#include "OvFormTable.h"
#include "OvLanguageTool.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace ovtest;

namespace {

const QList<FormId> kGaps{1, 28, 37, 38, 47, 55, 68};

} // namespace

TEST_F(FormTest, EveryRegisteredFormBuildsFromItsUiFileTranslatesShowsAndCloses)
{
    int forms = 0;
    for (FormId id = 0; id <= OvForms::kLastFormId; ++id) {
        SCOPED_TRACE(id);
        OvFormBase *form = registry().GetOvForm(id);
        if (kGaps.contains(id)) {
            EXPECT_EQ(form, nullptr);
            continue;
        }
        ASSERT_NE(form, nullptr);
        ++forms;
        form->initFormUi();
        // The credits dialog's whole look is its current picture, and the connect and
        // phonebook containers are only stacks of pages: none has a .ui file.
        if (id == OvForms::EasterEgg || id == OvForms::ConnectModule || id == OvForms::PhonebookModule) {
            EXPECT_EQ(form->uiRootWidget(), nullptr);
            continue;
        }
        ASSERT_NE(form->uiRootWidget(), nullptr) << form->objectName().toStdString();
        EXPECT_FALSE(form->GetUiFile().isEmpty());

        // Every wording id of the form that names a child of it reaches that child
        // (texts with a count are filled in by the form).
        for (const QString &id : OvLanguageTool::GetInstance()->GetAllWordingID()) {
            if (!id.startsWith(form->objectName() + QLatin1Char('_')) || !id.endsWith(QStringLiteral("_Str")) ||
                OvLanguageTool::GetInstance()->GetWording(id).contains(QStringLiteral("%1")))
                continue;
            // The main window's title names the page in front.
            if (id == QStringLiteral("MainForm_labelMainTitle_Str"))
                continue;
            if (auto *label = qobject_cast<QLabel *>(form->findFormChild(id))) {
                EXPECT_EQ(label->text(), OvLanguageTool::GetInstance()->GetWording(id)) << id.toStdString();
            }
        }
        if (auto *title = form->findChild<QLabel *>(QStringLiteral("labelTitle"))) {
            EXPECT_FALSE(title->text().isEmpty()) << form->objectName().toStdString();
        }

        // Pages stacked inside a container or the main window show only with it.
        if (form->parentWidget())
            continue;
        form->show();
        EXPECT_TRUE(form->parentWidget() ? form->isVisibleTo(form->parentWidget()) : form->isVisible());
        form->closeDiagWithReject();
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(forms, 72);
    EXPECT_TRUE(formLogWith(QStringLiteral("not exist")).isEmpty());
    EXPECT_TRUE(formLogWith(QStringLiteral("load ui file failed")).isEmpty());
    EXPECT_TRUE(formLogWith(QStringLiteral("AttachForm")).isEmpty());
}

TEST_F(FormTest, PlaceholderFormsLogUnderTheClassTheyStandFor)
{
    // A form still to come, with the pop-up .ui file every form starts with.
    const QString ui = appDir() + QStringLiteral("/UiFile/CreateContactForm.ui");
    QFile::remove(ui);
    ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_FORM_FIXTURES_DIR "/PopupStandIn.ui"), ui));
    auto *pin = new OvFormPlaceholder(QStringLiteral("OvFormCreateContact"), 23);
    std::unique_ptr<OvFormPlaceholder> owner(pin);
    EXPECT_EQ(pin->objectName(), QStringLiteral("CreateContactForm"));
    EXPECT_EQ(pin->standsFor(), QStringLiteral("OvFormCreateContact"));
    pin->initFormUi();
    const QStringList lines = formLogWith(QStringLiteral("OvFormCreateContact::GenerateFormCtrl  uiFile="));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("UiFile/CreateContactForm.ui")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("objectName=CreateContactForm ")));

    // The close button of a pop-up closes it.
    pin->show();
    auto *close = pin->findChild<QPushButton *>(QStringLiteral("pushButtonClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(pin->isVisible());
}

TEST_F(FormTest, OneObjectPerFormIdAndThreeMessageBoxesOfOneName)
{
    OvFormBase *first = registry().GetOvForm(OvForms::Sms);
    EXPECT_EQ(registry().GetOvForm(OvForms::Sms), first);
    EXPECT_EQ(registry().GetCachedForm(OvForms::Sms), first);
    EXPECT_EQ(registry().GetCachedForm(OvForms::PhoneBook), nullptr);

    OvFormBase *boxes[] = {registry().GetOvForm(56), registry().GetOvForm(57), registry().GetOvForm(58)};
    EXPECT_NE(boxes[0], boxes[1]);
    EXPECT_NE(boxes[1], boxes[2]);
    EXPECT_NE(boxes[0], boxes[2]);
    for (OvFormBase *box : boxes)
        EXPECT_EQ(box->objectName(), QStringLiteral("MessageboxForm"));
    EXPECT_EQ(registry().GetOvForm(OvForms::Toolbar)->objectName(), QStringLiteral("ToolBarForm"));

    // A deletable form is a new object; a cached one is never deleted through DeleteForm.
    OvFormBase *extra = registry().GetDeletableForm(OvForms::Sms);
    EXPECT_NE(extra, first);
    registry().DeleteForm(extra);
    registry().DeleteForm(first);
    registry().DeleteForm(nullptr);
    EXPECT_EQ(registry().GetOvForm(OvForms::Sms)->objectName(), QStringLiteral("SmsForm"));
}

TEST_F(FormTest, GapsAndUnknownNamesWriteOneNotImplementedRecord)
{
    struct Case {
        FormId id;
        QString expected;
    };
    const Case cases[] = {
        {47, QStringLiteral("file=Develop/Form/OvTopFormManager  line=299  para=47")},
        {1, QStringLiteral("file=Develop/Form/OvTopFormManager  line=152  para=1")},
        {-3, QStringLiteral("file=Develop/Form/OvTopFormManager  line=299  para=-3")},
        {79, QStringLiteral("file=Develop/Form/OvTopFormManager  line=299  para=79")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const qsizetype before = notImplemented().size();
        EXPECT_EQ(registry().GetOvForm(c.id), nullptr);
        EXPECT_EQ(registry().GetOvForm(c.id), nullptr);
        const QStringList lines = notImplemented().mid(before);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().endsWith(c.expected)) << lines.first().toStdString();
    }

    const qsizetype before = notImplemented().size();
    EXPECT_TRUE(OvTopFormManager::GetFormObjName(17).isEmpty());
    EXPECT_EQ(OvTopFormManager::GetFormObjName(20), QStringLiteral("SelectContactForm"));
    const QStringList lines = notImplemented().mid(before);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("line=400  para=17")));
}

TEST_F(FormTest, NotImplementedRecordsNameSourcesFromTheSourceRoot)
{
    const qsizetype before = notImplemented().size();
    OvEvent outOfRange(QEvent::Type(5));
    const QStringList lines = notImplemented().mid(before);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("file=Develop/Common/Core/OvEvent.cpp  line=")))
        << lines.first().toStdString();
}

TEST(FormTable, NamesEightyObjectsAndEveryFormNamesOneOfThem)
{
    const auto names = OvFormTable::objectNames();
    EXPECT_EQ(names.size(), 80);
    EXPECT_FALSE(names.contains(17));
    int forms = 0;
    for (FormId id = -1; id <= 80; ++id) {
        if (const auto entry = OvFormTable::entry(id)) {
            ++forms;
            EXPECT_TRUE(names.contains(entry->nameId)) << id;
        }
    }
    EXPECT_EQ(forms, 72);
}

namespace {

// A registry whose form of id 3 refuses to close and counts its clean-ups.
class RefusingForm : public OvFormPlaceholder {
public:
    RefusingForm()
        : OvFormPlaceholder(QStringLiteral("RefusingForm"), 30)
    {
    }
    bool formShouldClose() override { return false; }
    void DoFormClose() override { ++closed; }
    int closed = 0;
};

class TestRegistry : public OvTopFormManager {
public:
    OvFormBase *CreateForm(FormId id) override
    {
        if (id == 3)
            return refusing = new RefusingForm;
        return OvTopFormManager::CreateForm(id);
    }
    RefusingForm *refusing = nullptr;
};

} // namespace

TEST_F(FormTest, QuitAsksEveryFormAndLetsEachCleanUp)
{
    TestRegistry local;
    EXPECT_TRUE(local.QueryFormShouldClose());
    local.GetOvForm(OvForms::Sms);
    local.GetOvForm(47);  // a null entry is passed over
    EXPECT_TRUE(local.QueryFormShouldClose());
    local.GetOvForm(3);
    EXPECT_FALSE(local.QueryFormShouldClose());
    local.DoFormClose();
    EXPECT_EQ(local.refusing->closed, 1);
    local.resetForTests();
    OvTopFormManager::InitFormName();
}
