// +CFUN, +CMEE, +CSCS, +CGDCONT and +CNUM against the simulated modem.
#include "SecurityFixture.h"

#include <string>

#include "pem/PemErrors.h"

namespace pemtest::security {
namespace {

using modemsim::Form;
using modemsim::Reply;

// The record starts zeroed, so address and compression fields that a test does not set go out as
// an empty text and zeros.
AT_CGDCONT_PARA_T context(s32 cid, const char* type, const char* apn)
{
    AT_CGDCONT_PARA_T c{};
    c.contextId = cid;
    std::strncpy(c.pdpType, type, sizeof(c.pdpType));
    std::strncpy(c.apn, apn, sizeof(c.apn));
    return c;
}

AT_CHARSET_PARA_T charset(const char* name)
{
    AT_CHARSET_PARA_T c{};
    // One byte less than the field is copied, and the zeroed record supplies the terminator.
    std::strncpy(c.name, name, sizeof(c.name) - 1);
    return c;
}

TEST_F(SecuritySimTest, FunctionalityLevel)
{
    EXPECT_EQ(CFUN_Set(4), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CFUN=4");
    s32 level = -1;
    EXPECT_EQ(CFUN_Read(&level), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CFUN?");
    EXPECT_EQ(level, 4);

    // The second 1 asks for a restart along with the level. The level 4 set above is replaced by
    // 1.
    EXPECT_EQ(CFUN_ReSet(1, 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CFUN=1,1");
    EXPECT_EQ(state().settings.functionality, 1);

    EXPECT_EQ(CFUN_Set(9), PEM_ERROR_FALSE) << "the modem refuses the level";

    // An answer with the right prefix but a word in place of the number. The read has to fail and
    // leave the caller's value as it was.
    sim->setHandler("+CFUN", Form::Read, [](auto&, auto&) { return Reply::ok({"+CFUN: on"}); });
    level = -1;
    EXPECT_EQ(CFUN_Read(&level), PEM_ERROR_FALSE);
    EXPECT_EQ(level, -1);
}

TEST_F(SecuritySimTest, ErrorReportMode)
{
    EXPECT_EQ(CMEE_Set(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMEE=1");
    // Starts outside the modes, so the 1 below must come from the answer.
    s32 mode = -1;
    EXPECT_EQ(CMEE_Read(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMEE?");
    EXPECT_EQ(mode, 1);
}

TEST_F(SecuritySimTest, CharacterSet)
{
    EXPECT_EQ(CSCS_Set(charset("UCS2")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CSCS=\"UCS2\"");
    EXPECT_EQ(state().settings.charset, "UCS2");

    // The name is passed on as it is, and the modem decides. After its refusal the set chosen
    // before stays in force.
    EXPECT_EQ(CSCS_Set(charset("KOI8-R")), PEM_ERROR_FALSE) << "operation not supported";
    EXPECT_EQ(lastCommand(), "AT+CSCS=\"KOI8-R\"");
    EXPECT_EQ(state().settings.charset, "UCS2");
}

TEST_F(SecuritySimTest, PdpContextDefinition)
{
    AT_CGDCONT_PARA_T c = context(1, "IPV4V6", "internet.mnc001.mcc460.gprs");
    EXPECT_EQ(CGDCONT_Set(&c), PEM_ERROR_SUCCESS);
    // The unset fields are sent too: an empty quoted address and 0 for both compressions.
    EXPECT_EQ(lastCommand(), "AT+CGDCONT=1,\"IPV4V6\",\"internet.mnc001.mcc460.gprs\",\"\",0,0");
    auto defined = state().settings.contexts.at(1);
    EXPECT_EQ(defined.type, "IPV4V6");
    EXPECT_EQ(defined.apn, "internet.mnc001.mcc460.gprs");

    // Assigning a fresh record clears everything left from context 1 before the address and the
    // compressions are filled in.
    c = context(2, "IP", "");
    std::strcpy(c.address, "10.0.0.1");
    c.dataCompression = 1;
    c.headerCompression = 2;
    EXPECT_EQ(CGDCONT_Set(&c), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CGDCONT=2,\"IP\",\"\",\"10.0.0.1\",1,2");
    EXPECT_EQ(state().settings.contexts.at(2).headerCompression, 2);

    // The id is not checked before sending: the refusal is the modem's, hence the plain failure
    // and not a parameter error.
    c = context(17, "IP", "cmnet");
    EXPECT_EQ(CGDCONT_Set(&c), PEM_ERROR_FALSE) << "context id out of the modem's range";
}

TEST_F(SecuritySimTest, OwnNumberIsTheSecondItemWithItsQuotes)
{
    struct Case {
        const char* what;
        std::vector<modemsim::OwnNumber> numbers;
        // The size told to the executor. The real buffer has 64 bytes in each case, so a smaller
        // figure tests the limit without a smaller array.
        u32 size;
        int rc;
        std::string number;
    };
    // The number is handed over with its quotes, and they count towards the size. "+8613800000001"
    // has 14 characters, with quotes 16 and with the terminator 17, so it does not fit in 16. That
    // case still returns success and leaves the buffer alone, so the return code by itself does
    // not prove that a number was written. An empty answer, in contrast, is a failure.
    const Case cases[] = {
        {"one number", {{"Voice", "+8613800000001"}}, 64, PEM_ERROR_SUCCESS, "\"+8613800000001\""},
        {"two lines: the first line's number", {{"Voice", "13800000001"}, {"Data", "13800000002"}}, 64,
         PEM_ERROR_SUCCESS, "\"13800000001\""},
        {"a comma inside the alpha is no separator", {{"Me, myself", "+8613800000003"}}, 64, PEM_ERROR_SUCCESS,
         "\"+8613800000003\""},
        {"no number: empty answer", {}, 64, PEM_ERROR_FALSE, "untouched"},
        {"does not fit the buffer", {{"Voice", "+8613800000001"}}, 16, PEM_ERROR_SUCCESS, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modem([&](auto& s) { s.security.settings.ownNumbers = c.numbers; });
        char number[64] = "untouched";
        EXPECT_EQ(CNUM_Exec(number, c.size), c.rc);
        EXPECT_EQ(lastCommand(), "AT+CNUM");
        EXPECT_EQ(std::string(number), c.number);
    }
}

TEST_F(SecuritySimTest, OwnNumberNeedsTheSim)
{
    modem([](auto& s) {
        // The number is stored, but the SIM still waits for its PIN, so the modem does not give it
        // out and the buffer stays empty.
        s.security.sim.pinLock = true;
        s.security.settings.ownNumbers = {{"", "+8613800000001"}};
    });
    char number[64] = {};
    EXPECT_EQ(CNUM_Exec(number, sizeof(number)), PEM_ERROR_FALSE);
    EXPECT_STREQ(number, "");
}

} // namespace
} // namespace pemtest::security
