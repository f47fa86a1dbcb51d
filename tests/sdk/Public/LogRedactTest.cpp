/*
 * Feeds modem command and reply text to maskModemSecrets and compares the whole result, so text
 * around a secret must survive unchanged.
 */
#include "Public/LogRedact.h"

#include <gtest/gtest.h>

namespace {

TEST(LogRedact, MasksSecretParametersOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Which parameter is masked depends on the command: CPIN loses everything after =, CPWD keeps
    // its first parameter, and CLCK hides only the third, so a trailing ",1" stays. Command names
    // match in either case, and line ends or ; limit the masking to one command.
    const Case cases[] = {
        {"AT+CPIN=\"1234\"\r", "AT+CPIN=***\r"},
        {"AT+CPIN=12345678,4321\r", "AT+CPIN=***\r"},
        {"at+cpin=\"1234\"\r", "at+cpin=***\r"},
        {"AT^CPIN=\"1234\",\"5678\"\r", "AT^CPIN=***\r"},
        {"AT+CPWD=\"SC\",\"1234\",\"4321\"\r", "AT+CPWD=\"SC\",***\r"},
        {"AT+CLCK=\"SC\",1,\"1234\"\r", "AT+CLCK=\"SC\",1,***\r"},
        {"AT+CLCK=\"SC\",1,\"1234\",1\r", "AT+CLCK=\"SC\",1,***,1\r"},
        {"AT+CLCK=\"SC\",2\r", "AT+CLCK=\"SC\",2\r"},
        {"AT+ZPSWD=1234\r", "AT+ZPSWD=***\r"},
        {"\r\n+ZPSWD: 1234\r\n\r\nOK\r\n", "\r\n+ZPSWD:***\r\n\r\nOK\r\n"},
        {"AT+CPIN?\r", "AT+CPIN?\r"},
        {"\r\n+CPIN: READY\r\n", "\r\n+CPIN: READY\r\n"},
        {"AT+CSQ\r\r\n+CSQ: 20,99\r\n", "AT+CSQ\r\r\n+CSQ: 20,99\r\n"},
        {"AT+CPIN=\"1234\"\rAT+CPIN=\"9\"", "AT+CPIN=***\rAT+CPIN=***"},
        {"\x01\x02AT+CPIN=\"1234\"\r", "\x01\x02AT+CPIN=***\r"},
        {"AT+CMEE=2;+CPIN=\"1234\";+CSQ\r", "AT+CMEE=2;+CPIN=***;+CSQ\r"},
        {"AT+ZNCK=\"12345678\"\r", "AT+ZNCK=***\r"},
        {"", ""},
    };
    for (const auto& tc : cases) EXPECT_EQ(pem::log::maskModemSecrets(tc.in), tc.out) << tc.in;
}

} // namespace
