// The simulated modem's own answers to the general, network and packet
// commands, byte for byte as a 3GPP TS 27.007 modem frames them (and as the
// vendor data-call commands are specified), without any SDK code between.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "PortClient.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"

namespace {

// Sends command lines straight to the simulator's AT port and compares the raw bytes that come
// back.
class SimAnswerFormats : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        // The network scan of AT+COPS=? would otherwise hold up its answer.
        sim->withState([](modemsim::ModemState& s) { s.network.scanDelay = std::chrono::milliseconds(0); });
        at = std::make_unique<simtest::PortClient>(sim->linkPath(modemsim::Role::At));
        // The echo is still on for this one command, so its answer begins with the command text.
        // Afterwards the answers start with the modem's own bytes, as the rows expect.
        ASSERT_EQ(at->transact("ATE0"), "ATE0\r\r\nOK\r\n");
    }

    // Declared before the client, so it is destroyed after it: the port is closed while the
    // simulator still exists.
    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<simtest::PortClient> at;
};

TEST_F(SimAnswerFormats, Answers)
{
    struct Row {
        std::string command;
        std::string answer; // up to and with the final result
        // Text that ends the wait for an answer. Rows that end in an error, or in a notice after
        // the OK, set their own, because the default would be missing or would come too early.
        std::string final = "\r\nOK\r\n";
    };
    // The rows share one modem and depend on their order. AT+CREG=2 makes the second AT+CREG?
    // carry cell data, AT+ZMCON=1 turns the empty IPv4 addresses into real ones, and AT+CGATT=0
    // makes the last AT+ZMCON=1 fail. A new row that changes state affects those below it.
    const std::vector<Row> rows = {
        {"AT+CIMI", "\r\n460001234567890\r\n\r\nOK\r\n"},
        {"AT+CRSM=176,12258,0,0,10,", "\r\n+CRSM: 144,0,\"98680021436587092143\"\r\n\r\nOK\r\n"},
        {"AT+CRSM=176,28599,0,0,4", "\r\n+CRSM: 148,4\r\n\r\nOK\r\n"},
        {"AT+CRSM=176", "\r\n+CME ERROR: incorrect parameters\r\n", "\r\n+CME ERROR: "},
        {"AT+CREG?", "\r\n+CREG: 0,1\r\n\r\nOK\r\n"},
        {"AT+CREG=2", "\r\nOK\r\n"},
        {"AT+CREG?", "\r\n+CREG: 2,1,\"2A3B\",\"01C2D3E4\",2\r\n\r\nOK\r\n"},
        {"AT+CGREG?", "\r\n+CGREG: 0,1\r\n\r\nOK\r\n"},
        {"AT+CSQ", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n"},
        {"AT+COPS?", "\r\n+COPS: 0,0,\"PEM Telecom\",2\r\n\r\nOK\r\n"},
        {"AT+COPS=?",
         "\r\n+COPS: (2,\"PEM Telecom\",\"PEMTEL\",\"46000\",2),(1,\"Other Net\",\"OTHER\",\"46001\",2),"
         "(3,\"Barred Net\",\"BARRED\",\"46002\",0),,(0-4),(0-2)\r\n\r\nOK\r\n"},
        {"AT+COPS=1,2,\"46002\"", "\r\n+CME ERROR: network not allowed - emergency calls only\r\n", "\r\n+CME ERROR: "},
        {"AT+CGATT?", "\r\n+CGATT: 1\r\n\r\nOK\r\n"},
        {"AT+CGACT=1,1", "\r\nOK\r\n"},
        {"AT+CGACT?", "\r\n+CGACT: 1,1\r\n\r\nOK\r\n"},
        {"AT+IPv4_info?", "\r\n+IPV4_info: \"\",\"\"\r\n\r\nOK\r\n"},
        {"AT+ZMCON=1", "\r\nOK\r\n\r\n+CON_STATUS: 2,\"IPv4\"\r\n", "\"IPv4\"\r\n"},
        {"AT+IPv4_info?", "\r\n+IPV4_info: \"10.11.12.13\",\"10.11.12.14\"\r\n\r\nOK\r\n"},
        {"AT+CON_STATUS?", "\r\n+CON_STATUS: 2,\"IPv4\"\r\n\r\n+CON_STATUS: 0,\"IPv6\"\r\n\r\nOK\r\n"},
        {"AT+ZMCONV6=1,1", "\r\nOK\r\n\r\n+CON_STATUS: 2,\"IPv6\"\r\n", "\"IPv6\"\r\n"},
        {"AT+IPv6_info?", "\r\n+IPV6_info: \"2001:db8::53\",\"2001:db8::54\",\"fe80::1\"\r\n\r\nOK\r\n"},
        {"AT+ZMCON=0", "\r\nOK\r\n\r\n+CON_STATUS: 0,\"IPv4\"\r\n", "\"IPv4\"\r\n"},
        {"AT+CGATT=0", "\r\nOK\r\n"},
        {"AT+ZMCON=1", "\r\nOK\r\n\r\n+ZMCON: 1,1\r\n", "1,1\r\n"}, // detached: the call fails
    };
    for (const auto& row : rows) {
        // The result is dropped on purpose: bytes left from the row before must not open this
        // answer, which is compared whole.
        at->take();
        EXPECT_EQ(at->transact(row.command, row.final), row.answer) << row.command;
    }
}

} // namespace
