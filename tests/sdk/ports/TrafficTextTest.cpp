/*
 * Checks how modem traffic is turned into loggable text, with secret arguments replaced by *** and
 * control bytes escaped. One table of cases feeds two tests: the whole text in one call, and the
 * same bytes cut in two and passed through a masker that keeps state between chunks. The remaining
 * tests cover byte-by-byte input, the cap on the text and the limit on held lines.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ports/TrafficText.h"

namespace {

using pem::ports::TrafficMasker;
using pem::ports::trafficText;

struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    // Makes gtest print a case by its name and not dump its fields.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class TrafficTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(TrafficTextCases, MasksSecretsAndEscapesControlBytes) {
    EXPECT_EQ(trafficText(GetParam().bytes), GetParam().text);
}

// Every split of the bytes into two chunks gives the same text, and a split
// never lets a secret through.
TEST_P(TrafficTextCases, SplitAnywhereGivesTheSameText) {
    const std::string& bytes = GetParam().bytes;
    // Both ends are included, so an empty first and an empty second chunk are tried too.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        TrafficMasker masker;
        std::string text = masker.next(bytes.substr(0, cut));
        text += masker.next(bytes.substr(cut));
        // Bytes after the last line end are held back until flush, so without it an unfinished
        // line would be missing.
        text += masker.flush();
        EXPECT_EQ(text, GetParam().text) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traffic, TrafficTextCases,
    ::testing::Values(
        Case{"PinEntry", "AT+CPIN=\"1234\"\r", "AT+CPIN=***\\r"},
        Case{"PukAndNewPin", "AT+CPIN=\"12345678\",\"4321\"\r", "AT+CPIN=***\\r"},
        Case{"LowerCaseLock", "at+clck=\"SC\",1,\"0000\"\r", "at+clck=\"SC\",1,***\\r"},
        Case{"PasswordChange", "AT+CPWD=\"SC\",\"1111\",\"2222\"\r", "AT+CPWD=\"SC\",***\\r"},
        Case{"VendorPin", "AT^CPIN=\"1234\"\r", "AT^CPIN=***\\r"},
        Case{"StoredCodeSet", "AT+ZPSWD=2468\r", "AT+ZPSWD=***\\r"},
        Case{"StoredCodeAnswer", "\r\n+ZPSWD: 2468\r\n\r\nOK\r\n", "\\r\\n+ZPSWD:***\\r\\n\\r\\nOK\\r\\n"},
        Case{"QueryKeepsText", "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n", "AT+CPIN?\\r\\r\\n+CPIN: SIM PIN\\r\\n"},
        Case{"AnswerThenCommand", "\r\nOK\r\nAT+CPIN=\"1234\"\r", "\\r\\nOK\\r\\nAT+CPIN=***\\r"},
        Case{"BinaryFrame", std::string("\x7E\x11\x13\x00\xFF\\", 6), "~\\x11\\x13\\x00\\xFF\\\\"},
        Case{"PlainAnswer", "\r\nOK\r\n", "\\r\\nOK\\r\\n"}),
    [](const auto& info) { return info.param.name; });

TEST(TrafficText, SecretSpanningManyChunksStaysHidden) {
    const std::string bytes = "\r\n+ZPSWD: 97531\r\n\r\nOK\r\n";
    TrafficMasker masker;
    std::string text;
    for (char c : bytes) {
        text += masker.next(std::string(1, c));
    }
    EXPECT_EQ(text, "\\r\\n+ZPSWD:***\\r\\n\\r\\nOK\\r\\n");
}

TEST(TrafficText, TextIsCappedAndLongBinaryIsNotHeldBack) {
    TrafficMasker masker;
    // The unfinished command is held back, and the 5000 letters are cut to the cap.
    EXPECT_EQ(masker.next(std::string(5000, 'A') + "\rAT+CPIN=98").size(), pem::ports::kTrafficTextMax);
    // Completes the held line to AT+CPIN=9876, which is masked as a whole; the new partial line
    // "OK" waits for flush.
    EXPECT_EQ(masker.next("76\rOK"), "AT+CPIN=***\\r");
    EXPECT_EQ(masker.flush(), "OK");

    // One byte over the holding limit, with no line end. 0x7E prints as a single '~', so text and
    // frame have equal length.
    const std::string frame(pem::ports::kHeldLineMax + 1, '\x7E');
    EXPECT_EQ(masker.next(frame).size(), frame.size());
}

} // namespace
