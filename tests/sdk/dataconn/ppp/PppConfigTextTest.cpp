// The texts of pppd's files and the checks that keep profile values from
// adding options, secrets entries or chat steps.
#include <gtest/gtest.h>

#include "dataconn/PppConfigCheck.h"
#include "dataconn/PppConfigText.h"

namespace {

using namespace pem::dataconn::ppp;

struct CheckCase {
    const char* what;
    bool (*check)(std::string_view);
    // A std::string rather than a char pointer, because one case has a NUL in the middle:
    // std::string("web\0x", 5) reaches the check with all five bytes.
    std::string value;
    bool valid;
};

// Test names and messages carry the kind and number, not the raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what << (c.valid ? " valid" : " hostile"); }

class PppValueCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(PppValueCheck, AcceptsOnlyHarmlessValues)
{
    const CheckCase& c = GetParam();
    // PrintToString escapes control characters, so a failing value with a line break or NUL stays
    // readable in the message.
    EXPECT_EQ(c.check(c.value), c.valid) << testing::PrintToString(c.value);
}

// A secret may hold a backslash or '#', since the writers put it in quotes and double the
// backslash. Quotes and control characters are refused because they could end the word or the line
// and start a new option or entry. An empty secret or APN is valid, an empty dial number is not.
// The index in a test's name runs over the whole list, so the first APN case is "apn9".
INSTANTIATE_TEST_SUITE_P(
    Values, PppValueCheck,
    testing::Values(
        CheckCase{"secret", isSafeSecretText, "user.name@isp", true},
        CheckCase{"secret", isSafeSecretText, "back\\slash #hash", true},
        CheckCase{"secret", isSafeSecretText, "", true},
        CheckCase{"secret", isSafeSecretText, "web\nnoauth", false},
        CheckCase{"secret", isSafeSecretText, "web\rx", false},
        CheckCase{"secret", isSafeSecretText, std::string("web\0x", 5), false},
        CheckCase{"secret", isSafeSecretText, "web\" * \"x", false},
        CheckCase{"secret", isSafeSecretText, "it's", false},
        CheckCase{"secret", isSafeSecretText, "tab\there", false},
        CheckCase{"apn", isValidApn, "", true},
        CheckCase{"apn", isValidApn, "internet", true},
        CheckCase{"apn", isValidApn, "web.op-1.mnc001.gprs", true},
        CheckCase{"apn", isValidApn, "a.", false},
        CheckCase{"apn", isValidApn, ".a", false},
        CheckCase{"apn", isValidApn, "a..b", false},
        CheckCase{"apn", isValidApn, "inter net", false},
        CheckCase{"apn", isValidApn, "x\"';ATH", false},
        CheckCase{"apn", isValidApn, "x'\nOK ATH", false},
        CheckCase{"apn", isValidApn, "x^M", false},
        CheckCase{"apn", isValidApn, std::string(101, 'a'), false},
        CheckCase{"dial", isValidDialNumber, "*99#", true},
        CheckCase{"dial", isValidDialNumber, "*99***1#", true},
        CheckCase{"dial", isValidDialNumber, "+4930123", true},
        CheckCase{"dial", isValidDialNumber, "", false},
        CheckCase{"dial", isValidDialNumber, "*99#;H", false},
        CheckCase{"dial", isValidDialNumber, "*99#' ABORT", false},
        CheckCase{"dial", isValidDialNumber, std::string(41, '9'), false},
        CheckCase{"dns", isValidIpv4, "10.0.0.1", true},
        CheckCase{"dns", isValidIpv4, "10.0.0.256", false},
        CheckCase{"dns", isValidIpv4, "10.0.0.1\nnameserver 6.6.6.6", false},
        CheckCase{"device", isValidDevicePath, "/dev/modemttyUSB1", true},
        CheckCase{"device", isValidDevicePath, "/dev/tty USB1", false},
        CheckCase{"device", isValidDevicePath, "modemttyUSB1", false}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.what + std::to_string(info.index); });

// A valid PAP profile that each test alters in one or two places. peerDns is left at its default,
// for which the full option text below expects usepeerdns.
DialSettings settings()
{
    DialSettings s;
    s.modemPort = "/dev/modemttyUSB1";
    s.auth = PppAuth::Pap;
    s.user = "web";
    s.password = "pw";
    s.apn = "internet";
    s.dialNumber = "*99#";
    return s;
}

TEST(PppOptionFile, NamesThePortUserAndWhatTheSecretsProvide)
{
    DialSettings s = settings();
    // Three characters, a\b. Inside the quoted word the backslash has to be doubled, because pppd
    // reads a single one as an escape and would look for another name.
    s.user = "a\\b";
    const std::string text = optionFileText(s);
    // The whole text is compared, so an added, lost or moved line fails too. refuse-chap is there
    // because the settings ask for PAP alone.
    EXPECT_EQ(text, "# pppd options of the pemdash dial-up connection\n"
                    "/dev/modemttyUSB1\n"
                    "115200\n"
                    "nodetach\n"
                    "crtscts\n"
                    "modem\n"
                    "noipdefault\n"
                    "defaultroute\n"
                    "noauth\n"
                    "lcp-echo-interval 30\n"
                    "lcp-echo-failure 4\n"
                    "connect \"/usr/sbin/chat -v -f /etc/ppp/chat-kvisp\"\n"
                    "user \"a\\\\b\"\n"
                    "refuse-chap\n"
                    "usepeerdns\n");
    // Text from the writer must be recognised as the SDK's own and a system file must not be;
    // otherwise the SDK's options could be taken for the system's.
    EXPECT_TRUE(isOwnOptionFile(text));
    EXPECT_FALSE(isOwnOptionFile("# system options\nlock\n"));
}

// A protocol is refused exactly when the chosen authentication supplies no secret for it: None
// refuses both, Both refuses neither, and Pap refuses CHAP.
TEST(PppOptionFile, RefusesTheProtocolsWithoutSecrets)
{
    const struct {
        PppAuth auth;
        bool refusePap, refuseChap;
    } cases[] = {{PppAuth::None, true, true}, {PppAuth::Pap, false, true}, {PppAuth::Chap, true, false}, {PppAuth::Both, false, false}};
    for (const auto& c : cases) {
        DialSettings s = settings();
        s.auth = c.auth;
        s.user.clear();
        // Turned off here to cover the other branch: usepeerdns must then be missing altogether.
        s.peerDns = false;
        const std::string text = optionFileText(s);
        SCOPED_TRACE(static_cast<int>(c.auth));
        EXPECT_EQ(text.find("refuse-pap\n") != std::string::npos, c.refusePap);
        EXPECT_EQ(text.find("refuse-chap\n") != std::string::npos, c.refuseChap);
        // An empty name is the "null" of the secrets entry; without authentication none is named.
        EXPECT_EQ(text.find("user \"null\"\n") != std::string::npos, c.auth != PppAuth::None);
        EXPECT_EQ(text.find("usepeerdns"), std::string::npos);
    }
}

TEST(PppChatScript, SetsTheContextAndDials)
{
    DialSettings s = settings();
    // After the ABORT and TIMEOUT lines come pairs of what to wait for and what to send: '' waits
    // for nothing and sends AT, then each OK releases the next command, and the last pair waits
    // for CONNECT. Single quotes keep the double quotes of the CGDCONT command intact. The second
    // argument becomes the TIMEOUT value.
    EXPECT_EQ(chatScriptText(s, 30), "# chat script of the pemdash dial-up connection\n"
                                     "ABORT 'NO CARRIER'\n"
                                     "ABORT 'NO DIALTONE'\n"
                                     "ABORT 'NO ANSWER'\n"
                                     "ABORT 'BUSY'\n"
                                     "ABORT 'ERROR'\n"
                                     "TIMEOUT 30\n"
                                     "'' AT\n"
                                     "OK 'AT+CGDCONT=1,\"IP\",\"internet\"'\n"
                                     "OK 'ATD*99#'\n"
                                     "CONNECT ''\n");
    // Without an APN the context step is left out rather than sent with an empty name.
    s.apn.clear();
    EXPECT_EQ(chatScriptText(s, 5).find("CGDCONT"), std::string::npos);
}

TEST(PppSecrets, EntryIsQuotedAndReplacesOnlyTheSameClient)
{
    // The fields are client, server and secret; "*" lets the entry serve for any server. The three
    // characters p\w become p\\w inside the quotes.
    EXPECT_EQ(secretsEntry("user.name@isp", "p\\w"), "\"user.name@isp\"\t*\t\"p\\\\w\"\n");
    // The empty user gets the same name here as in the option file. The two must agree, as pppd
    // finds the secret by that name.
    EXPECT_EQ(secretsEntry("", ""), "\"null\"\t*\t\"null\"\n");

    // Two lines belong to client web, one quoted and one indented with a server of its own. Both
    // go, since only the unquoted first word is compared; the comment and the other client's line
    // stay as they were.
    const std::string existing = "# Secrets for authentication using PAP\n"
                                 "other\t*\tx\n"
                                 "\"web\"\t*\t\"old\"\n"
                                 "  web  server  older\n";
    EXPECT_EQ(mergeSecrets(existing, secretsEntry("web", "new")),
              "# Secrets for authentication using PAP\n"
              "other\t*\tx\n"
              "\"web\"\t*\t\"new\"\n");
    EXPECT_EQ(mergeSecrets("", secretsEntry("web", "new")), "\"web\"\t*\t\"new\"\n");
}

// Merging depends on reading the client name as pppd does. If the two differed, an old entry for
// the same client could survive beside the new one.
TEST(PppSecrets, FirstWordFollowsPppdQuoting)
{
    EXPECT_EQ(firstPppWord("  \"a b\"\tc"), "a b");
    // Inside one kind of quote the other kind is an ordinary character.
    EXPECT_EQ(firstPppWord("'x\"y' z"), "x\"y");
    EXPECT_EQ(firstPppWord("a\\ b c"), "a b");
    // A comment line has no first word, so it matches no client name and survives a merge.
    EXPECT_EQ(firstPppWord("# comment"), "");
    // Input that ends early still gives a word: a missing closing quote takes the rest of the
    // line, and a final backslash with nothing to escape is dropped.
    EXPECT_EQ(firstPppWord("\"unterminated"), "unterminated");
    EXPECT_EQ(firstPppWord("ends\\"), "ends");
}

TEST(PppResolver, WritesOnlyRealServers)
{
    EXPECT_EQ(resolverText("10.0.0.1", "10.0.0.2"), "nameserver 10.0.0.1\nnameserver 10.0.0.2\n");
    EXPECT_EQ(resolverText("10.0.0.1", "0.0.0.0"), "nameserver 10.0.0.1\n");
    EXPECT_EQ(resolverText("10.0.0.1", ""), "nameserver 10.0.0.1\n");
}

} // namespace
