// A real SMS client accepts the simulator: the Debian gammu command,
// configured for an AT modem on pem-modemsim's port, identifies the modem,
// reads the messages of the SIM store and sends one.
#include "Program.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using simtest::Program;

// The tests below run this absolute path, so a gammu elsewhere on the PATH is not used.
constexpr const char* kGammu = "/usr/bin/gammu";

// Each test gets its own simulator process under a temporary root, and gammu meets it only through
// the tty link.
class GammuInteropTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp before the simulator starts, so sim is still null then and the
        // test body does not run.
        if (::access(kGammu, X_OK) != 0)
            GTEST_SKIP() << "gammu is not installed (tools/install-deps.sh installs it)";
        root.write("modem.ini", "[identity]\nmanufacturer = PEM Mobile\n[sms]\nsm_fill = 3\n");
        root.write("gammurc", "[gammu]\ndevice = " + root.file("dev/atttyUSB0") + "\nconnection = at\n");
        sim = std::make_unique<Program>(PEM_MODEMSIM_PROGRAM, std::vector<std::string>{"--root", root.path(), "--profile",
                                                                                   root.file("modem.ini")});
        ASSERT_TRUE(sim->started());
        // Waiting for "ready" keeps gammu from opening the device link too early; an empty line
        // means no more output, and fails instead of looping.
        for (std::string l = sim->line(); l != "ready"; l = sim->line())
            ASSERT_FALSE(l.empty()) << "the simulator did not start";
    }

    // gammu's output, and its exit status through status.
    std::string gammu(std::vector<std::string> args, int& status)
    {
        // The option pair goes in front of the subcommand, giving for example "-c <gammurc>
        // identify".
        args.insert(args.begin(), {"-c", root.file("gammurc")});
        Program client(kGammu, args, true);
        client.closeInput();
        const std::string output = client.rest();
        status = client.wait();
        return output;
    }

    std::vector<std::string> simulatorCommands()
    {
        // The reply is a list of lines closed by "ok". An empty line also ends the loop, so a
        // simulator that has died cannot hang the test.
        sim->say("commands");
        std::vector<std::string> out;
        for (std::string l = sim->line(); l != "ok" && !l.empty(); l = sim->line())
            out.push_back(l);
        return out;
    }

    std::unique_ptr<Program> sim;
};

TEST_F(GammuInteropTest, IdentifyReadAllMessagesAndSendOne)
{
    int status = -1;
    const std::string identity = gammu({"identify"}, status);
    EXPECT_EQ(status, 0) << identity;
    EXPECT_NE(identity.find("PEM Mobile"), std::string::npos) << identity;
    EXPECT_NE(identity.find("356938035643809"), std::string::npos) << identity;

    const std::string all = gammu({"getallsms"}, status);
    EXPECT_EQ(status, 0) << all;
    // The three messages and the count in the summary follow from sm_fill = 3 in SetUp's profile.
    for (const char* text : {"Message 1", "Message 2", "Message 3", "+4915112345678", "3 SMS parts in 3 SMS sequences"})
        EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;

    const std::string sent = gammu({"sendsms", "TEXT", "+4915112345678", "-text", "Hello from gammu"}, status);
    EXPECT_EQ(status, 0) << sent;
    EXPECT_NE(sent.find("message reference=0"), std::string::npos) << sent;
    bool sawSend = false;
    // Only the start is compared, because the value after "=" depends on how gammu encodes the
    // message.
    for (const std::string& c : simulatorCommands())
        sawSend = sawSend || c.rfind("command AT+CMGS=", 0) == 0;
    EXPECT_TRUE(sawSend);
}

} // namespace
