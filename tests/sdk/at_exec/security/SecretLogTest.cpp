// With logging on (config.ini [FEATURE] WriteLog), codes sent to the modem
// reach neither log file in clear: the port's byte log shows "***".
#include "SecurityFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pem/PemErrors.h"

namespace pemtest::security {
namespace {

class SecuritySecretLogTest : public SecuritySimTest {
protected:
    void SetUp() override
    {
        // Written before the base SetUp, which starts the simulator and opens the AT service, so
        // that the setting is in place when the service starts.
        root.write("config.ini", "[FEATURE]\nWriteLog=1\n");
        SecuritySimTest::SetUp();
    }

    // The text of the dated log file with that name in the working directory.
    std::string logFile(const std::string& name) const
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
            const std::string file = entry.path().filename().string();
            // Matches by ending, because a date precedes the name. The length test comes first so
            // that the subtraction cannot wrap around; for the 12 characters of "DataCard.txt", a
            // 20-character file name is compared from position 8. A file with the bare name and no
            // prefix is passed over.
            if (file.size() > name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0) {
                std::ifstream in(entry.path());
                std::stringstream buffer;
                buffer << in.rdbuf();
                // If several dated files match, their texts are joined in directory order, which
                // is not sorted.
                text += buffer.str();
            }
        }
        // Empty when no file matches.
        return text;
    }
};

TEST_F(SecuritySecretLogTest, WrongPinAttemptLeavesNoDigitOfThePinInEitherLog)
{
    // The lock makes the modem ask for a PIN, and "9876" is not the one it holds, so the code is
    // sent and then refused.
    modem([](auto& s) { s.security.sim.pinLock = true; });
    ASSERT_EQ(CPIN_Set(pinCodes("9876")), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);

    const std::string traffic = logFile("DataCard.txt");
    // The masked command has to be found first, since the digits would be missing from an empty
    // log too.
    ASSERT_NE(traffic.find("AT+CPIN=***"), std::string::npos) << traffic;
    EXPECT_NE(traffic.find("incorrect password"), std::string::npos) << "the answer is logged";
    EXPECT_EQ(traffic.find("9876"), std::string::npos) << traffic;
    EXPECT_EQ(logFile("KvsInterface.txt").find("9876"), std::string::npos);
}

TEST_F(SecuritySecretLogTest, EveryCodeOfThisGroupIsMasked)
{
    // With no PIN tries left the SIM wants its PUK, so the next call passes a PUK and a new PIN.
    // The steps then build on each other: 5791 becomes the PIN, CPWD changes it to 6802, and the
    // SC lock needs 6802.
    modem([](auto& s) { s.security.sim.pinRetries = 0; });
    ASSERT_EQ(CPIN_Set(pinCodes("12345678", "5791")), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CPWD_Set(pinCodes("5791", "6802")), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CLCK_Set("SC", 1, "6802", 0, nullptr), PEM_ERROR_SUCCESS);
    // A refused password has been sent all the same, so it must be masked like an accepted one.
    ASSERT_EQ(CLCK_Set("AO", 0, "8024", 0, nullptr), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    ASSERT_EQ(ZPSWD_Set("6802"), PEM_ERROR_SUCCESS);
    char stored[AT_STORED_PIN_TEXT_SIZE] = {};
    // Reading brings the code back in the modem's answer, which needs masking as well. The caller
    // still receives it in clear.
    ASSERT_EQ(ZPSWD_Read(stored), PEM_ERROR_SUCCESS);
    ASSERT_STREQ(stored, "6802");

    const std::string traffic = logFile("DataCard.txt") + logFile("KvsInterface.txt");
    for (const char* code : {"12345678", "5791", "6802", "8024"})
        EXPECT_EQ(traffic.find(code), std::string::npos) << code << " in\n" << traffic;
    // The facility and mode before the code stay readable in the log. The last entry is the answer
    // to the read, not a command.
    for (const char* masked : {"AT+CPIN=***", "AT+CPWD=\"SC\",***", "AT+CLCK=\"SC\",1,***", "AT+ZPSWD=***",
                               "+ZPSWD:***"}) {
        EXPECT_NE(traffic.find(masked), std::string::npos) << masked << " not in\n" << traffic;
    }
}

} // namespace
} // namespace pemtest::security
