// The pure readers and parameter builders of the general, network and
// packet-domain executors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "at/exec/AtAnswerReaders.h"
#include "at/exec/AtExecutor.h"
#include "CrsmResult.h"
#include "pem/PemErrors.h"

namespace {

using namespace pem::at::exec;
using pemtest::exec::CrsmResult;

// Feeds literal answer texts to the readers and literal operator records to the parameter builder,
// with no modem or port involved. Most readers fill an output the test has prepared, while
// imeiOfAnswer returns its text. An output often starts from a value the answer cannot give, such
// as -1, 7 or "untouched", so that a field left alone can be told from one written as zero or
// empty. The last test covers the text checks, which accept or refuse a parameter by its
// characters and its length.
struct CregCase {
    std::string data;
    s32 n, stat;
    std::string lac, ci;
};

TEST(AnswerReaders, RegistrationFields)
{
    // An empty area code does not end the reading: the row with "2,1,," still yields the cell id,
    // while an overlong area code leaves both texts empty. Blanks are dropped from the hexadecimal
    // texts but leading zeros stay, so "00 1A 2B " becomes "001A2B".
    const std::vector<CregCase> cases = {
        {"2,1,\"1A2B\",\"0C3D\"", 2, 1, "1A2B", "0C3D"},
        {"2,5,\"1A2B\",\"0C3D\",7", 2, 5, "1A2B", "0C3D"}, // access technology ignored
        {"0,1", 0, 1, "", ""},
        {"2,1,,\"0C3D\"", 2, 1, "", "0C3D"},
        // A location longer than its field is not written, nor what follows.
        {"2,1,\"" + std::string(40, 'A') + "\",\"0C3D\"", 2, 1, "", ""},
        // Shapes of real modems: the name kept (no blank after the colon),
        // zero-padded numbers, the location unquoted.
        {"+CREG:2,1,\"1A2B\",\"0C3D\"", 2, 1, "1A2B", "0C3D"},
        {"02,01,1A2B,0C3D", 2, 1, "1A2B", "0C3D"},
        {"+CREG:0,05", 0, 5, "", ""},
        // Further fields after the cell id (technology, cause type, reject cause).
        {"3,1,\"1A2B\",\"0C3D\",7,0,11", 3, 1, "1A2B", "0C3D"},
        // Blanks inside the hexadecimal digits of the area code and cell id,
        // quoted or not.
        {"2,1,\"1A 2B\",\"0C 3D\"", 2, 1, "1A2B", "0C3D"},
        {"2,1,\" 1A2B\",\"0 C3D \",7", 2, 1, "1A2B", "0C3D"},
        {"+CREG: 2,1,1A 2B,0C3D,7", 2, 1, "1A2B", "0C3D"},
        {"2,1,00 1A 2B ,0000 0C3D", 2, 1, "001A2B", "00000C3D"},
    };
    for (const auto& c : cases) {
        // Zeroed anew for each row, so an expected empty text means the reader wrote nothing there
        // and no text of the previous row can stand in for it.
        _KV_RES_CREG_T creg{};
        readCregAnswer(c.data, creg);
        EXPECT_EQ(creg.n, c.n) << c.data;
        EXPECT_EQ(creg.stat, c.stat) << c.data;
        EXPECT_EQ(std::string(creg.lac), c.lac) << c.data;
        EXPECT_EQ(std::string(creg.ci), c.ci) << c.data;
    }
}

TEST(AnswerReaders, ImeiAlone)
{
    // Every row must come down to the same fifteen digits: the name, the quotes, the surrounding
    // blanks and whatever follows the first comma all fall away.
    const std::pair<std::string, std::string> cases[] = {
        {"356938035643809", "356938035643809"},
        {"356938035643809,0,1", "356938035643809"},
        {"\"356938035643809\",\"01\"", "356938035643809"},
        {"+CGSN: 356938035643809", "356938035643809"},
        {"+CGSN:356938035643809", "356938035643809"},
        {"  356938035643809  ", "356938035643809"},
    };
    for (const auto& [answer, imei] : cases) EXPECT_EQ(imeiOfAnswer(answer), imei) << answer;

    s32 two[2] = {-1, -1};
    readCgregAnswer("+CGREG:1,05", two);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 5);
    // The array still holds 1 and 5 from the previous answer, so both numbers must be overwritten;
    // the location fields after them are ignored.
    readCgregAnswer("+CGREG: 2,1,\"1A2B\",\"0C3D\",7,\"01\"", two);
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1], 1);
}

TEST(AnswerReaders, OperatorAndSignal)
{
    _KV_COPS_PARA_T cops{};
    readCopsAnswer("1,0,\"PEM Telecom\",7", cops);
    EXPECT_EQ(cops.mode, 1);
    EXPECT_EQ(cops.format, 0);
    EXPECT_STREQ(cops.oper, "PEM Telecom");
    EXPECT_EQ(cops.accessTechnology, 7);

    _KV_COPS_PARA_T unregistered{};
    // With the mode alone in the answer, the missing fields are no error and the operator text
    // keeps its initial empty value.
    readCopsAnswer("0", unregistered);
    EXPECT_EQ(unregistered.mode, 0);
    EXPECT_STREQ(unregistered.oper, "");

    s32 rssi = -1;
    readCsqAnswer("17,99", rssi);
    EXPECT_EQ(rssi, 17);
    // Set back to -1, since the 17 of the previous read would otherwise remain and the check of
    // the empty answer could not expect a neutral value.
    rssi = -1;
    readCsqAnswer("", rssi);
    EXPECT_EQ(rssi, -1);

    s32 two[2] = {-1, -1};
    readTwoNumbers("1,5", two);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 5);
}

TEST(AnswerReaders, SimAccessAnswer)
{
    // The response has 20 characters, which fit in a room of 32. The record starts zeroed, so the
    // empty responses expected further down mean that nothing was written.
    CrsmResult<32> r;
    readCrsmAnswer("144,0,\"98680021436587092143\"", r.head(), r.room);
    EXPECT_EQ(r.head().sw1, 144);
    EXPECT_EQ(r.head().sw2, 0);
    EXPECT_STREQ(r.head().response, "98680021436587092143");

    CrsmResult<32> statusOnly;
    readCrsmAnswer("148,4", statusOnly.head(), statusOnly.room);
    EXPECT_EQ(statusOnly.head().sw1, 148);
    EXPECT_EQ(statusOnly.head().sw2, 4);
    EXPECT_STREQ(statusOnly.head().response, "");

    // A response longer than the caller's room is not written.
    CrsmResult<8> small;
    // Here 20 characters meet a room of 8: the response is dropped whole rather than cut, yet the
    // status words are still delivered.
    readCrsmAnswer("144,0,\"98680021436587092143\"", small.head(), small.room);
    EXPECT_EQ(small.head().sw1, 144);
    EXPECT_STREQ(small.head().response, "");
}

TEST(AnswerReaders, DataCallAnswers)
{
    // 7 is neither of the two results. The reader turns status 2 into 1 and status 1 into 0, and
    // an empty answer leaves the flag as it was.
    u8 flag = 7;
    readConStatusAnswer("+CON_STATUS: 2,\"IPv4\"", flag);
    EXPECT_EQ(flag, 1);
    readConStatusAnswer("+CON_STATUS: 1,\"IPv4\"", flag);
    EXPECT_EQ(flag, 0);
    flag = 7;
    readConStatusAnswer("", flag);
    EXPECT_EQ(flag, 7);

    u8 attached = 7;
    readCgattAnswer("1", attached);
    EXPECT_EQ(attached, 1);
    readCgattAnswer("0", attached);
    EXPECT_EQ(attached, 0);

    // The third buffer starts with text on purpose: the empty quoted field must overwrite it with
    // an empty string, so an empty address counts as a value and not as a missing one.
    char a[AT_IP_TEXT_SIZE] = {}, b[AT_IP_TEXT_SIZE] = {}, g[AT_IP_TEXT_SIZE] = "untouched";
    readIpv6Info("\r\n+IPV6_info: \"2001:db8::53\",\"2001:db8::54\",\"\"\r\n", a, b, g);
    EXPECT_STREQ(a, "2001:db8::53");
    EXPECT_STREQ(b, "2001:db8::54");
    EXPECT_STREQ(g, "");

    char p[AT_IP_TEXT_SIZE] = {}, s[AT_IP_TEXT_SIZE] = {};
    readIpv4Info("+IPV4_info:10.0.0.1,10.0.0.2", p, s);
    EXPECT_STREQ(p, "10.0.0.1");
    EXPECT_STREQ(s, "10.0.0.2");

    char q[AT_IP_TEXT_SIZE] = "untouched";
    readIpv4Info("10.0.0.1,10.0.0.2", q, s); // no prefix: not this answer
    EXPECT_STREQ(q, "untouched");
}

struct CopsCase {
    _KV_COPS_PARA_T cops;
    bool icera;
    int rc;
    std::string params;
};

TEST(AnswerReaders, OperatorSelectionParameters)
{
    // Mode 3 sends only mode and format, so the quote in its operator text does no harm and the
    // text is not examined. Otherwise the flag decides the quoting: true gives "46000" in quotes,
    // false gives it bare, and an empty operator then leaves two commas in a row. Format 2 demands
    // digits even when quoted, which is why "4600A" is refused.
    const std::vector<CopsCase> cases = {
        {{3, 2, "", 0}, true, PEM_ERROR_SUCCESS, "3,2"},
        {{3, 0, "ignored \" text", 7}, true, PEM_ERROR_SUCCESS, "3,0"},
        {{1, 2, "46000", 2}, true, PEM_ERROR_SUCCESS, "1,2,\"46000\",2"},
        {{1, 0, "PEM Telecom", 2}, true, PEM_ERROR_SUCCESS, "1,0,\"PEM Telecom\",2"},
        {{1, 2, "46000", 2}, false, PEM_ERROR_SUCCESS, "1,2,46000,2"},
        {{0, 2, "", 2}, false, PEM_ERROR_SUCCESS, "0,2,,2"},
        // Unquoted on other devices: only a numeric code is well formed.
        {{1, 0, "PEM Telecom", 2}, false, PEM_ERROR_INVALID_PARAMETER, ""},
        {{1, 2, "46000;+CFUN=0", 2}, false, PEM_ERROR_INVALID_PARAMETER, ""},
        {{1, 2, "4600A", 2}, true, PEM_ERROR_INVALID_PARAMETER, ""},
        {{1, 0, "Evil\"Net", 2}, true, PEM_ERROR_INVALID_PARAMETER, ""},
        {{1, 0, "Net\r\nAT+CFUN=0", 2}, true, PEM_ERROR_INVALID_PARAMETER, ""},
        {{1, 0, "Net\x1A", 2}, true, PEM_ERROR_INVALID_PARAMETER, ""},
        {{1, 0, "Net\x1B", 2}, true, PEM_ERROR_INVALID_PARAMETER, ""},
    };
    for (const auto& c : cases) {
        // The builder must replace this text, not append to it. For refused rows only the return
        // code is compared.
        std::string params = "unchanged";
        EXPECT_EQ(copsSetParams(c.cops, c.icera, params), c.rc) << c.cops.oper;
        if (c.rc == PEM_ERROR_SUCCESS) {
            EXPECT_EQ(params, c.params) << c.cops.oper;
        }
    }

    // An operator text without its terminator inside the record is refused.
    _KV_COPS_PARA_T unterminated{1, 2, {}, 2};
    // Every byte becomes a digit, so the characters themselves would pass and only the missing
    // terminator can cause the refusal, quoted or not.
    std::memset(unterminated.oper, '4', sizeof(unterminated.oper));
    std::string params;
    EXPECT_EQ(copsSetParams(unterminated, false, params), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(copsSetParams(unterminated, true, params), PEM_ERROR_INVALID_PARAMETER);
}

TEST(ExecutorPattern, TextChecksAndCopies)
{
    // Each text holds a character that could end the command line or a quoted parameter early, or
    // a control character (0x1A, 0x1B).
    for (const char* bad : {"a\rb", "a\nb", "a\x1A", "a\x1B", "say \"hi\""})
        EXPECT_EQ(checkText(bad, 64), PEM_ERROR_INVALID_PARAMETER) << bad;
    EXPECT_EQ(checkText("PEM Telecom", 64), PEM_ERROR_SUCCESS);
    EXPECT_EQ(checkText(nullptr, 64), PEM_ERROR_INVALID_PARAMETER);
    // Four characters without a terminator, checked with a limit of 3: reaching the limit without
    // finding the end is itself a refusal.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(checkText(unterminated, 3), PEM_ERROR_INVALID_PARAMETER);

    EXPECT_EQ(checkDigits("46000", 8), PEM_ERROR_SUCCESS);
    // The two checks differ on empty text: a digit string must have at least one digit, while a
    // hexadecimal text may be empty.
    EXPECT_EQ(checkDigits("", 8), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(checkHex("", 8), PEM_ERROR_SUCCESS);
    EXPECT_EQ(checkHex("0aF9", 8), PEM_ERROR_SUCCESS);
    EXPECT_EQ(checkHex("0G", 8), PEM_ERROR_INVALID_PARAMETER);
}

} // namespace
