// Every text a form shows is a looked-up wording, never the wording id itself: each form
// of the edition's registry is built in the edition's staged folder, translated and its
// labels, buttons, titles, tool tips, menus, tabs, headers and list items are read back.
// Built once per edition (PEM_EDITION_CONFIG names the edition's configuration).
#include "FormTestFixture.h"

#include "OvFormMessageBox.h"
#include "OvFormTable.h"
#include "OvLanguageTool.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

using namespace ovtest;

namespace {

class ShownTextsTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        const QString edition = QStringLiteral(PEM_EDITION_CONFIG);
        if (!edition.isEmpty()) {
            const QString config = path(QStringLiteral("Config/OvConfig.xml"));
            QFile::remove(config);
            ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_RESOURCES_DIR "/") + edition, config));
            QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            OvConfigFile::DropSharedStores();
            setConfig(QStringLiteral("LogConfig"), QStringLiteral("LogServerEnabled"), QStringLiteral("0"));
            // Web views are not made offscreen.
            setConfig(QStringLiteral("PublicConfig"), QStringLiteral("NeedUpdateHtml"), QStringLiteral("0"));
        }
    }
};

// A text that reads like a wording id: words joined by underscores ending in a kind.
bool looksLikeWordingId(const QString &text)
{
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9]+(_[A-Za-z0-9]+)*_(Str|str|Tip|tip|ms|One)$"));
    return id.match(text.trimmed()).hasMatch();
}

void addModelTexts(const QAbstractItemModel *model, QStringList &texts)
{
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < qMin(model->rowCount(), 50); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->index(r, c).data().toString() << model->index(r, c).data(Qt::ToolTipRole).toString();
}

void addActionTexts(const QList<QAction *> &actions, QStringList &texts)
{
    for (const QAction *action : actions) {
        texts << action->text() << action->toolTip();
        if (action->menu())
            addActionTexts(action->menu()->actions(), texts);
    }
}

// Every text of the widget and its children that a user can read.
QStringList shownTexts(QWidget *root)
{
    QStringList texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->statusTip();
        addActionTexts(w->actions(), texts);
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            texts << box->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->placeholderText() << edit->text();
        else if (auto *text = qobject_cast<QTextEdit *>(w))
            texts << text->placeholderText() << text->toPlainText();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            addModelTexts(combo->model(), texts);
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            addModelTexts(view->model(), texts);
        if (auto *menu = qobject_cast<QMenu *>(w))
            texts << menu->title();
    }
    texts.removeAll(QString());
    return texts;
}

TEST_F(ShownTextsTest, NoFormShowsAWordingId)
{
    const QStringList ids = OvLanguageTool::GetInstance()->GetAllWordingID();
    ASSERT_GT(ids.size(), 500);
    // Ids that read as their own text ("Name" is "Name") are words, not slips.
    QSet<QString> idSet;
    for (const QString &id : ids)
        if (OvLanguageTool::GetInstance()->GetWording(id) != id)
            idSet.insert(id);
    int forms = 0;
    for (FormId id = 0; id <= OvForms::kLastFormId; ++id) {
        OvFormBase *form = registry().GetOvForm(id);
        if (!form)
            continue;
        form->initFormUi();
        form->translateFormCtrl();
        ++forms;
        for (const QString &text : shownTexts(form)) {
            EXPECT_FALSE(idSet.contains(text.trimmed()) || looksLikeWordingId(text))
                << "form " << id << " " << form->objectName().toStdString() << " shows " << text.toStdString();
        }
    }
    EXPECT_GT(forms, 60);
}

TEST_F(ShownTextsTest, AMessageBoxGivenAWordingIdShowsItsWording)
{
    // A caller that forgets the look-up still shows the user words.
    OvFormMessageBox::Information(QStringLiteral("Warning_DeleteAPN_str"), OvMsgBoxOkClose, 3000);
    auto *box = qobject_cast<OvFormMessageBox *>(registry().GetOvForm(OvForms::MessageBox));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText(), OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Warning_DeleteAPN_str")));
    box->closeDiagWithReject();
}

TEST(WordingIdShape, TellsIdsFromTexts)
{
    for (const char *id : {"Warning_DeleteAPN_str", "MainForm_pushButtonMenu_Tip", "SMS_Delete_Selected_ms", "A_b_Str"})
        EXPECT_TRUE(looksLikeWordingId(QString::fromLatin1(id))) << id;
    for (const char *text : {"Delete this profile?", "pemdash", "*100#", "my_file.txt", "Str"})
        EXPECT_FALSE(looksLikeWordingId(QString::fromLatin1(text))) << text;
}

} // namespace
