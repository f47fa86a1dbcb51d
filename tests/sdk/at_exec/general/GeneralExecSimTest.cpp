// General and identity executors against the simulated modem: the exact
// command lines it receives and what its answers turn into.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CrsmResult.h"
#include "ExecSimFixture.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/Standard_General_AtWrapper.h"

namespace {

using Commands = std::vector<std::string>;
using modemsim::Form;
using modemsim::ModemState;
using modemsim::Reply;
using modemsim::Request;

// Calls the executors through the opened port and checks both ends: the command line the simulator
// received and the result or text handed back to the caller. The fixture starts a simulator for
// each test and clears its transcript after opening the port, so commands() begins empty. Tests
// arrange the modem with withState, setHandler or setNoAnswer, make the call and then compare.
// Loops clear the transcript for each row, because the received lines otherwise add up. Calls with
// bad arguments must be refused before a line is sent.
class GeneralExec : public pemtest::exec::ExecSimTest {};

TEST_F(GeneralExec, CommandsWithoutAnswer)
{
    struct Row {
        std::function<int()> call;
        std::string line;
    };
    const std::vector<Row> rows = {
        {[] { return Echo(); }, "AT"},
        {[] { return ATE_Exec(0); }, "ATE0"},
        {[] { return ATE_Exec(1); }, "ATE1"},
        {[] { return ZRSDL_Exec(); }, "AT+ZRSDL"},
    };
    for (const auto& row : rows) {
        // With the transcript cleared, comparing against a list of one line also proves that the
        // executor sent nothing besides its command.
        sim->clearTranscript();
        EXPECT_EQ(row.call(), PEM_ERROR_SUCCESS) << row.line;
        EXPECT_EQ(commands(), Commands{row.line});
    }
    // Success alone would not show that the command took effect; the modem's own counter must have
    // gone up exactly once, for the single +ZRSDL row.
    int rsdl = 0;
    sim->withState([&](ModemState& s) { rsdl = s.network.rsdlCount; });
    EXPECT_EQ(rsdl, 1);
}

TEST_F(GeneralExec, IdentityQueries)
{
    struct Row {
        int (*call)(char*);
        std::string line;
        std::string text;
    };
    // The two spellings of a query, such as AT+CGMI and AT+GMI, must each send their own name
    // though the modem answers both with the same text.
    const std::vector<Row> rows = {
        {CGMI_Exec, "AT+CGMI", "PEM Mobile"},   {GMI_Exec, "AT+GMI", "PEM Mobile"},
        {CGMM_Exec, "AT+CGMM", "PM100"},        {GMM_Exec, "AT+GMM", "PM100"},
        {CGMR_Exec, "AT+CGMR", "PM100_V1.0.0B01"}, {GMR_Exec, "AT+GMR", "PM100_V1.0.0B01"},
        {CGSN_Exec, "AT+CGSN", "356938035643809"}, {GSN_Exec, "AT+GSN", "356938035643809"},
        {CIMI_Exec, "AT+CIMI", "460001234567890"},
    };
    for (const auto& row : rows) {
        sim->clearTranscript();
        char text[AT_IDENTITY_TEXT_SIZE + 1];
        // Filled with 'x' instead of zeros, so the terminator has to come from the executor; in a
        // zeroed buffer a missing one would go unnoticed.
        std::memset(text, 'x', sizeof(text));
        EXPECT_EQ(row.call(text), PEM_ERROR_SUCCESS) << row.line;
        EXPECT_EQ(commands(), Commands{row.line});
        EXPECT_STREQ(text, row.text.c_str()) << row.line;
    }
}

TEST_F(GeneralExec, AtiTakesTheAnswerText)
{
    sim->withState([](ModemState& s) { s.identity.ati = {"PM100 Rev A"}; });
    char text[AT_IDENTITY_TEXT_SIZE] = {};
    ASSERT_EQ(ATI_Exec(text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), Commands{"ATI"});
    EXPECT_STREQ(text, "PM100 Rev A");
}

TEST_F(GeneralExec, LongIdentityIsCutAndTerminated)
{
    // 300 characters are more than the buffer holds, so the executor has to cut: one byte less
    // than the size is text, and the last byte is the terminator. The eight extra bytes below
    // serve as a guard area.
    sim->withState([](ModemState& s) { s.identity.model = std::string(300, '7'); });
    char text[AT_IDENTITY_TEXT_SIZE + 8];
    std::memset(text, 'x', sizeof(text));
    ASSERT_EQ(CGMM_Exec(text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::string(text), std::string(AT_IDENTITY_TEXT_SIZE - 1, '7'));
    EXPECT_EQ(text[AT_IDENTITY_TEXT_SIZE], 'x'); // nothing written past the buffer
}

TEST_F(GeneralExec, FailuresLeaveTheOutputAlone)
{
    struct Row {
        std::string what;
        std::function<void()> arrange;
    };
    // The row without an answer comes last because shortSeconds stays in force for the rest of the
    // test; the next SetUp installs fresh timing.
    const std::vector<Row> rows = {
        {"ERROR", [&] { sim->setHandler("+CIMI", Form::Execute, [](ModemState&, const Request&) { return Reply::error(); }); }},
        {"+CME ERROR", [&] { sim->setHandler("+CIMI", Form::Execute, [](ModemState&, const Request&) { return Reply::cme("SIM busy"); }); }},
        {"no answer", [&] {
             shortSeconds();
             sim->setNoAnswer("+CIMI");
         }},
    };
    for (const auto& row : rows) {
        row.arrange();
        char text[AT_IDENTITY_TEXT_SIZE] = "unchanged";
        // A plain error, a +CME ERROR and a time-out all give the same result code, so a caller
        // cannot tell them apart by it. Only a null buffer has a code of its own.
        EXPECT_EQ(CIMI_Exec(text), PEM_ERROR_FALSE) << row.what;
        EXPECT_STREQ(text, "unchanged") << row.what;
    }
    EXPECT_EQ(CIMI_Exec(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

// The records of an exchange are not cleared whole (the response text is
// 100 KB): what the memory held before must never show in what it reads.
TEST_F(GeneralExec, AnExchangeReadsOnlyItsOwnAnswerWhateverItsMemoryHeld)
{
    // The ids by which an exchange picks its command; the line checks below confirm that 17 sends
    // AT+CGMR and 19 sends AT+CIMI.
    constexpr u16 kCgmr = 17, kCimi = 19;
    // Freed right before, a block of the records' size is what the next
    // exchange's records are most likely made of.
    const auto soil = [] {
        const std::size_t size = sizeof(AT_CMD_T) + sizeof(AT_RES_T);
        const auto block = std::make_unique_for_overwrite<char[]>(size);
        // Written through a volatile pointer, because the block is freed right afterwards and the
        // compiler could otherwise drop writes that nobody reads.
        volatile char* bytes = block.get();
        for (std::size_t i = 0; i < size; ++i) bytes[i] = 'x';
    };
    struct Row {
        std::string what;
        u16 id;
        std::string line;
        int result;
        std::string data;
    };
    sim->setHandler("+CIMI", Form::Execute, [](ModemState&, const Request&) { return Reply::error(); });
    for (const Row& row : {Row{"answer", kCgmr, "AT+CGMR", PEM_ERROR_SUCCESS, "PM100_V1.0.0B01"},
                           Row{"ERROR", kCimi, "AT+CIMI", PEM_ERROR_FALSE, ""}}) {
        soil();
        // Must directly follow soil(), as any allocation in between could take the soiled block.
        // Kind and data are checked before run() too, since an exchange has to read as empty from
        // its construction on.
        pem::at::exec::AtExchange x(row.id, AT_FORM_EXEC);
        EXPECT_EQ(x.kind(), AT_KIND_NONE) << row.what;
        // At most a few bytes of the text are shown: stray ones run to 100 KB.
        const auto shown = [&x](std::size_t expected) { return std::string(x.data().substr(0, expected + 8)); };
        EXPECT_EQ(shown(0), "") << row.what;
        sim->clearTranscript();
        EXPECT_EQ(x.run(), row.result) << row.what;
        EXPECT_EQ(commands(), Commands{row.line}) << row.what;
        // Up to eight characters beyond the expected text are compared: for the 15 of
        // "PM100_V1.0.0B01" up to 23 are taken, so a missing terminator shows as trailing 'x'.
        EXPECT_EQ(shown(row.data.size()), row.data) << row.what;
    }
}

using Result = pemtest::exec::CrsmResult<64>;

// Builds a request whose remaining fields stay zero, which gives the "0,0" in the expected lines.
// Copying one byte less than the field into a zeroed record keeps the data terminated. The request
// points into the caller's result, which must therefore outlive it.
_AT_CRSM_PARA_T request(s32 command, s32 file, s32 p3, const char* data, Result& result)
{
    _AT_CRSM_PARA_T r{};
    r.command = command;
    r.fileId = file;
    r.p3 = p3;
    std::strncpy(r.data, data, sizeof(r.data) - 1);
    r.pResult = &result.head();
    return r;
}

TEST_F(GeneralExec, RestrictedSimAccess)
{
    struct Row {
        s32 command, file, p3;
        std::string data;
        std::string line;
        s32 sw1, sw2;
        std::string response;
    };
    // The order matters: the second row writes "0141" to file 28486 and the third reads it back
    // from the same simulator. The third number of a row counts bytes, two hexadecimal digits
    // each, so 10 goes with a response of 20 characters and 2 with "0141".
    const std::vector<Row> rows = {
        // A read has an empty data field: the line ends in a comma.
        {176, 12258, 10, "", "AT+CRSM=176,12258,0,0,10,", 144, 0, "98680021436587092143"},
        {214, 28486, 2, "0141", "AT+CRSM=214,28486,0,0,2,0141", 144, 0, ""},
        {176, 28486, 2, "", "AT+CRSM=176,28486,0,0,2,", 144, 0, "0141"},
        {176, 28599, 4, "", "AT+CRSM=176,28599,0,0,4,", 148, 4, ""}, // no such file
    };
    for (const auto& row : rows) {
        sim->clearTranscript();
        Result result;
        EXPECT_EQ(CRSM_Set(request(row.command, row.file, row.p3, row.data.c_str(), result), result.room),
                  PEM_ERROR_SUCCESS)
            << row.line;
        EXPECT_EQ(commands(), Commands{row.line});
        EXPECT_EQ(result.head().sw1, row.sw1) << row.line;
        EXPECT_EQ(result.head().sw2, row.sw2) << row.line;
        EXPECT_STREQ(result.head().response, row.response.c_str()) << row.line;
    }

    // A response larger than the caller's room is not written.
    Result small;
    // The storage has room for 64 bytes, but the call is told 8, and that figure decides: 20
    // characters do not fit, the status is still delivered and the call succeeds.
    ASSERT_EQ(CRSM_Set(request(176, 12258, 10, "", small), 8), PEM_ERROR_SUCCESS);
    EXPECT_EQ(small.head().sw1, 144);
    EXPECT_STREQ(small.head().response, "");
}

TEST_F(GeneralExec, SimAccessRefusesBadDataBeforeThePort)
{
    // Quotes, line ends and control characters are refused, and so is anything that is not a
    // hexadecimal digit; the comma in "01,2" would otherwise add a field to the command.
    for (const char* data : {"01\"41", "01\r\nAT+CFUN=0", "01\x1A", "01\x1B", "0G", "01,2"}) {
        Result result;
        EXPECT_EQ(CRSM_Set(request(214, 28486, 2, data, result), result.room), PEM_ERROR_INVALID_PARAMETER)
            << data;
    }
    Result result;
    _AT_CRSM_PARA_T unterminated = request(214, 28486, 2, "", result);
    // 'A' is a valid hexadecimal digit, so only the missing terminator can be the reason for the
    // refusal.
    std::memset(unterminated.data, 'A', sizeof(unterminated.data));
    EXPECT_EQ(CRSM_Set(unterminated, result.room), PEM_ERROR_INVALID_PARAMETER);
    _AT_CRSM_PARA_T noResult = request(176, 12258, 10, "", result);
    noResult.pResult = nullptr;
    EXPECT_EQ(CRSM_Set(noResult, result.room), PEM_ERROR_INVALID_PARAMETER);
    // The transcript has not been cleared since SetUp, so this one check covers all the refusals
    // above.
    EXPECT_TRUE(commands().empty());
}

} // namespace
