// pem-modemsim as a program: profile file, ports under --root, control
// commands on standard input, clean end on quit, end of input or SIGTERM.
#include "PortClient.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using simtest::PortClient;

// The program with pipes on its standard input and output.
class Program {
public:
    explicit Program(std::vector<std::string> args)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), PEM_MODEMSIM_PROGRAM);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Program()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        closeInput();
        ::close(stdout_);
    }

    void say(const std::string& line) { [[maybe_unused]] auto n = ::write(stdin_, (line + "\n").data(), line.size() + 1); }
    void closeInput()
    {
        if (stdin_ >= 0)
            ::close(stdin_);
        stdin_ = -1;
    }
    // The next line of output; empty at end of output or after 10 s.
    std::string line()
    {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd pfd{stdout_, POLLIN, 0};
            char buf[512];
            ssize_t n = ::poll(&pfd, 1, 10000) > 0 ? ::read(stdout_, buf, sizeof buf) : 0;
            if (n <= 0)
                return {};
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }
    // The exit status (-1 when it did not exit normally).
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string buffer_;
};

class ProgramTest : public pemtest::TempRootTest {
protected:
    // Starts the program with a profile of an at port 4 and a voice port 1.
    std::unique_ptr<Program> launch()
    {
        root.write("modem.ini", "[ports]\nat=4\nvoice=1\n[identity]\nmanufacturer=Demo Maker\n");
        auto program = std::make_unique<Program>(
            std::vector<std::string>{"--root", root.path(), "--profile", root.file("modem.ini")});
        EXPECT_TRUE(program->started());
        EXPECT_EQ(program->line(), "port " + root.file("dev/atttyUSB4"));
        EXPECT_EQ(program->line(), "port " + root.file("dev/voicettyUSB1"));
        EXPECT_EQ(program->line(), "ready");
        return program;
    }
};

TEST_F(ProgramTest, ServesAProfileAndFollowsStdinCommands)
{
    auto program = launch();
    {
        PortClient at(root.file("dev/atttyUSB4"));
        ASSERT_TRUE(at.isOpen());
        EXPECT_EQ(at.transact("AT+CGMI"), "AT+CGMI\r\r\nDemo Maker\r\n\r\nOK\r\n");

        program->say("urc +CREG: 1,\"00C3\",\"0010\"");
        EXPECT_EQ(program->line(), "ok");
        EXPECT_EQ(at.readUntil("\"0010\"\r\n"), "\r\n+CREG: 1,\"00C3\",\"0010\"\r\n");

        program->say("frobnicate");
        EXPECT_EQ(program->line().rfind("error: ", 0), 0u);

        program->say("commands");
        EXPECT_EQ(program->line(), "command AT+CGMI");
        EXPECT_EQ(program->line(), "ok");

        program->say("unplug");
        EXPECT_EQ(program->line(), "ok");
        EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));
        EXPECT_TRUE(at.waitForHangup());
    }
    program->say("replug");
    EXPECT_EQ(program->line(), "ok");
    PortClient at(root.file("dev/atttyUSB4"));
    ASSERT_TRUE(at.isOpen());
    EXPECT_EQ(at.transact("AT"), "AT\r\r\nOK\r\n");

    program->say("quit");
    EXPECT_EQ(program->line(), "ok");
    EXPECT_EQ(program->wait(), 0);
    EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));
    EXPECT_FALSE(simtest::present(root.file("dev/voicettyUSB1")));
}

TEST_F(ProgramTest, EndOfInputAndSigtermEndItCleanly)
{
    auto program = launch();
    program->closeInput();
    EXPECT_EQ(program->wait(), 0);
    EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));

    program = launch();
    program->signal(SIGTERM);
    EXPECT_EQ(program->wait(), 0);
    EXPECT_FALSE(simtest::present(root.file("dev/atttyUSB4")));
}

TEST_F(ProgramTest, BadProfileOrArgumentsFail)
{
    root.write("bad.ini", "[ports]\nprinter=1\n");
    Program badProfile({"--root", root.path(), "--profile", root.file("bad.ini")});
    EXPECT_EQ(badProfile.wait(), 1);
    Program badArgs({"--colour"});
    EXPECT_EQ(badArgs.wait(), 2);
    EXPECT_FALSE(root.exists("dev"));
}

} // namespace
