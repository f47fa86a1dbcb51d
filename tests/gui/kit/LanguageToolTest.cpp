/*
 * Follows wordings from an XML file to the text a caller looks up: the parser yields a table with
 * a status, the compact store answers from such a table, and OvLanguageTool loads the file named
 * in the configuration. Loading a language also brings in its style sheet and Qt translation. The
 * tool tests write their files and configuration first and only then call InitLanguage,
 * InitLanguageAhead or GetInstance, since the tool is one shared instance. KitTest releases it
 * before and after each test and collects its error texts in messages.
 */
#include "KitFixture.h"

#include "OvWordingParser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using kittest::KitTest;

TEST(WordingParserTest, ReadsTheTableOfTheFirstWordingsElement)
{
    // The sample mixes in what must be skipped: an element before the table, a note among the
    // wordings and a second wordings element. Three wording entries remain, two of them with the
    // id "a", which leaves two ids.
    const OvWordingTable table = parseWordingFile(
        "<Anything language=\"Deutsch\"><other/>"
        "<wordings><wording id=\"a\" text=\"first\"/><note id=\"n\" text=\"x\"/>"
        "<wording id=\"b\"/><wording id=\"a\" text=\"second &amp; last\"/></wordings>"
        "<wordings><wording id=\"c\" text=\"ignored\"/></wordings></Anything>");
    EXPECT_EQ(table.status, OvWordingTable::Status::Ok);
    EXPECT_EQ(table.language, QStringLiteral("Deutsch"));
    EXPECT_EQ(table.wordings.size(), 2);
    EXPECT_EQ(table.wordings.value("a"), "second & last");  // the last entry of an id wins
    EXPECT_TRUE(table.wordings.contains("b"));               // no text attribute: empty text
    EXPECT_EQ(table.wordings.value("b"), "");

    // A missing language attribute is reported as no value, which is distinct from an attribute
    // with empty text.
    EXPECT_FALSE(parseWordingFile("<r><wordings/></r>").language.has_value());
    EXPECT_EQ(parseWordingFile("<root><wordings>").status, OvWordingTable::Status::ParseError);
    // A well-formed file without a table has its own status, apart from ParseError. The tool
    // treats the two differently: BrokenFilesLeaveAnEmptyTableAndTellTheUser expects a message for
    // the unreadable file only.
    EXPECT_EQ(parseWordingFile("<root language=\"X\"/>").status, OvWordingTable::Status::NoWordings);
    // Read to its end: a fault after the table makes the file unreadable; a wording
    // deeper than the table's own children is none.
    EXPECT_EQ(parseWordingFile("<r><wordings><wording id=\"a\"/></wordings><bad></r>").status,
              OvWordingTable::Status::ParseError);
    EXPECT_EQ(parseWordingFile("").status, OvWordingTable::Status::ParseError);
    EXPECT_EQ(parseWordingFile("<r><wordings><g><wording id=\"x\"/></g><wording id=\"y\"/></wordings></r>")
                  .wordings.keys(),
              QStringList({"y"}));
}

// The compact store answers as the table it was made from: texts of every script,
// empty texts, ids that are prefixes of others, unknown ids.
TEST(WordingStoreTest, AnswersAsTheTableItWasMadeFrom)
{
    // The second text holds characters of one to four UTF-8 bytes, and its emoji takes two UTF-16
    // units, so a length counted in the wrong unit would cut or shift a text.
    const QHash<QString, QString> table = {{"Main_Str", "Main"},
                                           {"Main_Title", QString::fromUtf8("Übersicht – 概要 😀")},
                                           {"Main", "bare"},
                                           {"Mains_Str", "other"},
                                           {"Empty_Str", ""},
                                           {"Zeta", "last"}};
    const OvWordingStore store(table);
    EXPECT_EQ(store.size(), table.size());
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        EXPECT_TRUE(store.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(store.text(it.key()), it.value()) << it.key().toStdString();
    }
    // The unknown ids probe the edges of a sorted search: "A" lies before the first id and "Zz"
    // after the last, "Ma" and "Main_" are only beginnings of ids, and "Main_Str2" runs on past
    // one.
    for (const char *unknown : {"", "Ma", "Main_", "Main_Str2", "Zz", "A"}) {
        EXPECT_FALSE(store.contains(QString::fromLatin1(unknown))) << unknown;
        // An unknown id and the known "Empty_Str" both compare equal to QString(), so only
        // contains() can tell them apart.
        EXPECT_EQ(store.text(QString::fromLatin1(unknown)), QString()) << unknown;
    }
    QStringList sorted = table.keys();
    sorted.sort();
    EXPECT_EQ(store.ids(), sorted);
    // The prefix is plain text and need not end at an underscore, so "Mains_Str" belongs here too.
    // It comes last because the underscore (0x5F) sorts before "s" (0x73).
    EXPECT_EQ(store.idsStartingWith(u"Main"), QStringList({"Main", "Main_Str", "Main_Title", "Mains_Str"}));
    EXPECT_EQ(store.idsStartingWith(u"Main_"), QStringList({"Main_Str", "Main_Title"}));
    // "Zeta" is the last id, so the run of matches ends at the end of the store and not at a
    // differing id.
    EXPECT_EQ(store.idsStartingWith(u"Zeta"), QStringList({"Zeta"}));
    EXPECT_TRUE(store.idsStartingWith(u"Zz").isEmpty());
    EXPECT_EQ(store.idsStartingWith(u""), sorted);
    EXPECT_EQ(OvWordingStore().text(u"Main"), QString());
    EXPECT_TRUE(OvWordingStore().ids().isEmpty());
}

class LanguageToolTest : public KitTest {};

TEST_F(LanguageToolTest, DefaultLanguageComesFromTheLanguageFolder)
{
    writeLanguage("English.xml", {"Hello_Str", "Hello", "Bye_Str", "Bye"}, "English");
    // No language is configured and InitLanguage was not called, so GetInstance itself has to load
    // English.xml as the default.
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetWording("Hello_Str"), "Hello");
    EXPECT_EQ(tool->GetWording("Unknown_Str"), "");
    EXPECT_EQ(tool->GetLanguageName(), "English");
    EXPECT_EQ(tool->GetCurrentLanguageFile(), path("Language/English.xml"));
    QStringList ids = tool->GetAllWordingID();
    ids.sort();
    EXPECT_EQ(ids, QStringList({"Bye_Str", "Hello_Str"}));
    EXPECT_TRUE(messages.isEmpty());
}

// A form takes the wordings whose ids begin with its name.
TEST_F(LanguageToolTest, WordingIdsByPrefixAreTheIdsThatBeginWithIt)
{
    writeLanguage("English.xml", {"MainForm_b_Str", "b", "HomeForm_a_Str", "a", "MainFormX_c", "c", "Main_d", "d",
                                  "MainForm_a_Tip", "e"});
    const OvLanguageTool *tool = OvLanguageTool::GetInstance();
    ASSERT_NE(tool, nullptr);
    // Ids come back sorted by character code, whatever their order in the file. "X" (0x58) sorts
    // before the underscore (0x5F), which puts "MainFormX_c" ahead of "MainForm_a_Tip", and "F"
    // sorts before the underscore, which puts "Main_d" last in the full list.
    const struct {
        QString prefix;
        QStringList ids;
    } cases[] = {
        {"MainForm", {"MainFormX_c", "MainForm_a_Tip", "MainForm_b_Str"}},
        {"MainForm_", {"MainForm_a_Tip", "MainForm_b_Str"}},
        {"HomeForm", {"HomeForm_a_Str"}},
        {"Main_d", {"Main_d"}},
        {"NoSuchForm", {}},
        {"ZZZ", {}},
        {"", {"HomeForm_a_Str", "MainFormX_c", "MainForm_a_Tip", "MainForm_b_Str", "Main_d"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tool->GetWordingIdsStartingWith(c.prefix), c.ids) << c.prefix.toStdString();
}

TEST_F(LanguageToolTest, ConfiguredNameResolvesAsPathThenInLanguageFolder)
{
    // This file lies outside the Language folder, so it can be found only if the configured name
    // is tried as a path.
    write("elsewhere/Full.xml", "<r><wordings><wording id=\"k\" text=\"full path\"/></wordings></r>");
    writeLanguage("French.xml", {"k", "bonjour"});

    setConfig("LanguageConfig", "DefaultLanguage", path("elsewhere/Full.xml"));
    EXPECT_EQ(OvLanguageTool::GetInstance()->GetWording("k"), "full path");

    setConfig("LanguageConfig", "DefaultLanguage", "French.xml");
    // The instance already exists with the first file's wordings, so InitLanguage is called to
    // take up the newly configured name.
    OvLanguageTool::InitLanguage();
    EXPECT_EQ(OvLanguageTool::GetInstance()->GetWording("k"), "bonjour");
    // French.xml was written without a language attribute, hence the substitute name.
    EXPECT_EQ(OvLanguageTool::GetInstance()->GetLanguageName(), "unknown");

    EXPECT_EQ(OvLanguageTool::translateLanguageFile("Missing.xml"), "");
    EXPECT_EQ(OvLanguageTool::translateLanguageFile(""), "");  // the folder itself is no file
}

TEST_F(LanguageToolTest, SameLanguageKeepsTheLoadedTable)
{
    writeLanguage("English.xml", {"k", "old"});
    OvLanguageTool *first = OvLanguageTool::GetInstance();
    // The file changes on disk while its name in the configuration stays the same. InitLanguage
    // then keeps both the instance and its table, so an edited file is not picked up this way.
    writeLanguage("English.xml", {"k", "new"});
    OvLanguageTool::InitLanguage();
    EXPECT_EQ(OvLanguageTool::GetInstance(), first);
    EXPECT_EQ(OvLanguageTool::GetInstance()->GetWording("k"), "old");
}

TEST_F(LanguageToolTest, BrokenFilesLeaveAnEmptyTableAndTellTheUser)
{
    struct Case {
        const char *configured;
        const char *content;  // nullptr: no file
        const char *message;  // start of the expected message; nullptr: none
    };
    const Case cases[] = {
        {"Gone.xml", nullptr, "Wording file Gone.xml do not exists"},
        {"Bad.xml", "<r><wordings>", "Parse error at line "},
        {"Bare.xml", "<r language=\"Bare\"/>", nullptr},
    };
    // Read at once, or beside the start and taken by the first look-up: the same outcome.
    for (const bool ahead : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.configured) + (ahead ? " (read ahead)" : ""));
            // The second pass configures the same names again. Releasing the instance makes every
            // case load its file anew, and clearing the list keeps earlier messages out of the
            // count.
            OvLanguageTool::ReleaseInstance();
            messages.clear();
            if (c.content)
                write(QStringLiteral("Language/") + c.configured, c.content);
            setConfig("LanguageConfig", "DefaultLanguage", c.configured);
            // The configuration must be written before either call, as it names the file to read.
            ahead ? OvLanguageTool::InitLanguageAhead() : OvLanguageTool::InitLanguage();
            OvLanguageTool *tool = OvLanguageTool::GetInstance();
            EXPECT_TRUE(tool->GetAllWordingID().isEmpty());
            EXPECT_EQ(tool->GetWording("anything"), "");
            // Messages are checked only after the look-ups: with reading ahead, it is the first
            // look-up that takes the result. Exactly one message also shows that the second
            // look-up does not report again.
            if (c.message) {
                // An assertion and not an expectation, because first() must not be called on an
                // empty list.
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(messages.first().startsWith(QLatin1String(c.message))) << messages.first().toStdString();
            } else {
                EXPECT_TRUE(messages.isEmpty());
            }
        }
    }
}

TEST_F(LanguageToolTest, WordingsReadAheadAreThereAtTheFirstLookUp)
{
    writeLanguage("English.xml", {"Hello_Str", "Hello", "Bye_Str", "Bye"}, "English");
    writeLanguage("French.xml", {"Hello_Str", "Bonjour"}, "French");
    OvLanguageTool::InitLanguageAhead();
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    EXPECT_EQ(tool->GetWording("Hello_Str"), "Hello");
    EXPECT_EQ(tool->GetLanguageName(), "English");
    // Compared without sorting: Bye_Str stands second in the file, yet the tool returns the ids in
    // sorted order.
    EXPECT_EQ(tool->GetAllWordingID(), QStringList({"Bye_Str", "Hello_Str"}));
    EXPECT_TRUE(messages.isEmpty());

    // A tool dropped or replaced while its file is still being read waits for the read.
    setConfig("LanguageConfig", "DefaultLanguage", "French.xml");
    OvLanguageTool::InitLanguageAhead();
    OvLanguageTool::ReleaseInstance();
    OvLanguageTool::InitLanguageAhead();
    setConfig("LanguageConfig", "DefaultLanguage", "English.xml");
    OvLanguageTool::InitLanguage();
    // "Hello" and not "Bonjour" shows that the French read begun earlier does not overwrite the
    // English table.
    EXPECT_EQ(OvLanguageTool::GetInstance()->GetWording("Hello_Str"), "Hello");
}

TEST_F(LanguageToolTest, LanguageStyleSheetFallsBackToEnglishWin)
{
    write("qss/German_Linux.qss", "QLabel{font-family:german;}");
    write("qss/English_Win.qss", "QLabel{font-family:fallback;}");
    // The sheet's name is the base name of the language file plus "_Linux.qss". Dutch has no such
    // sheet and an empty path has no base name, so both end at English_Win.qss.
    EXPECT_EQ(OvLanguageTool::styleSheetNameFor(path("Language/German.xml")), "German_Linux.qss");
    EXPECT_EQ(OvLanguageTool::styleSheetNameFor(path("Language/Dutch.xml")), "English_Win.qss");
    EXPECT_EQ(OvLanguageTool::styleSheetNameFor(QString()), "English_Win.qss");

    // The style sheet belongs to the QApplication and outlives the fixture, so it is cleared here
    // for a known start and again at the end for the tests that follow.
    qApp->setStyleSheet(QString());
    writeLanguage("Dutch.xml", {"k", "v"});
    setConfig("LanguageConfig", "DefaultLanguage", "Dutch.xml");
    OvLanguageTool::InitLanguage();
    EXPECT_EQ(qApp->styleSheet(), "QLabel{font-family:fallback;}");

    writeLanguage("German.xml", {"k", "v"});
    setConfig("LanguageConfig", "DefaultLanguage", "German.xml");
    OvLanguageTool::InitLanguage();  // appended after the earlier sheet
    // The order matters: between rules of equal weight the later one wins, so the German font
    // takes effect although the fallback is still in the text.
    EXPECT_EQ(qApp->styleSheet(), "QLabel{font-family:fallback;}QLabel{font-family:german;}");
    qApp->setStyleSheet(QString());
}

#ifdef PEM_KIT_QM_DIR
TEST_F(LanguageToolTest, QtTranslationFollowsTheLanguageWithQtQmAsFallback)
{
    const QString qmDir = QStringLiteral(PEM_KIT_QM_DIR);
    // QFile::copy creates no folders, and writeLanguage, which would make this one, runs only
    // afterwards.
    QDir().mkpath(path("Language"));
    ASSERT_TRUE(QFile::copy(qmDir + "/translation_fr.qm", path("Language/qt_French.qm")));
    writeLanguage("French.xml", {"k", "v"});
    writeLanguage("German.xml", {"k", "v"});

    setConfig("LanguageConfig", "DefaultLanguage", "French.xml");
    OvLanguageTool::InitLanguage();
    EXPECT_EQ(QCoreApplication::translate("OvKitTest", "Hello"), "Bonjour");

    setConfig("LanguageConfig", "DefaultLanguage", "German.xml");
    // "Hello" also proves that the French translator was removed; were it still installed, the
    // text would stay "Bonjour".
    OvLanguageTool::InitLanguage();  // no qt_German.qm and no qt.qm: untranslated
    EXPECT_EQ(QCoreApplication::translate("OvKitTest", "Hello"), "Hello");

    ASSERT_TRUE(QFile::copy(qmDir + "/translation_default.qm", path("Language/qt.qm")));
    // German is already the loaded language, and InitLanguage keeps a loaded language as it is.
    // Without the release, the newly copied qt.qm would not be looked for.
    OvLanguageTool::ReleaseInstance();
    OvLanguageTool::InitLanguage();
    EXPECT_EQ(QCoreApplication::translate("OvKitTest", "Hello"), "Hello from qt.qm");
}
#endif

} // namespace

// Two entries of one id silently hide the first text: the shipped file has none.
TEST(WordingParserTest, ShippedEnglishFileHasEachIdOnce)
{
    QFile file(QStringLiteral(PEM_SOURCE_DIR "/Develop/Resources/Language/English.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is searched as plain text because the parser keeps just the last entry of an id and
    // so cannot show duplicates.
    const QString text = QString::fromUtf8(file.readAll());
    QHash<QString, int> seen;
    // The pattern finds an entry only if id is its first attribute and is not empty.
    const QRegularExpression id(QStringLiteral("<wording\\s+id=\"([^\"]+)\""));
    for (auto it = id.globalMatch(text); it.hasNext();)
        ++seen[it.next().captured(1)];
    QStringList twice;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > 1)
            twice << it.key();
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QLatin1Char(' ')).toStdString();
    // Guards the check itself: if the pattern matched nothing, the list of duplicates would be
    // empty and the test would pass without having looked at an id.
    EXPECT_GT(seen.size(), 100);
}
