// The cutter on what the simulated modem really sends over a pseudo-terminal:
// answers cut into small reads, notices inside answers, garbage and errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "AtTestSupport.h"
#include "TempRoot.h"
#include "at/AtResponseCutter.h"
#include "modemsim/Simulator.h"

using pemtest::at::Piece;

namespace {

constexpr u16 kCgmi = 16, kCgsn = 20;

// The SDK's end of the port, reading in whatever pieces the tty delivers.
class RawPort {
public:
    explicit RawPort(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY))
    {
        termios tio{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~RawPort()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    RawPort(const RawPort&) = delete;
    RawPort& operator=(const RawPort&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void send(const std::string& line) { ASSERT_EQ(::write(fd_, line.data(), line.size()), ssize_t(line.size())); }

    // Runs one transaction: every read goes to the cutter until the final
    // result came (or nothing arrives for a few seconds).
    std::vector<Piece> transact(const std::string& line, u16 id, u8 form)
    {
        pemtest::at::Recorder rec;
        AT_CMD_T waiting = pemtest::at::waitingFor(id, form);
        send(line);
        char chunk[256];
        while (waiting.id != 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            const ssize_t n = ::read(fd_, chunk, sizeof(chunk));
            if (n <= 0) break;
            ++reads;
            cutter_.feed(chunk, static_cast<std::size_t>(n), waiting, rec);
        }
        return rec.pieces;
    }

    int reads = 0;

private:
    int fd_;
    pem::at::AtResponseCutter cutter_;
};

class AtCutterSimTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        sim = std::make_unique<modemsim::Simulator>(root.path());
        sim->start();
        port = std::make_unique<RawPort>(sim->linkPath(modemsim::Role::At));
        ASSERT_TRUE(port->isOpen());
    }
    void TearDown() override
    {
        port.reset();
        sim.reset();
    }

    std::unique_ptr<modemsim::Simulator> sim;
    std::unique_ptr<RawPort> port;
};

TEST_F(AtCutterSimTest, AnswersSurviveAnyChunkingAndNoticesInsideThem)
{
    const std::vector<Piece> expected = {{'U', AT_KIND_UNSOLICITED, 24, "\"SM\",3", 18},
                                         {'F', AT_KIND_OK, kCgmi, "PEM Mobile"}};
    for (std::size_t chunk : {0u, 1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(chunk);
        sim->setChunkSize(chunk);
        sim->injectMidAnswer("+CGMI", "+CMTI: \"SM\",3");
        EXPECT_EQ(port->transact("AT+CGMI\r", kCgmi, AT_FORM_EXEC), expected);
    }
    EXPECT_GT(port->reads, 10); // the small chunks really arrived apart
}

TEST_F(AtCutterSimTest, GarbageEchoAndErrors)
{
    sim->injectGarbage("\x7f\x01garbage");
    EXPECT_EQ(port->transact("AT+CGSN=1\r", kCgsn, AT_FORM_SET),
              (std::vector<Piece>{{'F', AT_KIND_OK, kCgsn, "\"356938035643809\""}}));
    EXPECT_EQ(port->transact("AT+CGSN=7\r", kCgsn, AT_FORM_SET),
              (std::vector<Piece>{{'F', AT_KIND_CME_ERROR, 4, "operation not supported"}}));
    EXPECT_EQ(port->transact("AT+CGSN\r", kCgsn, AT_FORM_EXEC),
              (std::vector<Piece>{{'F', AT_KIND_OK, kCgsn, "356938035643809"}}));
}

} // namespace
