// Every vendor read executor on answers it cannot use: a malformed "OK"
// answer, "ERROR", "+CME ERROR" and no answer at all give PEM_ERROR_FALSE and
// leave the caller's memory exactly as it was.
#include <functional>
#include <string>
#include <vector>

#include "VendorSimFixture.h"
#include "at/vendor/CdmaExecutors.h"
#include "at/vendor/CdmaPin.h"
#include "at/vendor/VendorIdentity.h"
#include "at/vendor/VendorNetwork.h"
#include "at/vendor/VendorSimSettings.h"

namespace {

using modemsim::Form;
using modemsim::Reply;
using pemtest::vendor::Marked;
using pemtest::vendor::VendorSimTest;

// The name and form tell the simulator which command to answer, and call runs the matching
// executor on marked memory, so one loop can drive executors with quite different outputs.
struct Row {
    const char* name;
    Form form;
    std::function<int(Marked&)> call;
    std::vector<std::string> malformed; // answer lines before "OK", one case each
};

// Outputs of n numbers side by side in the marked memory.
template <typename F>
std::function<int(Marked&)> numbers(F f)
{
    // The offsets step by 4, the size of an s32, so the five outputs do not overlap. A call with
    // fewer outputs ignores the last pointers, and their bytes must then stay untouched too.
    return [f](Marked& m) { return f(m.as<s32>(0), m.as<s32>(4), m.as<s32>(8), m.as<s32>(12), m.as<s32>(16)); };
}

// The table is built on the first call and shared by the tests. The order of its rows matters:
// NoAnswer takes the +ZPAS row by its index 3, so a row put in above it shifts that index.
const std::vector<Row>& rows()
{
    // A command may stand here once per form, as +ZRSSI does for Execute and Read, because each
    // form has an executor with rules of its own. An empty list of malformed lines still leaves
    // the case without an answer line and the error results. Some lines are wrong by size alone:
    // "much too long" has 13 characters for a 12-byte text, and 4294967296 is 2 to the power of
    // 32.
    static const std::vector<Row> table = {
        {"+ZRSSI", Form::Execute, [](Marked& m) { return ZRSSI_Exec(m.as<_KV_RES_ZRSSI_T>()); },
         {"+ZRSSI: -75,-10", "+ZRSSI: -75,x,-80", "+ZRSSI: -75,,-80", "+ZRSSI: 4294967296,1,2"}},
        {"+ZRSSI", Form::Read, [](Marked& m) { return ZRSSI_LTE_Read(m.as<_KV_RES_ZRSSI_T>()); },
         {"+ZRSSI: ", "+ZRSSI: -80,", "+ZRSSI: a,b,c"}},
        {"+ZCELLINFO", Form::Read, [](Marked& m) { return ZCELLINFO_Read(m.as<_KV_RES_ZCELLINFO_T>()); },
         {"+ZCELLINFO: 1,2", "+ZCELLINFO: 1,2,\"much too long\",3", "+ZCELLINFO: x,2,\"a\",3", "+ZCELLINFO: 1,2,\"a\",b"}},
        {"+ZPAS", Form::Read, [](Marked& m) { return ZPAS_Read(m.as<_KV_RES_ZPAS_T>()); },
         {"+ZPAS: \"UMTS\"", "+ZPAS: \"" + std::string(80, 'U') + "\",\"CS_PS\""}},
        {"+ZDON", Form::Read, [](Marked& m) { return ZDON_Read(m.as<_KV_RES_ZDON_T>()); },
         {"+ZDON: \"Net\",\"460\",\"00\",\"Home\",\"460\",\"00\"", "+ZDON: ,,,\"Home\",\"460\"",
          "+ZDON: \"Net\",\"" + std::string(40, '4') + "\",\"00\",\"Home\",\"460\",\"00\",\"ROAM_OFF\""}},
        {"+ZSNT", Form::Read, numbers([](s32* a, s32* b, s32* c, s32*, s32*) { return ZSNT_Read(a, b, c); }),
         {"+ZSNT: 0,0", "+ZSNT: 0,x,0"}},
        {"+ZDSNT", Form::Read, [](Marked& m) { return ZDSNT_Read(m.as<s32>()); }, {"+ZDSNT: ", "+ZDSNT: x"}},
        {"+ZBANDI", Form::Read, [](Marked& m) { return ZBANDI_Read(m.as<s32>()); }, {"+ZBANDI: \"\""}},
        {"+ZPREFBAND", Form::Read, [](Marked& m) { return ZPREFBAND_Read(m.as<_KV_RES_ZPREFBAND_T>()); },
         {"+ZPREFBAND: ", "+ZPREFBAND: 1,," , "+ZPREFBAND: \"" + std::string(36, '1') + "\""}},
        {"%IPSYS", Form::Read, numbers([](s32* a, s32* b, s32*, s32*, s32*) { return IPSYS_Read(a, b); }),
         {"%IPSYS: 5"}},
        {"%NWSTATE", Form::Execute, [](Marked& m) { return NWSTATE_Exec(m.as<_KV_RES_NWSTATE_T>()); },
         {"%NWSTATE: 0,\"46000\",\"3G\"", "%NWSTATE: x,\"46000\",\"3G\",\"R99\""}},
        {"%IHPLMN", Form::Read,
         [](Marked& m) { return IHPLMN_Read(m.as<char>(0), m.as<char>(KV_IHPLMN_TEXT_SIZE)); },
         {"%IHPLMN: \"460\"", "%IHPLMN: \"460\",\"" + std::string(70, '0') + "\""}},
        {"+ZMSN", Form::Read, [](Marked& m) { return ZMSN_Read(m.as<char>()); }, {std::string(260, 'S')}},
        {"+ZPCB", Form::Read, [](Marked& m) { return ZPCB_Read(m.as<char>()); }, {}},
        {"%IFWR", Form::Execute, [](Marked& m) { return IFWR_Exec(m.as<char>()); }, {}},
        {"^SYSINFO", Form::Execute,
         numbers([](s32* a, s32* b, s32* c, s32* d, s32* e) { return SYSINFO_Exec(a, b, c, d, e); }),
         {"^SYSINFO:2,3,0,5", "^SYSINFO:2,3,0,,1"}},
        {"^PREFMODE", Form::Read, [](Marked& m) { return PREFMODE_Read(m.as<s32>()); }, {"^PREFMODE:"}},
        {"^HDRCSQ", Form::Execute, [](Marked& m) { return HDRCSQ_Exec(m.as<s32>()); }, {"^HDRCSQ: high"}},
        {"^DSDORMANT", Form::Execute, [](Marked& m) { return DSDORMANT_Exec(m.as<s32>()); }, {}},
        {"^MEID", Form::Execute, [](Marked& m) { return MEID_Exec(m.as<s32>()); }, {"^MEID: 0xA1000012345678"}},
        {"^VOLT", Form::Execute, [](Marked& m) { return VOLT_Exec(m.as<s32>()); }, {}},
        {"+ZPPDL", Form::Read, [](Marked& m) { return Zppdl_Read(m.as<s32>()); }, {"+Zppdl: on"}},
        {"+ZOPRT", Form::Read, [](Marked& m) { return ZOPRT_Read(m.as<s32>()); }, {}},
        {"+ZUSIM", Form::Test, [](Marked& m) { return ZUSIM_Test(m.as<s32>()); }, {"+ZUSIM: (0-1)"}},
        {"+ZPINPUK", Form::Test, numbers([](s32* a, s32* b, s32*, s32*, s32*) { return ZPINPUK_Test(a, b); }),
         {"+ZPINPUK: 3", "+ZPINPUK: ,10"}},
        {"%PINNUM", Form::Read, numbers([](s32* a, s32* b, s32*, s32*, s32*) { return PINNUM_Read(a, b); }),
         {"%PINNUM: 3"}},
        {"+ZNCK", Form::Read, [](Marked& m) { return ZNCK_Read(m.as<s32>()); }, {}},
        {"+ZLOCK", Form::Read, numbers([](s32* a, s32* b, s32*, s32*, s32*) { return ZLOCK_Read(a, b); }),
         {"+ZLOCK: 2"}},
        {"+ZSEC", Form::Read, numbers([](s32* a, s32* b, s32*, s32*, s32*) { return ZSEC_Read(a, b); }),
         {"+ZSEC: 2", "+ZSEC: 2,x", "+ZSEC: 2,0abc"}},
        {"^CPIN", Form::Read,
         numbers([](s32* a, s32* b, s32* c, s32*, s32*) { return CPIN_Read_CDMA(a, b, c); }),
         {"^CPIN: SIM PIN,3", "^CPIN: READY,,x,3"}},
    };
    return table;
}

class VendorFailures : public VendorSimTest {
protected:
    // Runs the row once and checks two things: the result, and that the executor wrote nothing to
    // the caller's memory. Both checks go on after a failure, so a single run reports each row
    // that breaks the rule.
    void expectFailure(const Row& row, const std::string& what, int expected = PEM_ERROR_FALSE)
    {
        // New marked memory for each call, so a stray write is reported for the case that made it
        // and not for a later one.
        Marked memory;
        EXPECT_EQ(row.call(memory), expected) << row.name << ": " << what;
        EXPECT_TRUE(memory.untouched()) << row.name << ": " << what;
    }
};

// The final result is "OK" in these cases, so the executor has to find the failure in the data
// itself and may not rely on the result code.
TEST_F(VendorFailures, MalformedAnswers)
{
    for (const Row& row : rows()) {
        // No answer line at all.
        answer(row.name, row.form, {});
        expectFailure(row, "no answer line");
        for (const std::string& line : row.malformed) {
            // The answer is set anew before each call, because the next executor call must meet
            // this line and not the one from the case before.
            answer(row.name, row.form, {line});
            expectFailure(row, line);
        }
    }
}

TEST_F(VendorFailures, ErrorResults)
{
    for (const Row& row : rows()) {
        // A plain ERROR is tested first, since it holds for the whole table, ^CPIN included. The
        // CME case follows after the exception for that one row.
        answerWith(row.name, row.form, Reply::error());
        expectFailure(row, "ERROR");
        // The CDMA PIN state maps device errors to codes of its own (see CdmaSimTest).
        if (std::string(row.name) == "^CPIN") continue;
        answerWith(row.name, row.form, Reply::cme("operation not supported"));
        expectFailure(row, "+CME ERROR");
    }
}

TEST_F(VendorFailures, NoAnswer)
{
    // The fault is set for the command text with its "?", which is the line that ZPAS_Read sends.
    sim->setNoAnswer("+ZPAS?");
    expectFailure(rows()[3], "no answer");
    // Guards the fixed index: if the table is reordered, this check fails and tells the reader
    // that the call above ran another command.
    ASSERT_EQ(std::string(rows()[3].name), "+ZPAS");
    // The modem answers again: the next transaction works.
    sim->clearFaults();
    _KV_RES_ZPAS_T zpas{};
    EXPECT_EQ(ZPAS_Read(&zpas), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(zpas.networkType, "UMTS");
}

// The outputs are checked before the modem is spoken to. This gives PEM_ERROR_INVALID_PARAMETER,
// while an unusable answer gives PEM_ERROR_FALSE, so a caller can tell its own mistake from a
// modem failure.
TEST_F(VendorFailures, MissingOutputsSendNothing)
{
    EXPECT_EQ(ZRSSI_Exec(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZDON_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
    s32 v = 0;
    // One missing output among several is enough to refuse the call, whether it stands in the
    // middle, as here, or last, as in CPIN_Read_CDMA below.
    EXPECT_EQ(ZSNT_Read(&v, nullptr, &v), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(IHPLMN_Read(nullptr, nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZMSN_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(HWVER_Exec(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CPIN_Read_CDMA(&v, &v, nullptr), PEM_ERROR_INVALID_PARAMETER);
    // The empty command list is the proof that the calls above were refused before anything was
    // sent. Keep successful calls out of this test, as they would fill the list.
    EXPECT_TRUE(commands().empty());
}

} // namespace
