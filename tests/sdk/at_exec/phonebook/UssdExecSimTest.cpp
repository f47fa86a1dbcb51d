// The USSD executors against the simulated network: the command lines of
// both families, the Icera answer handed to the notice handler before the
// send returns, and the texts that never reach the modem.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ExecSimFixture.h"
#include "at/AtTable.h"
#include "at/exec/Standard_USSD_AtWrapper.h"

namespace {

using Commands = std::vector<std::string>;

// The executor hands a notice on from the caller's thread, the notice queue
// from its own: both record here.
std::mutex g_handedLock;
std::string g_handed;
std::atomic<int> g_calls{0};

void recordNotice(AT_RES_T* result)
{
    std::lock_guard lock(g_handedLock);
    g_handed.assign(result->text);
    ++g_calls;
}

std::string handed()
{
    std::lock_guard lock(g_handedLock);
    return g_handed;
}

class UssdExec : public pemtest::exec::ExecSimTest {
protected:
    void SetUp() override
    {
        ExecSimTest::SetUp();
        {
            std::lock_guard lock(g_handedLock);
            g_handed.clear();
        }
        g_calls = 0;
        ASSERT_EQ(AtUrc_SetHandler("CUSD_Notify", recordNotice), 0);
    }
    void TearDown() override
    {
        AtUrc_SetHandler("CUSD_Notify", nullptr);
        ExecSimTest::TearDown();
    }
};

TEST_F(UssdExec, StandardSendsTheCodeUnquotedAndTheAnswerFollowsAsNotice)
{
    ASSERT_EQ(CUSD_SetFor(5, "*100#", 0), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(sim->waitForSent(sim->primaryPort(), "+CUSD: 0,\"Balance: 12.34 EUR\",15"));
    ASSERT_EQ(CUSD_CancelFor(0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+CUSD=1,*100#,15", "AT+CUSD=2,,0"}));
}

TEST_F(UssdExec, IceraHandsTheAnswerToTheNoticeHandlerBeforeReturning)
{
    sim->withState([](modemsim::ModemState& s) { s.family = "icera"; });
    ASSERT_EQ(CUSD_SetFor(5, "*100#", 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(g_calls, 1);
    EXPECT_NE(handed().find("Balance: 12.34 EUR"), std::string::npos) << handed();
    ASSERT_EQ(CUSD_CancelFor(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+CUSD=1,\"*100#\",15", "AT+CUSD=2,\"\",0"}));
    EXPECT_EQ(g_calls, 1);
}

TEST_F(UssdExec, LengthIsClippedAndTextsAreChecked)
{
    const std::string code(1000, '1');
    ASSERT_EQ(CUSD_SetFor(1000, code.c_str(), 0), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CUSD_SetFor(3, "*100#", 0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+CUSD=1," + std::string(799, '1') + ",15", "AT+CUSD=1,*10,15"}));

    sim->clearTranscript();
    for (const char* bad : {"*1\"00#", "*100#\r", "*100#\x1a", "a,b", "a;b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CUSD_SetFor(static_cast<s32>(std::strlen(bad)), bad, 0), PEM_ERROR_INVALID_PARAMETER);
    }
    // Quoted, separators are text.
    EXPECT_EQ(CUSD_SetFor(3, "a,b", 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(CUSD_SetFor(3, nullptr, 0), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(commands(), Commands{"AT+CUSD=1,\"a,b\",15"});
}

} // namespace
