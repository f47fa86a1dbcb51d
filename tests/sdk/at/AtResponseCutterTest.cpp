// Cutting received text into final results, unsolicited results and prompts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "AtTestSupport.h"
#include "at/AtHcmgrRewrite.h"
#include "at/AtResponseCutter.h"
#include "pem/PemErrors.h"

using pemtest::at::cut;
using pemtest::at::Piece;
using namespace pemtest::at::cmd;
using namespace std::string_literals;

namespace {

Piece F(int kind, int id, std::string text = "") { return {'F', kind, id, std::move(text)}; }
Piece P(int id) { return {'P', AT_KIND_PROMPT, id, ""}; }
Piece U(int row, int id, std::string text = "") { return {'U', AT_KIND_UNSOLICITED, id, std::move(text), row}; }

struct CutCase {
    const char* name;
    std::string stream;
    u16 waiting;
    u8 form;
    std::vector<Piece> expected;
    std::string pending;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class AtCutterTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(AtCutterTable, CutsTheStream)
{
    const CutCase& c = GetParam();
    std::string pending;
    EXPECT_EQ(cut({c.stream}, c.waiting, c.form, &pending), c.expected);
    EXPECT_EQ(pending, c.pending);
}

const CutCase kCutCases[] = {
    // Every kind of end flag.
    {"OkWithoutBody", "\r\nOK\r\n", kCsq, AT_FORM_EXEC, {F(1, kCsq)}, ""},
    {"OkNobodyWaits", "\r\nOK\r\n", 0, 0, {}, ""},
    {"Error", "\r\nERROR\r\n", kCsq, AT_FORM_EXEC, {F(2, kCsq)}, ""},
    {"CmsError", "\r\n+CMS ERROR: 500\r\n", kCmgs, AT_FORM_SET, {F(3, 3, "500")}, ""},
    {"CmeErrorText", "\r\n+CME ERROR: SIM PIN required\r\n", kCpin, AT_FORM_READ,
     {F(4, 4, "SIM PIN required")}, ""},
    {"Prompt", "\r\n> ", kCmgs, AT_FORM_SET, {P(kCmgs)}, ""},
    {"NotSupport", "\r\nnot support\r\n", kCsq, AT_FORM_EXEC, {F(13, kCsq)}, ""},
    {"Unsolicited", "\r\n+CMTI: \"SM\",3\r\n", 0, 0, {U(18, 24, "\"SM\",3")}, ""},
    {"UnsolicitedWithoutParameters", "\r\n+ZEND\r\n", 0, 0, {U(13, 4107)}, ""},
    {"RingWithClip", "\r\nRING\r\n\r\n+CLIP: \"+4917012345\",145,,,,0\r\n", 0, 0,
     {U(34, 74, "\"+4917012345\",145,,,,0")}, ""},
    {"VoiceNoCarrier", "\r\nVOICE NO CARRIER\r\n", 0, 0, {U(26, 75)}, ""},
    {"CdmaConnect", "\r\n^CONN:1,0\r\n", 0, 0, {U(44, 8193, "1,0")}, ""},

    // Answers gathered from their body.
    {"OneLine", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC, {F(1, kCsq, "20,99")}, ""},
    {"EchoIsDropped", "AT+CSQ\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC, {F(1, kCsq, "20,99")}, ""},
    {"NoBlankLineBeforeOk", "\r\n+CSQ: 20,99\r\nOK\r\n", kCsq, AT_FORM_EXEC, {F(1, kCsq, "20,99")}, ""},
    {"BareAnswer", "\r\n351234567890123\r\n\r\nOK\r\n", kCgsn, AT_FORM_EXEC, {F(1, kCgsn, "351234567890123")}, ""},
    {"LinesOfOneNameJoin", "\r\n+CPMS: \"SM\",3,30\r\n+CPMS: \"ME\",0,100\r\n\r\nOK\r\n", kCpms, AT_FORM_READ,
     {F(1, kCpms, "\"SM\",3,30;\"ME\",0,100")}, ""},
    {"PduLineIsQuoted", "\r\n+CMGR: 1,,23\r\n0791947106004034040D\r\n\r\nOK\r\n", kCmgr, AT_FORM_SET,
     {F(1, kCmgr, "1,,23,\"0791947106004034040D\"")}, ""},
    {"StrayLineBeforeAnswerDropped", "\r\nstray\r\n+CSQ: 9,99\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC,
     {F(1, kCsq, "9,99")}, ""},
    {"OtherNameStopsGathering", "\r\n+CSQ: 9,99\r\n+ZRSSI: 3\r\n+CSQ: 1,1\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC,
     {F(1, kCsq, "9,99")}, ""},
    {"ForeignAnswerKeepsRawBody", "\r\n+CGMR: V1.0\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC,
     {F(1, kCsq, "\r\n+CGMR: V1.0\r\n")}, ""},
    {"OkWithBodyNobodyWaits", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n", 0, 0, {}, ""},

    // Quotes hide end flags and line ends.
    {"FlagInsideQuotes", "\r\n+COPS: 0,0,\"\r\nOK\r\n\",2\r\n\r\nOK\r\n", kCops, AT_FORM_READ,
     {F(1, kCops, "0,0,\"\r\nOK\r\n\",2")}, ""},
    {"QuotedSeparatorNamesNoAnswer", "\r\n\"x: y\",1\r\n\r\nOK\r\n", kCgsn, AT_FORM_EXEC,
     {F(1, kCgsn, "\"x: y\",1")}, ""},
    {"UrcParameterWithQuotedLineEnd", "\r\n+CUSD: 0,\"a\r\nb\",15\r\n", 0, 0, {U(22, 97, "0,\"a\r\nb\",15")}, ""},

    // Several results in one buffer, in order.
    {"FinalThenUrc", "\r\nOK\r\n\r\n+CMTI: \"ME\",7\r\n", kCsq, AT_FORM_EXEC, {F(1, kCsq), U(18, 24, "\"ME\",7")}, ""},
    {"UrcInsideAnswer", "\r\n+CSQ: 20,99\r\n\r\n+CREG: 1\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC,
     {U(23, 64, "1"), F(1, kCsq, "20,99")}, ""},
    {"OnlyTheFirstFinalIsAnswered", "\r\nOK\r\n\r\nERROR\r\n", kCsq, AT_FORM_EXEC, {F(1, kCsq)}, ""},
    {"ErrorLeavesInformationLine", "\r\n+CPIN: READY\r\n\r\nERROR\r\n", kCpin, AT_FORM_READ, {F(2, kCpin)},
     "\r\n+CPIN: READY\r\n"},

    // The read form of +CREG takes its "+CREG: " line as the text of its final
    // result, and only that final result ends it.
    {"CregReadTakesItsLine", "\r\n+CREG: 0,1\r\n\r\nOK\r\n", kCreg, AT_FORM_READ, {F(1, kCreg, "0,1")}, ""},
    {"CregReadWaitsForItsOk", "\r\n+CREG: 0,1\r\n", kCreg, AT_FORM_READ, {}, ""},
    {"CregReadError", "\r\nERROR\r\n", kCreg, AT_FORM_READ, {F(2, kCreg)}, ""},
    {"CregReadLetsOtherNoticesPass", "\r\n+CMTI: \"SM\",3\r\n\r\n+CREG: 0,5\r\n\r\nOK\r\n", kCreg,
     AT_FORM_READ, {U(18, 24, "\"SM\",3"), F(1, kCreg, "0,5")}, ""},
    // A USSD request answered inside its response (Icera modems) keeps the
    // "+CUSD: " line as its text, so it is handed on once, by the request;
    // after the OK it is a notice.
    {"UssdAnswerInsideItsResponse", "\r\n+CUSD: 0,\"Hi\",15\r\n\r\nOK\r\n", kCusd, AT_FORM_SET,
     {F(1, kCusd, "0,\"Hi\",15")}, ""},
    {"UssdAnswerAfterTheOk", "\r\nOK\r\n\r\n+CUSD: 1,\"Hi\",15\r\n", kCusd, AT_FORM_SET,
     {F(1, kCusd), U(22, 97, "1,\"Hi\",15")}, ""},

    // Notices whose PDU (or body) line travels with them.
    {"StatusReportWithPdu", "\r\n+CDS: 25\r\n0791947106004034\r\n\r\n+CMTI: \"SM\",1\r\n", 0, 0,
     {U(20, 26, "25\r\n0791947106004034"), U(18, 24, "\"SM\",1")}, ""},
    {"CdmaMessageWithBody", "\r\n^HCMT: 13800138000,2024,5,1,12,0,0,0,1,5,0,0,0,0\r\nhello\r\nyou\x1A\r\n\r\nOK\r\n",
     0, 0, {U(50, 8210, "13800138000,2024,5,1,12,0,0,0,1,5,0,0,0,0\r\nhello\r\nyou\x1A")}, ""},

    // Notices one line after the other, a single line end between them: each is
    // one (every second one was lost), and an answer right after one stays whole.
    {"NoticesOnConsecutiveLines", "\r\n+CMTI: \"SM\",1\r\n+CMTI: \"SM\",2\r\n+CREG: 5\r\n", 0, 0,
     {U(18, 24, "\"SM\",1"), U(18, 24, "\"SM\",2"), U(23, 64, "5")}, ""},
    {"AnswerRightAfterANotice", "\r\n+CMTI: \"SM\",1\r\n+CSQ: 20,99\r\n\r\nOK\r\n", kCsq, AT_FORM_EXEC,
     {U(18, 24, "\"SM\",1"), F(1, kCsq, "20,99")}, ""},

    // Incomplete text waits.
    {"UrcWithoutLineEnd", "\r\n+CMTI: \"SM\",3", 0, 0, {}, "\r\n+CMTI: \"SM\",3"},

    // Modems that leave out the blank after the colon.
    {"NoticeWithoutBlank", "\r\n+CREG:1,\"00C3\",\"0010\"\r\n", 0, 0, {U(23, 64, "1,\"00C3\",\"0010\"")}, ""},
    {"ErrorWithoutBlank", "\r\n+CME ERROR:10\r\n", kCpin, AT_FORM_READ, {F(4, 4, "10")}, ""},
    {"RegistrationReadWithoutBlank", "\r\n+CREG:0,1\r\n\r\nOK\r\n", kCreg, AT_FORM_READ, {F(1, kCreg, "0,1")}, ""},
    {"WithoutBlankNotYetDecided", "\r\n+CREG:", 0, 0, {}, "\r\n+CREG:"},
    {"NoLineEndKeepsLastByte", "garbage\r", 0, 0, {}, "\r"},
    // A notice the table does not know, between commands, is dropped (it
    // used to wait and become the head of the next command's answer).
    {"UnknownLineBetweenCommandsIsDropped", "junk\r\n+XYZ: 1\r\n", 0, 0, {}, "\r\n"},
    {"UnknownLineWhileACommandWaitsStays", "\r\n+XYZ: 1\r\n", kCsq, AT_FORM_EXEC, {}, "\r\n+XYZ: 1\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Streams, AtCutterTable, ::testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtCutter, CregReadEndsOnItsOwnOkWhenItComesLater)
{
    EXPECT_EQ(cut({"\r\n+CREG: 0,1\r\n", "\r\nOK\r\n"}, kCreg, AT_FORM_READ),
              (std::vector<Piece>{F(1, kCreg, "0,1")}));
}

// A line of several commands gets its body as sent; the first "+CREG: " line
// is its answer only when the line reads +CREG, and any later one is a notice.
TEST(AtCutter, LineOfCommandsKeepsTheNoticeItReadsAndPassesTheOthers)
{
    const std::string stream = "\r\n+CSQ: 5,99\r\n\r\n+CREG: 2,1\r\n\r\n+CREG: 5\r\n\r\nOK\r\n";
    struct Case {
        const char* line;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {"+CSQ;+CREG?", {U(23, 64, "5"), F(1, 7, "\r\n+CSQ: 5,99\r\n\r\n+CREG: 2,1\r\n")}},
        {"+CSQ;+CREG=2", {U(23, 64, "2,1"), U(23, 64, "5"), F(1, 7, "\r\n+CSQ: 5,99\r\n")}},
    };
    for (const Case& c : cases) {
        pem::at::AtResponseCutter cutter;
        pemtest::at::Recorder rec;
        AT_CMD_T waiting = pemtest::at::waitingFor(7, AT_FORM_LINE);
        std::strcpy(waiting.parameters, c.line);
        for (char byte : stream) cutter.feed(&byte, 1, waiting, rec);
        EXPECT_EQ(rec.pieces, c.expected) << c.line;
    }
}

TEST(AtCutter, ResultSplitAcrossTwoReads)
{
    std::string pending;
    EXPECT_TRUE(cut({"\r\n+CSQ: 20,9"}, kCsq, AT_FORM_EXEC, &pending).empty());
    EXPECT_EQ(pending, "\r\n+CSQ: 20,9");
    EXPECT_EQ(cut({"\r\n+CSQ: 20,9", "9\r\n\r\nO", "K\r\n"}, kCsq, AT_FORM_EXEC, &pending),
              (std::vector<Piece>{F(1, kCsq, "20,99")}));
    EXPECT_EQ(pending, "");
    EXPECT_EQ(cut({"\r\n+CMTI: \"SM\",", "3\r", "\n"}), (std::vector<Piece>{U(18, 24, "\"SM\",3")}));
}

// A session as a modem sends it: echo, answers with bodies, notices inside and
// between answers, a quoted flag and an error.
const std::string kSession =
    "AT+CPMS?\r\r\n+CPMS: \"SM\",3,30,\"SM\",3,30,\"SM\",3,30\r\n\r\n+CMTI: \"SM\",4\r\n\r\nOK\r\n"
    "\r\nRING\r\n\r\n+CLIP: \"+4917012345\",145,,,\"Bob OK\",0\r\n"
    "\r\n+CDS: 25\r\n07919471060040340\r\n"
    "\r\n+CREG: 1,\"00A1\",\"0B2C\"\r\n"
    "\r\n+CME ERROR: 10\r\n\r\n^HCMT: 1,2,3\r\nbody\x1A\r\n\r\n+ZEND\r\n"s;

TEST(AtCutter, SameResultsWhereverTheStreamIsSplit)
{
    const std::vector<Piece> whole = cut({kSession}, kCpms, AT_FORM_READ);
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_EQ(whole[0], U(18, 24, "\"SM\",4"));
    EXPECT_EQ(whole[1], F(1, kCpms, "\"SM\",3,30,\"SM\",3,30,\"SM\",3,30"));
    EXPECT_EQ(whole[2], U(34, 74, "\"+4917012345\",145,,,\"Bob OK\",0"));
    EXPECT_EQ(whole[5], F(4, 4, "10"));
    EXPECT_EQ(whole[7], U(13, 4107));

    for (std::size_t at = 1; at < kSession.size(); ++at) {
        ASSERT_EQ(cut({kSession.substr(0, at), kSession.substr(at)}, kCpms, AT_FORM_READ), whole) << "split at " << at;
    }
    std::vector<std::string> bytes;
    for (char c : kSession) bytes.emplace_back(1, c);
    EXPECT_EQ(cut(bytes, kCpms, AT_FORM_READ), whole);
}

TEST(AtCutter, OverflowEmptiesTheBuffer)
{
    pem::at::AtResponseCutter cutter;
    pemtest::at::Recorder rec;
    AT_CMD_T waiting{};
    const std::string big(AT_RES_BUFFER_SIZE - 10, 'x');
    EXPECT_TRUE(cutter.feed("\r\n", 2, waiting, rec));
    EXPECT_TRUE(cutter.feed(big.data(), big.size(), waiting, rec));
    EXPECT_FALSE(cutter.feed("0123456789", 10, waiting, rec));
    EXPECT_EQ(cutter.pending(), "");
    EXPECT_FALSE(cutter.feed(nullptr, 3, waiting, rec));
    EXPECT_TRUE(cutter.feed("\r\nOK\r\n", 6, waiting, rec));
    EXPECT_TRUE(rec.pieces.empty());
}

TEST(AtCutter, CApiReportsEachStep)
{
    auto buffer = std::make_unique<AT_RES_BUFFER_T>();
    auto res = std::make_unique<AT_RES_T>();
    AT_CMD_T none{};
    AT_CMD_T csq = pemtest::at::waitingFor(kCsq, AT_FORM_EXEC);
    const std::string text = "\r\n+CSQ: 5,99\r\n\r\nOK\r\n\r\nOK\r\n";
    buffer->length = 0;
    ASSERT_TRUE(pem::at::appendChunk(*buffer, text.data(), text.size()));

    EXPECT_EQ(Bk_Parse_At_Res(buffer.get(), res.get(), &csq), PEM_ERROR_SUCCESS);
    EXPECT_EQ(res->kind, AT_KIND_OK);
    EXPECT_STREQ(res->text, "5,99");
    *res = AT_RES_T{};
    EXPECT_EQ(Bk_Parse_At_Res(buffer.get(), res.get(), &none), PEM_ERROR_BK_PARSE_FAIL);
    EXPECT_EQ(Bk_Parse_At_Res(buffer.get(), res.get(), &none), PEM_ERROR_BK_FAIL);
    EXPECT_EQ(buffer->length, 0u);
    EXPECT_EQ(Bk_Parse_At_Res(nullptr, res.get(), &none), PEM_ERROR_BK_INVALID_ARG);
}

TEST(AtCutter, FinalTextTrimmedAfterABlankLine)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"\r\n+CPIN: READY\r\n\r\n+CSQ: 1,2\r\n", " 1,2\r\n"},
        {"\r\nold\r\n\r\nnew", "\r\nnew"},
        {"\r\n+CSQ: 1,2\r\n", "\r\n+CSQ: 1,2\r\n"},
        {"x\r\n\r\nOK\r\n\r\ny: 1", "x\r\n\r\nOK\r\n\r\ny: 1"},
        {"\"a\r\n\r\nb: c\"", "\"a\r\n\r\nb: c\""},
    };
    auto res = std::make_unique<AT_RES_T>();
    for (const Case& c : cases) {
        std::strcpy(res->text, c.in);
        pem::at::trimFinalText(*res);
        EXPECT_STREQ(res->text, c.out) << c.in;
    }
}

// ^HCMGR bodies arrive as UCS-2 inside the text stream.
std::string hcmgrAnswer(const std::string& ucs2Body)
{
    return "\r\n^HCMGR: 13800138000,2024,05,01,12,30,00,0,6,"s + std::to_string(ucs2Body.size()) +
           ",0,0,0,1\r\n" + ucs2Body + "\x00\x1A\r\n\r\nOK\r\n"s;
}

TEST(AtCutter, HcmgrBodyBecomesUtf8WhileHcmgrWaits)
{
    const std::string answer = hcmgrAnswer("\x00H\x00i\x4E\x2D"s);
    EXPECT_EQ(cut({answer}, kHcmgr, AT_FORM_SET),
              (std::vector<Piece>{F(1, kHcmgr, "13800138000,2024,05,01,12,30,00,0,6,6,0,0,0,1,\"Hi\xE4\xB8\xAD\x1A\"")}));

    const std::vector<Piece> whole = cut({answer}, kHcmgr, AT_FORM_SET);
    for (std::size_t at = 1; at < answer.size(); ++at) {
        ASSERT_EQ(cut({answer.substr(0, at), answer.substr(at)}, kHcmgr, AT_FORM_SET), whole) << "split at " << at;
    }

    // Without a zero byte in the body nothing is rewritten but the 0x00 0x1A pair.
    auto buffer = std::make_unique<AT_RES_BUFFER_T>();
    buffer->length = 0;
    const std::string cjk = hcmgrAnswer("\x4E\x2D\x65\x87"s);
    pem::at::appendChunk(*buffer, cjk.data(), cjk.size());
    _DisposeSpecialHcmgr(static_cast<u32>(cjk.size()), buffer.get());
    std::string expected = cjk;
    expected.erase(expected.find("\x00\x1A"s), 1);
    EXPECT_EQ(std::string(buffer->data, buffer->length), expected);
}

} // namespace

// The cutter resumes its search where the last read ended; a long answer with
// quoted end flags and flags split between reads cuts the same in any reads.
TEST(AtCutter, LongAnswerCutsTheSameInSmallReads)
{
    constexpr u16 kCpbr = 57;
    std::string stream = "\r\n";
    for (int i = 1; i <= 400; ++i) {
        stream += "+CPBR: " + std::to_string(i) + ",\"+4917\",145,\"Bob \r\nOK\r\n\"\r\n";
    }
    stream += "\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n";
    const std::vector<Piece> whole = cut({stream}, kCpbr, AT_FORM_SET);
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[0].kind, AT_KIND_OK);
    EXPECT_EQ(whole[1], U(18, 24, "\"SM\",3"));
    for (std::size_t size : {1u, 5u, 64u, 1000u}) {
        std::vector<std::string> reads;
        for (std::size_t at = 0; at < stream.size(); at += size) reads.push_back(stream.substr(at, size));
        EXPECT_EQ(cut(reads, kCpbr, AT_FORM_SET), whole) << size << "-byte reads";
    }
}

namespace {

// Answers of one line and their look-alikes, whole: the cutter's short roads
// must cut each exactly as its general road does.
std::vector<std::string> oneLineAnswers()
{
    const std::string longLine = "\r\n+CSQ: " + std::string(90, '7') + "\r\n\r\nOK\r\n";
    return {
        "\r\n+CSQ: 20,99\r\n\r\nOK\r\n",
        "AT+CSQ\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n",
        "\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n",
        "\r\n+CSQ:20,99\r\n\r\nOK\r\n",
        "\r\n356938035643809\r\n\r\nOK\r\n",
        "\r\n+CSQ: \r\n\r\nOK\r\n",
        "\r\n: 1\r\n\r\nOK\r\n",
        "\r\n+CPMS: 1,2\r\n\r\nOK\r\n",
        "\r\n+COPS: 0,0,\"Op\",2\r\n\r\nOK\r\n",
        "AT\"+\r\r\n+CSQ: 1,2\r\n\r\nOK\r\n",
        "\r\n+CMTI: \"SM\",3\r\n\r\nOK\r\n",
        "\r\n+CREG: 1\r\n\r\nOK\r\n",
        "\r\n+CUSD: 0\r\n\r\nOK\r\n",
        "\r\nRING\r\n\r\nOK\r\n",
        "\r\n> \r\n\r\nOK\r\n",
        "\r\n+ZEND\r\n\r\nOK\r\n",
        "\r\n\r\n\r\nOK\r\n",
        "\r\n+CSQ: 20\r99\r\n\r\nOK\r\n",
        "\r\n+CSQ: 20\n99\r\n\r\nOK\r\n",
        "\r\n+CSQ: 2\0""0,99\r\n\r\nOK\r\n"s,
        "\r\n+CSQ: 20,99\r\n+CSQ: 1,1\r\n\r\nOK\r\n",
        "\r\n+CSQ: 20,99\r\nOK\r\n",
        "\r\n+CSQ: 20,99\r\n\r\nERROR\r\n",
        "\r\n+CSQ: 20,99\r\n\r\n+CME ERROR: 10\r\n",
        "\r\n+CSQ: 20,99\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n",
        "\r\n+CMTI: \"SM\",3\r\n\r\n+CSQ: 20,99\r\n\r\nOK\r\n",
        "\r\nOK\r\n",
        longLine,
        "AT+CSQ\r" + longLine,
    };
}

// Commands whose answers take the short road, and commands whose answers must not.
const AT_CMD_T kWaiting[] = {
    pemtest::at::waitingFor(kCsq, AT_FORM_EXEC),  pemtest::at::waitingFor(kCgsn, AT_FORM_EXEC),
    pemtest::at::waitingFor(kCreg, AT_FORM_READ), pemtest::at::waitingFor(kCusd, AT_FORM_SET),
    pemtest::at::waitingFor(kCpms, AT_FORM_READ), pemtest::at::waitingFor(kCsq, AT_FORM_LINE),
    pemtest::at::waitingFor(7777, AT_FORM_EXEC),  pemtest::at::waitingFor(0, 0),
};

} // namespace

// With its memo the cutter takes a shorter road for an answer of one line
// that stands whole in the buffer. Whatever the text, whoever waits and
// wherever the text is split, it must cut exactly as the cut without a memo.
TEST(AtCutter, MemoCutsAsTheGeneralRoadDoes)
{
    const std::vector<std::string> answers = oneLineAnswers();
    const auto& waiting = kWaiting;
    const pem::at::AtTables tables = pem::at::builtinTables();
    auto fast = std::make_unique<AT_RES_BUFFER_T>();
    auto general = std::make_unique<AT_RES_BUFFER_T>();
    auto a = std::make_unique<AT_RES_T>();
    auto b = std::make_unique<AT_RES_T>();
    // A memo kept through every case as well: what it keeps of the last
    // answer's name must never make one command's answer another's.
    pem::at::CutMemo kept(tables);
    for (const std::string& answer : answers) {
        for (const AT_CMD_T& w : waiting) {
            for (std::size_t cut = 0; cut < 2 * answer.size(); ++cut) {
                const std::size_t split = cut / 2;
                const bool keptMemo = cut % 2 == 1;
                const std::string where = "split at " + std::to_string(split) + ", id " + std::to_string(w.id) +
                                          (keptMemo ? ", kept memo" : "");
                pem::at::CutMemo fresh(tables);
                pem::at::CutMemo& memo = keptMemo ? kept : fresh;
                memo.forget();
                fast->length = general->length = 0;
                for (const std::string& chunk : {answer.substr(0, split), answer.substr(split)}) {
                    if (chunk.empty()) continue;
                    ASSERT_TRUE(pem::at::appendChunk(*fast, chunk.data(), chunk.size()));
                    ASSERT_TRUE(pem::at::appendChunk(*general, chunk.data(), chunk.size()));
                    for (;;) {
                        std::memset(a.get(), 0, sizeof *a);
                        std::memset(b.get(), 0, sizeof *b);
                        int rowA = -2, rowB = -2;
                        const u32 before = fast->length;
                        const int ra = pem::at::cutNextResult(*fast, *a, w, tables, &rowA, &memo);
                        const int rb = pem::at::cutNextResult(*general, *b, w, tables, &rowB);
                        ASSERT_EQ(ra, rb) << where << " in " << answer;
                        ASSERT_EQ(rowA, rowB) << where;
                        ASSERT_EQ(std::string(fast->data, fast->length), std::string(general->data, general->length))
                            << where;
                        ASSERT_EQ(std::memcmp(a.get(), b.get(), sizeof *a), 0) << where << ": " << a->text << " / " << b->text;
                        ASSERT_EQ(std::memcmp(fast->data, general->data, before + 1), 0) << where;
                        if (ra != PEM_ERROR_SUCCESS && ra != PEM_ERROR_BK_PARSE_FAIL) break;
                    }
                }
            }
        }
    }
}

// A chunk that finds nothing pending and holds a whole answer is cut where it
// stands, without the buffer. It must give what the same text gives when its
// first byte comes alone (a byte without a line end is only kept, so the
// rest is cut from the buffer): the same results, the same record, the same
// text left pending.
TEST(AtCutter, AnAnswerInOneReadIsCutAsFromTheBuffer)
{
    pem::at::AtResponseCutter whole, buffered; // kept through every case, memos and all
    for (const std::string& answer : oneLineAnswers()) {
        for (const AT_CMD_T& w : kWaiting) {
            const std::string where = "id " + std::to_string(w.id) + " form " + std::to_string(w.form) + ": " + answer;
            pemtest::at::Recorder a, b;
            AT_CMD_T waitingA = w, waitingB = w;
            EXPECT_TRUE(whole.feed(answer.data(), answer.size(), waitingA, a)) << where;
            buffered.feed(answer.data(), 1, waitingB, b);
            buffered.feed(answer.data() + 1, answer.size() - 1, waitingB, b);
            ASSERT_EQ(a.pieces, b.pieces) << where;
            EXPECT_EQ(whole.pending(), buffered.pending()) << where;
            EXPECT_EQ(waitingA.id, waitingB.id) << where;
            const AT_RES_T& fa = *a.lastFinal;
            const AT_RES_T& fb = *b.lastFinal;
            EXPECT_EQ(std::tie(fa.id, fa.form, fa.kind, fa.length), std::tie(fb.id, fb.form, fb.kind, fb.length)) << where;
            EXPECT_EQ(std::memcmp(fa.text, fb.text, fa.length + 1), 0) << where;
            whole.clear();
            buffered.clear();
        }
    }
}
