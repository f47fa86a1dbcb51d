// Applying a profile to the dial-up object writes, installs and backs up
// pppd's files under PEM_SYSROOT; hostile values change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <map>
#include <sys/stat.h>

#include "DialupTestProfile.h"
#include "TempRoot.h"
#include "dataconn/ConnectObj.h"
#include "dataconn/PppConfigFiles.h"
#include "pem/PemErrors.h"

namespace {

namespace fs = std::filesystem;
using ppptest::makeProfile;
using ppptest::ProfileValues;

// Applies profiles to the dial-up object without dialling and checks the options, chat script,
// secrets and resolver files that result. apply() turns a set of values into a ConnectProfile and
// hands it to the object that SetUp created. The tests then compare the files in etc/ppp with the
// expected text, with the copies in wirelessconfig or with a snapshot taken earlier. The system
// options written by SetUp are the reference for backup and restore.
constexpr const char* kSystemOptions = "# system options\nlock\n";

class DialupFilesTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        root.write("dev/modemttyUSB1", ""); // the port monitor only looks for the node
        root.write("etc/ppp/options", kSystemOptions);
        obj = newRasConnectObj();
        ASSERT_NE(obj, nullptr);
    }
    void TearDown() override
    {
        // obj stays null when SetUp stops before or at its creation.
        if (obj)
            obj->Free(obj);
    }

    // Fields that a test doesn't name keep the defaults of ProfileValues, so a call such as
    // apply({.apn = L"other"}) varies just one value.
    s32 apply(const ProfileValues& v = {})
    {
        const ConnectProfile p = makeProfile(v);
        return obj->SetConnectProfile(&p, obj);
    }

    // Returns the permission bits without the file type, or 0 when the file can't be examined, so
    // a missing file also fails a comparison with 0644 or 0600.
    mode_t mode(const std::string& relative) const
    {
        struct stat st {};
        return ::stat(root.file(relative).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // Every file under the root with its contents.
    std::map<std::string, std::string> snapshot() const { return root.files(); }

    ConnectObj* obj = nullptr;
};

TEST_F(DialupFilesTest, ApplyingAProfileWritesInstallsAndBacksUp)
{
    ASSERT_EQ(apply({.user = L"web", .password = L"pw", .authentication = 3}), PEM_ERROR_SUCCESS);

    const std::string options = root.read("etc/ppp/options");
    EXPECT_EQ(options, root.read("wirelessconfig/options"));
    // The line breaks on both sides pin the match to a whole line, so the text can't be found
    // inside a longer option.
    EXPECT_NE(options.find("\n/dev/modemttyUSB1\n"), std::string::npos);
    EXPECT_NE(options.find("\nuser \"web\"\n"), std::string::npos);
    EXPECT_NE(options.find("\nusepeerdns\n"), std::string::npos);
    EXPECT_EQ(options.find("refuse-"), std::string::npos); // both protocols have secrets
    EXPECT_EQ(options.find("pw"), std::string::npos);      // the password stays in the secrets
    EXPECT_EQ(mode("etc/ppp/options"), 0644u);

    const std::string chat = root.read("etc/ppp/chat-kvisp");
    EXPECT_EQ(chat, root.read("wirelessconfig/chat-kvisp"));
    // One string spans both lines, which also checks the order: the APN must be defined directly
    // before the dial.
    EXPECT_NE(chat.find("OK 'AT+CGDCONT=1,\"IP\",\"internet\"'\nOK 'ATD*99#'\n"), std::string::npos);

    for (const char* secrets : {"etc/ppp/pap-secrets", "etc/ppp/chap-secrets"}) {
        EXPECT_EQ(root.read(secrets), "\"web\"\t*\t\"pw\"\n") << secrets;
        EXPECT_EQ(mode(secrets), 0600u) << secrets;
    }
    EXPECT_EQ(root.read("etc/ppp/options_bak"), kSystemOptions);
    EXPECT_EQ(mode("etc/ppp/options_bak"), 0600u);
    // With usepeerdns in the options the DNS servers come from the peer, so no fixed resolver file
    // is written.
    EXPECT_FALSE(root.exists("etc/ppp/resolv.conf"));
}

// Regression: each connect re-read the files it installs into "/etc/ppp" from
// the working directory, where another user may have changed them.
TEST_F(DialupFilesTest, TheSystemFilesComeFromTheCheckedProfileNotFromTheWorkingDirectory)
{
    ASSERT_EQ(apply(), PEM_ERROR_SUCCESS);
    const std::string options = root.read("etc/ppp/options");
    const std::string chat = root.read("etc/ppp/chat-kvisp");
    root.write("wirelessconfig/options", options + "plugin /tmp/evil.so\n");
    root.write("wirelessconfig/chat-kvisp", "'' 'ATD666'\n");
    // The working copies now differ from the installed files. The install must still produce the
    // texts read before the change, without the plugin line and with the profile's own dial
    // number.
    ASSERT_TRUE(pem::dataconn::ppp::installMyConfigFiles()); // as at each connect
    EXPECT_EQ(root.read("etc/ppp/options"), options);
    EXPECT_EQ(root.read("etc/ppp/chat-kvisp"), chat);
}

TEST_F(DialupFilesTest, EachAuthenticationWritesOnlyItsSecretsFile)
{
    const struct {
        int auth;
        bool pap, chap;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auth);
        // Both files are removed before each round; otherwise the one left by authentication 1
        // would still exist when 2 is checked.
        fs::remove(root.file("etc/ppp/pap-secrets"));
        fs::remove(root.file("etc/ppp/chap-secrets"));
        ASSERT_EQ(apply({.authentication = c.auth}), PEM_ERROR_SUCCESS);
        EXPECT_EQ(root.exists("etc/ppp/pap-secrets"), c.pap);
        EXPECT_EQ(root.exists("etc/ppp/chap-secrets"), c.chap);
    }
}

TEST_F(DialupFilesTest, ANewPasswordReplacesTheUsersEntryAndKeepsOthers)
{
    root.write("etc/ppp/pap-secrets", "admin\t*\tadminpw\n");
    ASSERT_EQ(apply({.password = L"first"}), PEM_ERROR_SUCCESS);
    ASSERT_EQ(apply({.password = L"second"}), PEM_ERROR_SUCCESS);
    // The quoted web entry appears once, with the second password, and the unquoted admin line
    // stays first and unchanged.
    EXPECT_EQ(root.read("etc/ppp/pap-secrets"), "admin\t*\tadminpw\n\"web\"\t*\t\"second\"\n");
    EXPECT_EQ(mode("etc/ppp/pap-secrets"), 0600u);
}

TEST_F(DialupFilesTest, FixedDnsServersGoToPppdsResolverFile)
{
    ASSERT_EQ(apply({.autoDns = false, .primaryDns = L"10.1.1.1", .secondaryDns = L"10.1.1.2"}), PEM_ERROR_SUCCESS);
    EXPECT_EQ(root.read("etc/ppp/resolv.conf"), "nameserver 10.1.1.1\nnameserver 10.1.1.2\n");
    EXPECT_EQ(root.read("etc/ppp/options").find("usepeerdns"), std::string::npos);
}

TEST_F(DialupFilesTest, AnEmptyDialNumberKeepsThePreviousOne)
{
    ASSERT_EQ(apply({.dialNumber = L"*99***3#"}), PEM_ERROR_SUCCESS);
    // The empty number falls back to *99***3# from the call before, while the empty APN is taken
    // as given and drops the AT+CGDCONT line from the chat script.
    ASSERT_EQ(apply({.apn = L"", .dialNumber = L""}), PEM_ERROR_SUCCESS);
    const std::string chat = root.read("etc/ppp/chat-kvisp");
    EXPECT_NE(chat.find("OK 'ATD*99***3#'\n"), std::string::npos);
    EXPECT_EQ(chat.find("CGDCONT"), std::string::npos);
}

TEST_F(DialupFilesTest, TheSystemsOptionsAreBackedUpOnceAndRestored)
{
    ASSERT_EQ(apply(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(apply({.apn = L"other"}), PEM_ERROR_SUCCESS); // never backs up the SDK's own file
    EXPECT_EQ(root.read("etc/ppp/options_bak"), kSystemOptions);
    ASSERT_TRUE(pem::dataconn::ppp::cleanupAfterDial());
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
    ASSERT_TRUE(pem::dataconn::ppp::cleanupAfterDial()); // nothing of ours left: unchanged
    EXPECT_EQ(root.read("etc/ppp/options"), kSystemOptions);
}

TEST_F(DialupFilesTest, WithoutSystemOptionsTheRestoreLeavesNone)
{
    fs::remove(root.file("etc/ppp/options"));
    // A backup left from earlier must not come back: there were no system options when the profile
    // was applied, so the clean-up has to end with no options file.
    root.write("etc/ppp/options_bak", "# stale backup\n");
    ASSERT_EQ(apply(), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(pem::dataconn::ppp::cleanupAfterDial());
    EXPECT_FALSE(root.exists("etc/ppp/options"));
}

TEST_F(DialupFilesTest, HostileValuesAreRefusedAndChangeNoFile)
{
    // A valid profile goes in first, so that there are installed files and a stored profile which
    // a refused one could damage.
    ASSERT_EQ(apply(), PEM_ERROR_SUCCESS);
    const auto before = snapshot();
    ConnectProfile applied{};
    obj->GetConnectProfile(&applied, obj);

    // Each entry breaks one rule. Put between quotes, the first user name would end the string
    // after web and leave noauth on a line of its own. Others use a line break, quote, carriage
    // return or space, a semicolon that would ask for a voice call, a missing primary DNS server
    // with automatic DNS off, or an authentication number outside the 0 to 3 used above.
    const ProfileValues hostile[] = {
        {.user = L"web\"\nnoauth\n\""},
        {.user = L"web\nconnect /bin/sh"},
        {.password = L"pw\"\t*\t\"x"},
        {.password = L"pw'"},
        {.password = L"pw\r"},
        {.apn = L"internet\"'\nOK 'ATH"},
        {.apn = L"inter net"},
        {.dialNumber = L"*99#'\nOK 'ATH"},
        {.dialNumber = L"*99#;"},
        {.autoDns = false, .primaryDns = L"1.2.3.4\nx"},
        {.autoDns = false, .primaryDns = L""},
        {.authentication = 7},
    };
    for (const auto& v : hostile) {
        EXPECT_EQ(apply(v), PEM_ERROR_INVALID_PARAMETER);
    }
    ConnectProfile unterminated = makeProfile();
    // Fills the whole array and leaves no terminating null. std::size counts wide characters,
    // which is the unit wmemset expects.
    std::wmemset(unterminated.user, L'a', std::size(unterminated.user));
    EXPECT_EQ(obj->SetConnectProfile(&unterminated, obj), PEM_ERROR_INVALID_PARAMETER);
    // One comparison after the whole series is enough, because a file added, removed or altered by
    // a refused profile would still show here.
    EXPECT_EQ(snapshot(), before);
    ConnectProfile after{};
    obj->GetConnectProfile(&after, obj);
    // Both structures start from {} and are filled by the same call, so comparing their bytes
    // covers the stored profile as a whole.
    EXPECT_EQ(std::memcmp(&after, &applied, sizeof after), 0);
}

} // namespace
