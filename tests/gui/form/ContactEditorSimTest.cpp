// The contact editor against the real phonebook service, the SDK libraries of this
// build and the simulated modem's SIM book (250 places, 240 used): a SIM contact saved
// through the editor reaches the SIM (AT+CPBW, or its extended form where the SIM book
// is extended), and a full SIM keeps the editor and its input.
#include "FormPhoneBook/OvFormCreateContact.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "FormRegistryScope.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "ServiceSimFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

using ovtest::WaitUntil;

// Used both for the simulated SIM's size and for the loop that fills it, so the two cannot drift
// apart.
constexpr int kBookSize = 250;

// Fills the simulated SIM, starts the program, and opens the editor in its module page. Results
// are then read at three places: the pages, the commands the modem received, and the entries it
// holds. The SIM has to be filled before startWithEditor, since the program reads the book while
// starting.
class ContactEditorSimTest : public ovtest::RunningProgramTest {
protected:
    // Set in the constructor because that runs before SetUp, and so before the base fixture gets
    // to work.
    ContactEditorSimTest() { profileText = "[phonebook]\nsim_size = " + std::to_string(kBookSize) + "\n"; }
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        fillSim(10, [](int place) { return place % 25 != 0; }); // 240 used, every 25th place free
        m_PreviousDir = QDir::currentPath();
        QDir::setCurrent(appDir());
        m_Registry.emplace();
    }
    void TearDown() override
    {
        // Takes SetUp back in reverse: the forms go first, then the working directory, then the
        // running program.
        m_Registry.reset();
        if (!m_PreviousDir.isEmpty())
            QDir::setCurrent(m_PreviousDir);
        RunningProgramTest::TearDown();
    }
    // Writes an entry at each place the callback accepts and leaves the others as they are. The
    // from value is no starting place: it is added into the number, so place 1 with 10 gives
    // +491711000011.
    void fillSim(int from, const std::function<bool(int)> &used)
    {
        sim->withState([&](modemsim::ModemState &s) {
            for (int place = 1; place <= kBookSize; ++place) {
                if (!used(place))
                    continue;
                modemsim::SimBookEntry entry;
                entry.number = "+49171" + std::to_string(1000000 + place + from);
                entry.alpha = modemsim::alpha::encode(modemsim::alpha::fromUtf8("Ann " + std::to_string(place)));
                s.phonebook.sim.entries[place] = entry;
            }
        });
    }
    static OvServicePhoneBookBeanForUiRead *bean()
    {
        return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    }
    // The program with its phonebook pages, the SIM book read.
    void startWithEditor()
    {
        start();
        // The editor is opened after the book is ready, because the length limits and free places
        // come from it.
        ASSERT_TRUE(WaitUntil([] { return bean()->m_SimReady; }, 30000));
        module = qobject_cast<OvFormPhonebookModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhonebookModule));
        ASSERT_TRUE(module);
        module->initFormUi();
        editor = qobject_cast<OvFormCreateContact *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::CreateContact));
        ASSERT_TRUE(editor);
        editor->initFormUi();
        module->resize(700, 520);
        module->show();
        // The editor is prepared for a SIM contact first and then brought to the front by the
        // module; the last check confirms that it is the current form.
        editor->initFormForCreatSimContact();
        module->slotToCreateContacts();
        ASSERT_EQ(module->currentFormId(), OvForms::CreateContact);
    }
    QLineEdit *edit(const char *name) const { return editor->findChild<QLineEdit *>(QLatin1String(name)); }
    void typeAndSave(const QString &name, const QString &number)
    {
        edit("lineEditName")->setText(name);
        edit("lineEditMobilePhone")->setText(number);
        editor->findChild<QPushButton *>("pushButtonOK")->click();
    }
    std::vector<std::string> simWrites() const
    {
        std::vector<std::string> out;
        // rfind with position 0 is a test for the start of the line. Both forms of the write
        // command count.
        for (const std::string &line : sim->commands())
            if (line.rfind("AT+CPBW=", 0) == 0 || line.rfind("AT+ZCPBW=", 0) == 0)
                out.push_back(line);
        return out;
    }
    bool simHolds(const std::string &number)
    {
        bool found = false;
        sim->withState([&](modemsim::ModemState &s) {
            for (const auto &[place, entry] : s.phonebook.sim.entries)
                found = found || entry.number == number;
        });
        return found;
    }
    // Every message box that shows is answered OK; its text is kept.
    void answerBoxes()
    {
        // Call it before the action that raises a box. The timer also fires inside a box's own
        // event loop, so it can close a box that blocks the caller. As a child of m_Answerer it
        // ends with the fixture.
        auto *timer = new QTimer(&m_Answerer);
        QObject::connect(timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<OvFormMessageBox *>(w);
                if (box && box->isVisible()) {
                    m_BoxTexts << box->messageText();
                    box->slotAccept();
                }
            }
        });
        timer->start(5);
    }

    OvFormPhonebookModule *module = nullptr;
    OvFormCreateContact *editor = nullptr;
    QStringList m_BoxTexts;
    QObject m_Answerer;
    QString m_PreviousDir;
    // Optional, so that the scope begins and ends at chosen points in SetUp and TearDown instead
    // of with the fixture object.
    std::optional<ovtest::FormRegistryScope> m_Registry;
};

TEST_F(ContactEditorSimTest, ASimContactGoesToTheSimBeforeTheEditorCloses)
{
    startWithEditor();
    typeAndSave(QStringLiteral("Lena"), QStringLiteral("+4917155501"));
    // Looked at before the event loop runs again, while the write cannot have been answered. The
    // editor must stay in front until the SIM has taken the contact.
    EXPECT_TRUE(editor->isSaving()) << "the SIM write is on its way";
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    ASSERT_TRUE(WaitUntil([this] { return module->currentFormId() != OvForms::CreateContact; }, 10000));
    EXPECT_EQ(module->currentFormId(), OvForms::PhoneBook);
    ASSERT_EQ(simWrites().size(), 1u);
    EXPECT_NE(simWrites().front().find("\"+4917155501\""), std::string::npos) << simWrites().front();
    EXPECT_TRUE(simHolds("+4917155501"));
    // The 240 filled places plus the new one.
    EXPECT_EQ(bean()->m_SimContactsCount, 241);
}

TEST_F(ContactEditorSimTest, AFullSimKeepsTheEditorAndItsInput)
{
    fillSim(20, [](int place) { return place % 25 == 0; }); // the ten free places too
    startWithEditor();
    answerBoxes();
    typeAndSave(QStringLiteral("Mia"), QStringLiteral("+4917155502"));
    ASSERT_TRUE(WaitUntil([this] { return !m_BoxTexts.isEmpty(); }, 5000));
    // Leaves time for about twenty more ticks of the answering timer, so a second warning would be
    // caught in the list.
    QTest::qWait(100);
    const QString full = OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Warning_SimFull_str"));
    EXPECT_EQ(m_BoxTexts, QStringList{full}) << "one warning: the store is full";
    EXPECT_EQ(module->currentFormId(), OvForms::CreateContact);
    EXPECT_EQ(edit("lineEditName")->text(), "Mia");
    EXPECT_EQ(edit("lineEditMobilePhone")->text(), "+4917155502");
    // No write command reached the modem, so the full book was noticed before sending.
    EXPECT_TRUE(simWrites().empty());
    EXPECT_FALSE(editor->isSaving());
}

} // namespace

namespace {

// The SIM here takes names of 14 characters and numbers of 20 (what AT+CPBR=? says):
// typing goes no further, and the editor says why.
TEST_F(ContactEditorSimTest, SimInputsStopAtTheLengthsTheSimReports)
{
    startWithEditor();
    EXPECT_EQ(bean()->m_SimNameMaxLength, 14);
    EXPECT_EQ(bean()->m_SimNumberMaxLength, 20);
    QLineEdit *name = edit("lineEditName");
    QLineEdit *number = edit("lineEditMobilePhone");
    name->setFocus();
    // Typed key by key, as a user would. Of the 24 characters the first 14 stay, and of the 23 in
    // the number below the first 20, with the plus sign counted.
    QTest::keyClicks(name, QStringLiteral("Maximilian Huber-Schmidt"));
    EXPECT_EQ(name->text(), "Maximilian Hub");
    QTest::keyClicks(number, QStringLiteral("+4917155512345678901234"));
    EXPECT_EQ(number->text(), "+4917155512345678901");
    const QLabel *hint = editor->findChild<QLabel *>(QStringLiteral("labelLimitHint"));
    ASSERT_TRUE(hint);
    // Asks whether the hint would show if the editor did, so the result does not hang on the
    // window's own state. The 20 in its text is the limit of the number field, which was typed in
    // last.
    EXPECT_TRUE(hint->isVisibleTo(editor));
    EXPECT_NE(hint->text().indexOf(QStringLiteral("20")), -1) << hint->text().toStdString();
}

} // namespace
