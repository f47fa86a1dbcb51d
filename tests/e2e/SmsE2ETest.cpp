// A message from a contact reaches the real program: the shipped pemdash under its own
// X server, the simulated modem delivering a SMS-DELIVER built by an independent coder
// (python3-gammu), and the main window's unread count showing it.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {

std::string coder(const std::vector<std::string> &args) { return pemtest::smsCoder(args); }
bool addContact(const std::string &dir, const std::string &name, const std::string &number)
{
    return pemtest::addPcContact(dir, name, number);
}
bool logsContain(const std::string &dir, const std::string &text) { return pemtest::programLogsContain(dir, text); }

pemtest::SessionOptions shippedQuenta()
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    return options;
}

// Another program's connection holding the program's database in an open "begin
// exclusive"; nullptr when it could not.
sqlite3 *holdTheDatabase(const pemtest::PemdashSession &session)
{
    sqlite3 *holder = nullptr;
    // The program may be writing at that moment: the hold waits for it, as a shell's would.
    if (sqlite3_open_v2((session.ProgramDir() + "/OvDb").c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(holder, 5000) == SQLITE_OK &&
        sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK)
        return holder;
    sqlite3_close(holder);
    return nullptr;
}

// The shipped program started, its "Ask by SMS" page open and ready to send.
void openAskBySms(pemtest::PemdashSession &session)
{
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor([&] { return pemtest::enabled(session, "pushButtonQuentaUssd"); }, 60s));
    ASSERT_TRUE(session.Click("pushButtonQuentaUssd"));
    ASSERT_TRUE(session.WaitFor([&] { return pemtest::enabled(session, "pushButtonCheckUsageSend"); }, 60s));
}

// The stored message rows that match the condition; -1 when the store cannot be read.
int storedRows(const pemtest::PemdashSession &session, const std::string &where)
{
    sqlite3 *reader = nullptr;
    int count = -1;
    if (sqlite3_open_v2((session.ProgramDir() + "/OvDb").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            reader, ("select count(*) from Sms where " + where).c_str(),
            [](void *to, int, char **values, char **) {
                *static_cast<int *>(to) = std::stoi(values[0]);
                return 0;
            },
            &count, nullptr);
    sqlite3_close(reader);
    return count;
}

// The stored rows of the "Ask by SMS" page's message sent ("3GUSE").
int storedAskBySms(const pemtest::PemdashSession &session)
{
    return storedRows(session, "Content='3GUSE' and SentStatus='1'");
}

} // namespace

// Every edition's main window shows the count of unread messages and the new-message
// sign when a message arrives.
TEST(SmsE2E, AMessageFromAContactShowsInTheMainWindowsUnreadCountInEveryEdition)
{
    const std::string pdu = pemtest::smsDeliverPdu("+4915112345678", "See you at eight");
    if (pdu.empty())
        GTEST_SKIP() << "python3-gammu is not installed";

    for (const char *program : {"pemdash", "pemdash-r19k", "pemdash-base"}) {
        SCOPED_TRACE(program);
        pemtest::SessionOptions options;
        options.program = program;
        pemtest::PemdashSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
        EXPECT_FALSE(session.Visible("pushButtonUnreadSmsCount"));
        ASSERT_TRUE(session.WaitFor([&] { return addContact(session.ProgramDir(), "Alice Example", "+4915112345678"); }, 30s));
        // the SIM's messages are in the store before the message comes (the service's trace)
        ASSERT_TRUE(session.WaitFor(
            [&] { return logsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); },
            60s));

        EXPECT_EQ(session.Sim("sms " + pdu), "ok");
        EXPECT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonUnreadSmsCount"); }, 30s))
            << session.Command("windows");
        EXPECT_EQ(session.Text("pushButtonUnreadSmsCount"), "1");
        EXPECT_TRUE(session.Visible("pushButtonNewSmsSign"));
        EXPECT_FALSE(session.Screenshot(std::string("unread-count-") + program).empty());
        EXPECT_EQ(session.Quit(), 0);
    }
}

namespace {

// The program folder's database with one unread message stored on the computer.
bool storeUnreadMessage(const std::string &programDir)
{
    sqlite3 *db = nullptr;
    bool stored = false;
    if (sqlite3_open_v2((programDir + "/OvDb").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        stored = sqlite3_exec(db,
                              "insert into Sms (ID, SmsNumber, SmsTime, Content, ExtendBoxType, Location) "
                              "values (1, '+4915112345678', '2026-12-16 09:30:00', 'Stored before the start', '2', '1')",
                              nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return stored;
}

std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The window shows before the services read their stores; what they read then reaches
// it: a message left unread at the last run is counted on the window from the start,
// with no modem plugged. (The shipped window counts every unread message; the other
// editions' count those that came since the start.)
TEST(SmsE2E, AMessageLeftUnreadShowsInTheUnreadCountAtTheStart)
{
    std::string database;
    {
        pemtest::SessionOptions first;
        first.program = "pemdash";
        pemtest::PemdashSession session(first);
        ASSERT_TRUE(session.Start()) << session.Error();
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
        ASSERT_TRUE(session.WaitFor(
            [&] { return logsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); },
            60s));
        EXPECT_FALSE(session.Visible("pushButtonUnreadSmsCount"));
        ASSERT_EQ(session.Quit(), 0);
        ASSERT_TRUE(storeUnreadMessage(session.ProgramDir()));
        database = fileBytes(session.ProgramDir() + "/OvDb");
    }
    // No modem this time: the count comes from the store alone.
    pemtest::SessionOptions again;
    again.program = "pemdash";
    again.databaseBytes = database;
    again.simBeforeProgram = {"unplug"};
    pemtest::PemdashSession session(again);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonUnreadSmsCount"); }, 30s))
        << session.Command("windows");
    EXPECT_EQ(session.Text("pushButtonUnreadSmsCount"), "1");
    EXPECT_EQ(session.Quit(), 0);
}

namespace {

// The PDU's fields as the coder reads them: number, text, reference, part, parts.
struct Submitted {
    std::string number, text;
    int reference = 0, part = 0, parts = 0;
};

std::vector<Submitted> decodeSent(const std::string &simAnswer)
{
    std::vector<std::string> args = {"decode"};
    std::istringstream lines(simAnswer);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("sent ", 0) == 0)
            args.push_back(line.substr(5));
    std::vector<Submitted> out;
    if (args.size() == 1)
        return out;
    std::istringstream decoded(coder(args));
    for (std::string line; std::getline(decoded, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() < 5)
            continue;
        std::string text;
        for (std::size_t i = 0; i + 1 < f[1].size(); i += 2)
            text += char(std::stoi(f[1].substr(i, 2), nullptr, 16));
        out.push_back({f[0], text, std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])});
    }
    return out;
}

// The DELIVER PDU of a flash (class 0) message.
std::string flashPdu(const std::string &number, const std::string &text)
{
    return pemtest::smsDeliverPdu(number, text, "0");
}


} // namespace

// Writing to a contact from the SMS page: counts first, a long text to Ann in three
// parts with one reference, the sending notice and summary, the delivery report; then
// a new message raising the counts and a flash message shown and left with Back.
TEST(SmsE2E, ALongMessageToAContactGoesOutInPartsAndFlashMessagesComeBackToThePageLeft)
{
    const std::string annNumber = "+4915112345678";
    if (pemtest::smsDeliverPdu(annNumber, "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";

    pemtest::SessionOptions options;
    options.program = "pemdash-base";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor([&] { return addContact(session.ProgramDir(), "Ann", annNumber); }, 30s));
    ASSERT_TRUE(session.WaitFor(
        [&] { return logsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));

    // the SMS button shows the counts first
    ASSERT_TRUE(session.Click("pushButtonShortMessage"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("labelCapacityPC"); }, 10s));
    const std::string inboxBefore = session.Text("labelInboxPC") + session.Text("labelInboxSIM");
    EXPECT_FALSE(session.Screenshot("counts").empty());

    // a 400-character text to Ann: three parts
    ASSERT_TRUE(session.Click("pushButtonNewMessage"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("textEditSmsContent"); }, 10s));
    std::string text;
    while (text.size() < 400)
        text += "The quick brown fox jumps over the lazy dog. ";
    text.resize(399);
    text += "!";
    ASSERT_TRUE(session.Set("lineEditInputNumber", "text", annNumber));
    ASSERT_TRUE(session.Set("textEditSmsContent", "plainText", text));
    EXPECT_TRUE(session.WaitFor([&] { return contains(session.Text("labelCount"), "/3"); }, 5s)) << session.Text("labelCount");
    EXPECT_FALSE(session.Screenshot("compose").empty());
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("pushButtonNewSend", "enabled") == "true"; }, 10s));
    // each part takes the modem a moment, so the sending notice can be seen
    EXPECT_EQ(session.Sim("delay +CMGS 400"), "ok");
    ASSERT_TRUE(session.Click("pushButtonNewSend"));
    std::string notices;
    ASSERT_TRUE(session.WaitFor([&] {
        notices += session.Command("texts labelMessage") + "\n";
        return contains(notices, "Parts: 3, sent: 3, failed: 0");
    }, 60s)) << notices;
    EXPECT_TRUE(contains(notices, "Sending to Ann")) << notices;
    EXPECT_TRUE(session.WaitFor([&] {
        notices += session.Command("texts labelMessage") + "\n";
        return contains(notices, "was delivered");
    }, 60s)) << notices;
    EXPECT_FALSE(session.Screenshot("sent").empty());
    EXPECT_EQ(session.Sim("clear"), "ok");

    const std::vector<Submitted> sent = decodeSent(session.Sim("sent"));
    ASSERT_EQ(sent.size(), 3u);
    std::string joined;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].number, annNumber);
        EXPECT_EQ(sent[i].parts, 3);
        EXPECT_EQ(sent[i].part, i + 1);
        EXPECT_EQ(sent[i].reference, sent[0].reference) << "one concatenation reference";
        joined += sent[i].text;
    }
    EXPECT_EQ(joined, text);

    // The delivery reports come as notes; the user closes those their timers have not.
    for (int reports = 0; reports < 3 && session.CloseNote(reports == 0 ? 20s : 5s);)
        ++reports;

    // an arriving message: the notice, and the counts rise
    ASSERT_TRUE(session.Click("pushButtonShortMessage"));
    EXPECT_EQ(session.Sim("sms " + pemtest::smsDeliverPdu(annNumber, "Got it, thanks")), "ok");
    notices.clear();
    EXPECT_TRUE(session.WaitFor([&] {
        notices += session.Command("texts labelMessage") + "\n";
        return contains(notices, "You have a new message.");
    }, 30s)) << notices;
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelInboxPC") + session.Text("labelInboxSIM") != inboxBefore; }, 30s));
    EXPECT_TRUE(session.CloseNote()) << "the new message's note";

    // a flash message from the connect page: the read dialog, and Back returns there
    ASSERT_TRUE(session.Click("pushButtonInternet"));
    const std::string titleBefore = session.Text("labelMainTitle");
    EXPECT_EQ(session.Sim("sms " + flashPdu(annNumber, "Flash: call me")), "ok");
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("textBrowserContent"); }, 30s));
    EXPECT_EQ(session.Text("textBrowserContent"), "Flash: call me");
    EXPECT_TRUE(contains(session.Text("labelContentTime"), annNumber)) << session.Text("labelContentTime");
    EXPECT_FALSE(session.Screenshot("flash").empty());
    EXPECT_TRUE(session.CloseNote()) << "the new message's note";
    ASSERT_TRUE(session.Click("pushButtonCancel"));
    EXPECT_TRUE(session.WaitFor([&] { return !session.Visible("textBrowserContent"); }, 10s));
    EXPECT_EQ(session.Text("labelMainTitle"), titleBefore);
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: with another program holding the database (a shell's "begin exclusive"),
// a message that came was stored on the GUI thread, which waited on the file, and no
// one was told why it did not show. The window answers throughout, the user is told
// once that new messages wait on the modem, and the message shows once the other
// program lets go.
TEST(SmsE2E, ADatabaseHeldByAnotherProgramLeavesTheWindowAnsweringAndTheMessageComesAfter)
{
    const std::string first = pemtest::smsDeliverPdu("+4915112345678", "Held one");
    const std::string second = pemtest::smsDeliverPdu("+4915187654321", "Held two");
    if (first.empty() || second.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor(
        [&] { return logsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));

    sqlite3 *holder = holdTheDatabase(session);
    ASSERT_TRUE(holder);
    EXPECT_EQ(session.Sim("sms " + first), "ok");
    // The store gives up after its wait (5 s) and tells; the hook is answered meanwhile.
    std::chrono::milliseconds slowest{0};
    std::string notices;
    const bool told = session.WaitFor([&] {
        const auto asked = std::chrono::steady_clock::now();
        const std::string shown = session.Command("texts labelMessage");
        notices += shown + "\n";
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - asked));
        if (contains(shown, "New messages cannot be saved now: another program is using the message database"))
            return true;
        // The same hold may keep the SIM card's contacts (or a change of the messages)
        // from being stored too: such a note is closed as a user would, and the new
        // messages' own comes after it.
        if (contains(shown, "contacts cannot be stored") || contains(shown, "Your change to the messages"))
            session.CloseNote();
        return false;
    }, 20s);
    EXPECT_TRUE(told) << notices;
    RecordProperty("slowest_hook_answer_ms", int(slowest.count()));
    EXPECT_LT(slowest, 1000ms) << "the window waited on the database";
    EXPECT_FALSE(session.Visible("pushButtonUnreadSmsCount"));
    EXPECT_FALSE(session.Screenshot("database-held").empty());
    EXPECT_TRUE(session.CloseNote());
    // Another message while it is still held: not told again. Other notes of the hold
    // that wait their turn are closed as they come.
    EXPECT_EQ(session.Sim("sms " + second), "ok");
    const bool toldAgain = session.WaitFor([&] {
        if (!session.Visible("MessageboxForm"))
            return false;
        if (contains(session.Command("texts labelMessage"), "New messages cannot be saved now"))
            return true;
        session.CloseNote();
        return false;
    }, 7s);
    EXPECT_FALSE(toldAgain) << "told once";

    EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("pushButtonUnreadSmsCount") == "2"; }, 30s))
        << session.Text("pushButtonUnreadSmsCount");
    EXPECT_FALSE(session.Screenshot("database-free").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a message sent while another program held the database was refused, as
// its row could not be written. The shipped program's "Ask by SMS" sends at once, the
// conversation it opens shows the message sent, the window answers throughout, and
// the message's row is stored once the other program lets go.
TEST(SmsE2E, AMessageSentWhileAnotherProgramHoldsTheDatabaseShowsAtOnceAndIsStoredAfter)
{
    if (pemtest::smsDeliverPdu("121", "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::PemdashSession session(shippedQuenta());
    ASSERT_NO_FATAL_FAILURE(openAskBySms(session));
    const auto storedSends = [&] { return storedAskBySms(session); };

    sqlite3 *holder = holdTheDatabase(session);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(session.Click("pushButtonCheckUsageSend"));
    const std::string chat = "tableViewChatSession";
    std::chrono::milliseconds slowest{0};
    const bool shown = session.WaitFor([&] {
        const auto asked = std::chrono::steady_clock::now();
        const bool sentShown = session.Visible(chat) && session.Rows(chat) == 1 && session.Key(chat, 0, "5") == "3GUSE" &&
                               session.Key(chat, 0, "10") == "1";
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - asked));
        return sentShown;
    }, 60s);
    EXPECT_TRUE(shown) << "the open conversation shows the message sent";
    EXPECT_EQ(pemtest::sentSmsTexts(session.Sim("sent")).size(), 1u) << "the modem sent it";
    RecordProperty("slowest_hook_answer_ms", int(slowest.count()));
    EXPECT_LT(slowest, 1000ms) << "the window waited on the database";
    EXPECT_FALSE(session.Screenshot("sent-while-held").empty());
    EXPECT_EQ(storedSends(), 0) << "nothing written while the database is held";

    EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    EXPECT_TRUE(session.WaitFor([&] { return storedSends() == 1; }, 30s)) << "stored once the database is free";
    session.CloseNote(20s); // the delivery report's, unless its own timer closed it
    EXPECT_EQ(storedSends(), 1) << "once";
    EXPECT_FALSE(session.Screenshot("sent-stored").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a message sent while another program held the database until after the
// quit was sent by the modem, and its row was lost. The shipped program keeps it for
// the next start, which shows it and stores it, once, when the other program lets go;
// a start after that stores nothing again.
TEST(SmsE2E, AMessageSentWhileAnotherProgramHoldsTheDatabaseToTheQuitIsStoredOnceByTheNextStart)
{
    if (pemtest::smsDeliverPdu("121", "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::PemdashSession session(shippedQuenta());
    ASSERT_NO_FATAL_FAILURE(openAskBySms(session));
    sqlite3 *holder = holdTheDatabase(session);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(session.Click("pushButtonCheckUsageSend"));
    const std::string chat = "tableViewChatSession";
    EXPECT_TRUE(session.WaitFor([&] { return session.Rows(chat) == 1 && session.Key(chat, 0, "10") == "1"; }, 60s))
        << "shown sent";
    // Quit while the database is still held, and start again before it is free.
    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_EQ(storedAskBySms(session), 0) << "held to the quit";
    EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    EXPECT_TRUE(session.WaitFor([&] { return storedAskBySms(session) == 1; }, 30s)) << "stored by the next start";
    EXPECT_TRUE(session.WaitFor([&] { return !std::filesystem::exists(session.ProgramDir() + "/SmsUnstored.json"); }, 10s));
    EXPECT_FALSE(session.Screenshot("stored-by-the-next-start").empty());
    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(storedAskBySms(session), 1) << "once";
    EXPECT_EQ(pemtest::sentSmsTexts(session.Sim("sent")).size(), 1u) << "sent once";
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: the rows a held database refused went to their file only at the quit: a
// program killed during the hold (a crash, a power loss) lost the message the modem
// had sent. Killed with SIGKILL while the hold lasts, then started after it, the
// shipped program stores the message once, as sent.
TEST(SmsE2E, AMessageSentWhileAnotherProgramHoldsTheDatabaseSurvivesAKillDuringTheHold)
{
    if (pemtest::smsDeliverPdu("121", "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::PemdashSession session(shippedQuenta());
    ASSERT_NO_FATAL_FAILURE(openAskBySms(session));
    sqlite3 *holder = holdTheDatabase(session);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(session.Click("pushButtonCheckUsageSend"));
    const std::string chat = "tableViewChatSession";
    ASSERT_TRUE(session.WaitFor([&] { return session.Rows(chat) == 1 && session.Key(chat, 0, "10") == "1"; }, 60s))
        << "shown sent";
    const std::string kept = session.ProgramDir() + "/SmsUnstored.json";
    const auto keptText = [&] {
        std::ifstream in(kept);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_TRUE(session.WaitFor([&] { return contains(keptText(), "3GUSE"); }, 10s)) << "kept while the hold lasts";
    std::this_thread::sleep_for(1s); // the file follows the row's last change (sent) within its grace
    const pid_t program = session.ProgramPid();
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, SIGKILL), 0);
    EXPECT_NE(session.WaitForExit(10s), 0) << "killed, not quit";
    EXPECT_EQ(storedRows(session, "Content='3GUSE'"), 0) << "held to the kill";
    EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);

    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_TRUE(session.WaitFor([&] { return storedAskBySms(session) == 1; }, 30s)) << "stored by the next start, as sent";
    EXPECT_TRUE(session.WaitFor([&] { return !std::filesystem::exists(kept); }, 10s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(storedRows(session, "Content='3GUSE'"), 1) << "once";
    EXPECT_EQ(pemtest::sentSmsTexts(session.Sim("sent")).size(), 1u) << "sent once";
    EXPECT_FALSE(session.Screenshot("stored-after-the-kill").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// The rows a run kept for the next start (its file beside the database): the next
// start of the program stores them once and its Sent box shows the message once, also
// after another start.
TEST(SmsE2E, AMessageKeptByTheLastRunIsInTheSentBoxOnce)
{
    const std::string text = "kept from the last run";
    pemtest::SessionOptions options;
    options.programFiles = {{"SmsUnstored.json",
                             R"({"format": "pemdash-sms-unstored", "version": 1, "rows": [{"op": "insert", "fields": )"
                             R"(["", "+4915112345678", "", ")" + text + R"(", "3", "1", "0", "1", "1", "1", "", "0", "0", "0", "0"], )"
                             R"("time": "2026-12-18T01:00:00.250"}]})"}};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    const auto stored = [&] { return storedRows(session, "Content='" + text + "' and Location='1'"); };
    EXPECT_TRUE(session.WaitFor([&] { return stored() == 1; }, 30s)) << "stored by the start";
    EXPECT_TRUE(session.WaitFor([&] { return !std::filesystem::exists(session.ProgramDir() + "/SmsUnstored.json"); }, 10s));
    const auto sentBoxShowsItOnce = [&] {
        if (!session.Click("pushButtonShortMessage") || !session.WaitFor([&] { return session.Visible("treeViewSmsBox"); }, 10s) ||
            !session.ClickItem("treeViewSmsBox", "0/1"))
            return false;
        return session.WaitFor([&] {
            int shown = 0;
            for (int row = 0; row < session.Rows("tableViewSms"); ++row)
                for (int column = 0; column < 6; ++column)
                    shown += session.Cell("tableViewSms", row, column) == text;
            return shown == 1;
        }, 10s);
    };
    EXPECT_TRUE(sentBoxShowsItOnce());
    EXPECT_FALSE(session.Screenshot("sent-box").empty());
    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_TRUE(sentBoxShowsItOnce()) << "after another start";
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: opening a box of 100,000 messages read it on the GUI thread, and the
// window stood still for about a second. The box is read on a thread of the service:
// the window answers meanwhile, then shows every row.
TEST(SmsE2E, ABoxOfAHundredThousandMessagesOpensWithTheWindowAnswering)
{
    const std::string first = pemtest::smsDeliverPdu("+4915112345678", "The model");
    const std::string second = pemtest::smsDeliverPdu("+4915187654321", "The count");
    if (first.empty() || second.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::SessionOptions options;
    options.program = "pemdash-base";
    options.configItems = {{"PublicConfig", "StoragePosForNewSms", "1"}};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor(
        [&] { return logsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));
    EXPECT_EQ(session.Sim("sms " + first), "ok");
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("pushButtonUnreadSmsCount") == "1"; }, 30s));

    // Another program copies the message 99,999 times into the PC inbox, read; the next
    // message has the counts taken again.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((session.ProgramDir() + "/OvDb").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::string columns, values;
    sqlite3_stmt *info = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "pragma table_info(Sms)", -1, &info, nullptr), SQLITE_OK);
    while (sqlite3_step(info) == SQLITE_ROW) {
        const std::string column = reinterpret_cast<const char *>(sqlite3_column_text(info, 1));
        columns += (columns.empty() ? "" : ",") + column;
        values += (values.empty() ? "" : ",") +
                  (column == "ID"              ? std::string("(select max(ID) from Sms) + i")
                   : column == "Content"       ? std::string("'copy ' || i")
                   : column == "ExtendBoxType" ? std::string("'1'")
                                               : column);
    }
    sqlite3_finalize(info);
    const std::string fill = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 99999) insert into Sms (" +
                             columns + ") select " + values + " from n, (select * from Sms where Content = 'The model')";
    ASSERT_EQ(sqlite3_exec(other, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
    EXPECT_EQ(session.Sim("sms " + second), "ok");
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("pushButtonUnreadSmsCount") == "2"; }, 30s));
    // The new-message notes, closed as the user would.
    for (int notes = 0; notes < 3 && session.CloseNote(notes == 0 ? 10s : 3s);)
        ++notes;

    ASSERT_TRUE(session.Click("pushButtonShortMessage"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("treeViewSmsBox"); }, 10s));
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/1")); // the outbox: a few rows
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableViewSms"); }, 10s));
    // The inbox: the hook is answered while its rows are read.
    std::chrono::milliseconds slowest{0};
    int rows = 0;
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    const bool shown = session.WaitFor([&] {
        const auto asked = std::chrono::steady_clock::now();
        rows = session.Rows("tableViewSms");
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - asked));
        return rows == 100001;
    }, 60s);
    EXPECT_TRUE(shown) << rows;
    RecordProperty("slowest_hook_answer_ms", int(slowest.count()));
    EXPECT_LT(slowest, 1000ms) << "the window stood still while the box was read";
    EXPECT_FALSE(session.Screenshot("inbox-100k").empty());
    EXPECT_EQ(session.Quit(), 0);
}
