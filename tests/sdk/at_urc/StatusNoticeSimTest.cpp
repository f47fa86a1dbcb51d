// Status notices sent by the simulated modem reach the registered functions
// through the transport's unsolicited-result thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "NoticeRecorder.h"
#include "TransportFixture.h"
#include "at/urc/AtNotifyStatus.h"

namespace {

using namespace std::chrono_literals;

using urctest::g_calls;
using urctest::record;

void registerStatusNotices()
{
    RegCregNotifyCallBack([](s32 s, char* lac, char* cell) { record("creg", s, lac, cell); });
    RegEcmConnectStatusCallBack([](s32 ok, s32 v) { record("ecm", ok, v); });
    RegEcmConnectStatusCallBackIpv6([](s32 ok, s32 v) { record("ecm6", ok, v); });
    RegConStatusCallBack([](s32 s, char* family) { record("con", s, family); });
    RegIceraNdisEventCallBack([](s32 state) { record("ndis", state); });
    RegGpsDataChangeCallBack([](s32 a, s32 b, s32 c, s32 d, s32 e, s32 f, s32 g) { record("gps", a, b, c, d, e, f, g); });
    RegGpsErrorCallBack([](s32 e) { record("gpserror", e); });
    RegGpsMeasureCallBack([](s32 eph, s32 alm, s32 n, s32* prn, s32* cno) {
        // The first and the last of sixteen pairs are recorded. Three numbers precede the pairs,
        // so pair i sits at positions 4+2i and 5+2i: pair 0 is 4,5 and pair 15 is 34,35. With just
        // 20 numbers the last pair is not filled and reads 0,0.
        record("measure", eph, alm, n, prn[0], cno[0], prn[15], cno[15]);
    });
    RegGpsEventCallBack([](s32 e) { record("gpsevent", e); });
    RegXtraValidityCallBack([](s32 w, s32 o, s32 d) { record("xtra", w, o, d); });
    RegXtraFileInjectEventCallBack([](char* r) { record("xtrafile", r); });
    RegCdmaRSSIFullCallBack([](s32 v) { record("rssi", v); });
    RegCdmaSYSChangeCallBack([](s32 v) { record("mode", v); });
    RegCdmaSIMChangeCallBack([](s32 v) { record("simst", v); });
}

std::string measureLine(int numbers)
{
    std::string line = "+ZGMEASURE: ";
    // Each number equals its position in the line, so a recorded value tells which field it was
    // taken from; measureLine(3) gives "+ZGMEASURE: 1,2,3".
    for (int i = 1; i <= numbers; ++i) line += (i > 1 ? "," : "") + std::to_string(i);
    return line;
}

class StatusNoticeSimTest : public pemtest::at::TransportSimTest {};

TEST_F(StatusNoticeSimTest, EachNoticeCallsItsFunctionWithTheSpecifiedValues)
{
    registerStatusNotices();
    EXPECT_EQ(RegCregNotifyCallBack(nullptr), 0); // keeps the one registered
    // Several values are translated on the way. The first +ZMCON number 0 arrives as 1 and 2 as 0;
    // +CON_STATUS 1 arrives as 0 while 2 stays 2; the second %IPDPACT number 1 becomes 2, 2
    // becomes 1 and 7 becomes 0. In the +ZGPS_XTRA_VALID row 65537 is 65536 + 1 and arrives as 1,
    // its low 16 bits.
    const struct {
        std::string line;
        std::string call;
    } cases[] = {
        {"+CREG: 1,\"00C3\",\"0010\",7", "creg(1,00C3,0010)"},
        {"+CREG: 1", "creg(1,,)"},
        {"+CREG: 5,\"\",\"A1B2\"", "creg(5,,A1B2)"},
        {"+ZMCON: 0,1", "ecm(1,1)"},
        {"+ZMCON: 2,0", "ecm(0,0)"},
        {"+ZMCONV6: 0,1", "ecm6(1,1)"},
        {"+CON_STATUS: 2,\"IPv6\"", "con(2,IPv6)"},
        {"+CON_STATUS: 1,IPv4", "con(0,IPv4)"},
        {"%IPDPACT: 1,1,0", "ndis(2)"},
        {"%IPDPACT: 1,2,0", "ndis(1)"},
        {"%IPDPACT: 1,7,0", "ndis(0)"},
        {"+ZGPSR: 11,22,1,0,120,30,40", "gps(11,22,1,0,120,30,40)"},
        {"+ZGPSERROR: 5", "gpserror(5)"},
        {measureLine(35), "measure(1,2,3,4,5,34,35)"},
        {measureLine(20), "measure(1,2,3,4,5,0,0)"},
        {"+GPSEVENT: 3", "gpsevent(3)"},
        {"+ZGPS_XTRA_VALID: 1500,2,168", "xtra(1500,2,168)"},
        {"+ZGPS_XTRA_VALID: 65537,2,168", "xtra(1,2,168)"},
        {"+ZGPS_XTRA_FILE_DOWN: SUCCESS", "xtrafile(SUCCESS)"},
        {"^HRSSILVL: 60", "rssi(60)"},
        {"^MODE: 8", "mode(8)"},
        {"^SIMST: 255", "simst(255)"},
    };
    for (const auto& c : cases) {
        sim->injectUnsolicited(c.line);
        // Waiting after each line keeps a single notice under way, so a failure names the line
        // that caused it.
        EXPECT_EQ(g_calls.next(), c.call) << c.line;
    }
}

// Registration notices in the shapes real modems send: the read form with
// <n> first (told by the position of the state), zero-padded numbers, the
// location unquoted, no blank after the colon, further fields after the cell.
TEST_F(StatusNoticeSimTest, RegistrationNoticesInTheShapesModemsSend)
{
    registerStatusNotices();
    // The second field decides which form it is. In 2,1,"00C3","0010" a state follows, so 2 is <n>
    // and the state is 1; in 2,"00C3","0010" a location follows, so 2 is the state itself. An
    // unquoted 00C3 must count as a location, and a 2 after the cell id must not be taken for a
    // state.
    const struct {
        std::string line;
        std::string call;
    } cases[] = {
        {"+CREG: 2,1,\"00C3\",\"0010\"", "creg(1,00C3,0010)"},
        {"+CREG: 2,5,\"00C3\",\"0010\",7", "creg(5,00C3,0010)"},
        {"+CREG: 2,3", "creg(3,,)"},
        {"+CREG: 01,00C3,0010", "creg(1,00C3,0010)"},
        {"+CREG: 5,00C3,0010,7", "creg(5,00C3,0010)"},
        {"+CREG: 1,\"00C3\",\"0010\",2", "creg(1,00C3,0010)"},
        {"+CREG:2,\"00C3\",\"0010\"", "creg(2,00C3,0010)"}, // no blank after the colon
        // Further fields after the cell id (technology, cause type, reject cause).
        {"+CREG: 3,1,\"00C3\",\"0010\",7,0,11", "creg(1,00C3,0010)"},
        {"+CREG: 2,5,\"00C3\",\"0010\",7,1", "creg(5,00C3,0010)"},
        {"+CREG: 3,\"00C3\",\"0010\",7,0,11", "creg(3,00C3,0010)"},
        {"+CREG: 1,\"00C3\",\"0010\",7,0", "creg(1,00C3,0010)"},
        // Blanks inside the area code's and cell id's digits, quoted or not.
        {"+CREG: 1,\"00 C3\",\" 0010\"", "creg(1,00C3,0010)"},
        {"+CREG: 2,1,00 C3,0 010,7", "creg(1,00C3,0010)"},
    };
    for (const auto& c : cases) {
        sim->injectUnsolicited(c.line);
        EXPECT_EQ(g_calls.next(), c.call) << c.line;
    }
}

TEST_F(StatusNoticeSimTest, NoticesThatCarryNothingDoNotDisturbTheOthers)
{
    registerStatusNotices();
    // The ^MODE notice at the end is a marker: calls are recorded in order, so if mode(4) is the
    // first one seen, the four lines before it called nothing.
    for (const char* line : {"+ZDONR: \"PEM\"", "+ZPASR: \"UMTS\"", "+ZUnsupport: 3", "+ZMTime: 26", "^MODE: 4"}) {
        sim->injectUnsolicited(line);
    }
    EXPECT_EQ(g_calls.next(), "mode(4)");

    RegXtraTimeInjectEventCallBack([] { record("timeinject"); });
    // Called directly on the test's own thread, so the record is already there when next() looks;
    // the handler needs no result record to report the event.
    EXPECT_EQ(ZGPS_XTRA_TIME_INJEC_Notify(nullptr), 0);
    EXPECT_EQ(g_calls.next(), "timeinject()");
}

} // namespace
