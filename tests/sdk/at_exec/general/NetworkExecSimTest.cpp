// Registration, signal and operator executors against the simulated modem.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "ExecSimFixture.h"
#include "at/exec/AtCommandLine.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/Standard_Network_AtWrapper.h"

namespace {

using Commands = std::vector<std::string>;
using modemsim::ModemState;

class NetworkExec : public pemtest::exec::ExecSimTest {};

// The +CREG read completes on its "+CREG: " line, before the modem's OK
// (the engine's rule for this command); each test therefore ends with it,
// so that late OK cannot be taken for the answer of a later command.
TEST_F(NetworkExec, RegistrationWithLocation)
{
    ASSERT_EQ(CREG_Set(2), PEM_ERROR_SUCCESS);
    _KV_RES_CREG_T creg{};
    ASSERT_EQ(CREG_Read(&creg), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+CREG=2", "AT+CREG?"}));
    EXPECT_EQ(creg.n, 2);
    EXPECT_EQ(creg.stat, 1);
    EXPECT_STREQ(creg.lac, "2A3B");
    EXPECT_STREQ(creg.ci, "01C2D3E4");
}

// Mode 0 reports the status alone: the texts stay empty.
TEST_F(NetworkExec, RegistrationStatusAlone)
{
    sim->withState([](ModemState& s) { s.network.circuit.stat = 5; });
    _KV_RES_CREG_T creg{};
    ASSERT_EQ(CREG_Read(&creg), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), Commands{"AT+CREG?"});
    EXPECT_EQ(creg.n, 0);
    EXPECT_EQ(creg.stat, 5);
    EXPECT_STREQ(creg.lac, "");
    EXPECT_STREQ(creg.ci, "");
}

TEST_F(NetworkExec, PacketRegistrationAndSignal)
{
    ASSERT_EQ(CGREG_Set(1), PEM_ERROR_SUCCESS);
    s32 cgreg[2] = {-1, -1};
    ASSERT_EQ(CGREG_Read(cgreg), PEM_ERROR_SUCCESS);
    EXPECT_EQ(cgreg[0], 1);
    EXPECT_EQ(cgreg[1], 1);

    sim->withState([](ModemState& s) { s.network.rssi = 27; });
    s32 rssi = -1;
    ASSERT_EQ(CSQ_Exec(&rssi), PEM_ERROR_SUCCESS);
    EXPECT_EQ(rssi, 27);

    EXPECT_EQ(commands(), (Commands{"AT+CGREG=1", "AT+CGREG?", "AT+CSQ"}));
}

TEST_F(NetworkExec, RefusedOrFailedReadsLeaveOutputs)
{
    shortSeconds();
    sim->setNoAnswer("+CSQ");
    s32 rssi = -1;
    EXPECT_EQ(CSQ_Exec(&rssi), PEM_ERROR_FALSE);
    EXPECT_EQ(rssi, -1);

    EXPECT_EQ(CREG_Set(7), PEM_ERROR_FALSE); // +CME ERROR
    EXPECT_EQ(CREG_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(COPS_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(NetworkExec, OperatorRead)
{
    _KV_COPS_PARA_T cops{};
    ASSERT_EQ(COPS_Read(&cops), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), Commands{"AT+COPS?"});
    EXPECT_EQ(cops.mode, 0);
    EXPECT_EQ(cops.format, 0);
    EXPECT_STREQ(cops.oper, "PEM Telecom");
    EXPECT_EQ(cops.accessTechnology, 2);
}

struct SelectRow {
    _KV_COPS_PARA_T cops;
    int icera;
    std::string line; // empty: nothing reaches the port
    int rc;
};

TEST_F(NetworkExec, OperatorSelectionLines)
{
    const std::vector<SelectRow> rows = {
        {{1, 2, "46001", 2}, 0, "AT+COPS=1,2,46001,2", PEM_ERROR_SUCCESS},
        {{1, 2, "46000", 2}, 1, "AT+COPS=1,2,\"46000\",2", PEM_ERROR_SUCCESS},
        {{1, 0, "Other Net", 2}, 1, "AT+COPS=1,0,\"Other Net\",2", PEM_ERROR_SUCCESS},
        {{3, 2, "", 0}, 1, "AT+COPS=3,2", PEM_ERROR_SUCCESS},
        {{0, 2, "", 2}, 0, "AT+COPS=0,2,,2", PEM_ERROR_SUCCESS},
        {{1, 2, "46002", 0}, 0, "AT+COPS=1,2,46002,0", PEM_ERROR_FALSE}, // forbidden network
        {{1, 2, "99999", 2}, 1, "AT+COPS=1,2,\"99999\",2", PEM_ERROR_FALSE}, // no such network
        {{1, 0, "Other Net", 2}, 0, "", PEM_ERROR_INVALID_PARAMETER},  // a name cannot go unquoted
        {{1, 2, "46001\r\nAT+CFUN=0", 2}, 0, "", PEM_ERROR_INVALID_PARAMETER},
        {{1, 0, "Other\"Net", 2}, 1, "", PEM_ERROR_INVALID_PARAMETER},
        {{1, 2, "4600x", 2}, 1, "", PEM_ERROR_INVALID_PARAMETER},
    };
    for (const auto& row : rows) {
        sim->clearTranscript();
        EXPECT_EQ(COPS_SetFor(&row.cops, row.icera), row.rc) << row.cops.oper;
        EXPECT_EQ(commands(), row.line.empty() ? Commands{} : Commands{row.line}) << row.cops.oper;
    }
    EXPECT_EQ(COPS_SetFor(nullptr, 0), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(NetworkExec, ManualSelectionShowsInTheRead)
{
    const _KV_COPS_PARA_T manual{1, 2, "46001", 2};
    ASSERT_EQ(COPS_Set(&manual), PEM_ERROR_SUCCESS); // the configuration names no Icera device
    EXPECT_EQ(commands(), Commands{"AT+COPS=1,2,46001,2"});
    _KV_COPS_PARA_T cops{};
    ASSERT_EQ(COPS_Read(&cops), PEM_ERROR_SUCCESS);
    EXPECT_EQ(cops.mode, 1);
    EXPECT_EQ(cops.format, 2);
    EXPECT_STREQ(cops.oper, "46001");
    _KV_RES_CREG_T creg{};
    ASSERT_EQ(CREG_Read(&creg), PEM_ERROR_SUCCESS);
    EXPECT_EQ(creg.stat, 5); // a network other than the home network: roaming
}

// Leaving the network is announced by a +CREG notice when notices are on.
TEST_F(NetworkExec, DeregistrationIsAnnounced)
{
    ASSERT_EQ(CREG_Set(2), PEM_ERROR_SUCCESS);
    const _KV_COPS_PARA_T leave{2, 2, "", 0};
    ASSERT_EQ(COPS_Set(&leave), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"AT+CREG=2", "AT+COPS=2,2,,0"}));
    EXPECT_TRUE(sim->waitForSent(sim->primaryPort(), "\r\nOK\r\n\r\n+CREG: 0\r\n"));
    _KV_COPS_PARA_T cops{};
    ASSERT_EQ(COPS_Read(&cops), PEM_ERROR_SUCCESS);
    EXPECT_EQ(cops.mode, 2);
    EXPECT_STREQ(cops.oper, "");
}

TEST_F(NetworkExec, NetworkScan)
{
    auto list = std::make_unique<AT_COPS_LIST_T>();
    ASSERT_EQ(COPS_Test(list.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), Commands{"AT+COPS=?"});
    ASSERT_GE(list->count, 3);
    EXPECT_EQ(list->items[0].status, 2);
    EXPECT_STREQ(list->items[0].longName, "PEM Telecom");
    EXPECT_STREQ(list->items[0].shortName, "PEMTEL");
    EXPECT_STREQ(list->items[0].numeric, "46000");
    EXPECT_EQ(list->items[0].act, 2);
    EXPECT_EQ(list->items[2].status, 3);
    EXPECT_STREQ(list->items[2].numeric, "46002");
}

// A modem that puts each operator on a line of its own, the lists of modes
// and formats last: the scan lists the operators alone.
TEST_F(NetworkExec, NetworkScanSpreadOverLines)
{
    sim->setHandler("+COPS", modemsim::Form::Test, [](ModemState&, const modemsim::Request&) {
        return modemsim::Reply::ok({"+COPS: (2,\"PEM Telecom\",\"PEMTEL\",\"46000\",2),",
                                    "(1,\"Other (North)\",\"OTHER\",\"46001\",7),", ",(0-4),(0-2)"});
    });
    auto list = std::make_unique<AT_COPS_LIST_T>();
    ASSERT_EQ(COPS_Test(list.get()), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->items[0].numeric, "46000");
    EXPECT_STREQ(list->items[1].longName, "Other (North)");
    EXPECT_EQ(list->items[1].act, 7);
}

// The scan waits with the long time-out of +COPS (180 s), where a command
// with the usual 5 s gives up: with a "second" of 20 ms, a half-second scan
// passes and a half-second +CSQ does not.
TEST_F(NetworkExec, ScanWaitsLongerThanOtherCommands)
{
    shortSeconds();
    sim->withState([](ModemState& s) { s.network.scanDelay = std::chrono::milliseconds(500); });
    auto list = std::make_unique<AT_COPS_LIST_T>();
    EXPECT_EQ(COPS_Test(list.get()), PEM_ERROR_SUCCESS);
    EXPECT_GE(list->count, 3);

    sim->setDelay("+CSQ", std::chrono::milliseconds(500));
    s32 rssi = -1;
    EXPECT_EQ(CSQ_Exec(&rssi), PEM_ERROR_FALSE);
    EXPECT_EQ(rssi, -1);
}

} // namespace

namespace {

using pem::at::exec::AtCommandLine;

struct LinePart {
    u16 id;
    AtCmdForm form;
    const char* parameters;
};
// AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZDON?;+ZRSSI
const LinePart kNetworkLine[] = {{9, AT_FORM_EXEC, ""},     {63, AT_FORM_SET, "2"},     {63, AT_FORM_READ, ""},
                                 {63, AT_FORM_SET, "0"},    {4132, AT_FORM_READ, ""},   {4128, AT_FORM_READ, ""},
                                 {4144, AT_FORM_EXEC, ""}};

// Several commands on one line: one line written, one final result, and each
// command's answer read as the command alone receives it, however the modem's
// output is cut and with a notice inside the answer (which still reaches the
// notice queue). A line with a failing command tells nothing.
TEST_F(NetworkExec, ALineOfCommandsIsOneExchangeAndEachAnswerReadsAsAlone)
{
    sim->withState([](ModemState& s) {
        s.network.circuit.stat = 5;
        s.vendor.network.serving = {"Far \"Net\"; OK", "262", "01"};
    });
    // What each command receives alone.
    std::vector<std::string> alone;
    for (const LinePart& part : kNetworkLine) {
        pem::at::exec::AtExchange exchange(part.id, part.form);
        ASSERT_EQ(exchange.params("%s", part.parameters), PEM_ERROR_SUCCESS);
        ASSERT_EQ(exchange.run(), PEM_ERROR_SUCCESS);
        alone.emplace_back(part.form == AT_FORM_SET ? std::string_view{} : exchange.data());
    }
    ASSERT_EQ(alone[2], "2,5,\"2A3B\",\"01C2D3E4\",2");

    static std::atomic<int> notices{0};
    notices = 0;
    RegisterUnsolicitadATCallBack([](const char* text, u32) { notices += std::strcmp(text, "\"SM\",3") == 0; });
    struct Case {
        const char* what;
        std::size_t chunk;
        bool noticeInside;
    };
    for (const Case& c : {Case{"whole", 0, false}, Case{"byte by byte", 1, false}, Case{"7-byte pieces", 7, true}}) {
        sim->setChunkSize(c.chunk);
        if (c.noticeInside) sim->injectMidAnswer("+ZPAS?", "+CMTI: \"SM\",3");
        sim->clearTranscript();
        AtCommandLine line;
        for (const LinePart& part : kNetworkLine) ASSERT_TRUE(line.add(part.id, part.form, part.parameters));
        ASSERT_EQ(line.run(), PEM_ERROR_SUCCESS) << c.what;
        EXPECT_EQ(commands(), Commands{"AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZDON?;+ZRSSI"}) << c.what;
        for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(line.answer(i), alone[i]) << c.what << " " << i;
    }
    sim->setChunkSize(0);
    for (int i = 0; i < 200 && notices == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(notices.load(), 1);
    RegisterUnsolicitadATCallBack(nullptr);

    sim->failNext("+ZDON?", 1);
    AtCommandLine failing;
    for (const LinePart& part : kNetworkLine) failing.add(part.id, part.form, part.parameters);
    EXPECT_EQ(failing.run(), PEM_ERROR_FALSE);
    for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(failing.answer(i), "");
}

TEST(AtCommandLineAdd, RefusesWhatCouldBreakTheLine)
{
    struct Case {
        u16 id;
        AtCmdForm form;
        const char* parameters;
        bool added;
    };
    const Case cases[] = {
        {9, AT_FORM_EXEC, "", true},       {63, AT_FORM_SET, "2;+CFUN=0", false}, {63, AT_FORM_SET, "2\r", false},
        {63, AT_FORM_SET, "\"2\"", false}, {1, AT_FORM_READ, "", false},          {7, AT_FORM_EXEC, "", false},
        {63, AT_FORM_READ, "", true},      {63, AT_FORM_READ, "", false}, // a second read of +CREG
        {63, AT_FORM_SET, "0", true},      {9, AT_FORM_ABORT, "", false},
    };
    AtCommandLine line;
    for (const Case& c : cases) EXPECT_EQ(line.add(c.id, c.form, c.parameters), c.added) << c.id << " " << c.parameters;
    EXPECT_EQ(line.text(), "+CSQ;+CREG?;+CREG=0");
    EXPECT_FALSE(line.add(9, AT_FORM_SET, std::string(1100, '1')));
}

} // namespace
