// Registration, signal and operator executors against the simulated modem.
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExecSimFixture.h"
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
