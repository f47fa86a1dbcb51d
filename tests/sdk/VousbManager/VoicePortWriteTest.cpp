// Frames written to the voice port go out whole, also when the port takes
// only part of a frame at once.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "VousbManager/comm.h"

namespace {

using namespace std::chrono_literals;

// Larger than the descriptor takes at once when it is nearly full.
constexpr int kFrame = 6000;
constexpr int kFrames = 40;

// Regression: a partial write dropped the rest of the frame, so every
// sample after it was shifted.
TEST(VoicePortWrite, ASlowReaderGetsEveryFrameWhole)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    ASSERT_GT(::fcntl(fds[1], F_SETPIPE_SZ, 8192), 0);

    // The reader starts late, so the buffer fills up and takes only part
    // of a frame; then it reads slowly.
    std::atomic<bool> writing{true};
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(300ms);
        char chunk[997];
        for (;;) {
            const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            if (n > 0) received.append(chunk, static_cast<std::size_t>(n));
            else if (!writing) break;
            std::this_thread::sleep_for(n > 0 ? 200us : 1ms);
        }
    });
    int sent = 0;
    std::vector<char> frame(kFrame);
    for (int k = 0; k < kFrames; ++k) {
        std::fill(frame.begin(), frame.end(), static_cast<char>('A' + k % 26));
        sent += vousb::WriteFrame(fds[1], frame.data(), kFrame);
    }
    std::this_thread::sleep_for(200ms); // the reader empties the pipe
    writing = false;
    reader.join();
    ::close(fds[0]);
    ::close(fds[1]);

    EXPECT_GT(sent, 0);
    ASSERT_EQ(received.size(), static_cast<std::size_t>(sent) * kFrame);
    for (std::size_t at = 0; at < received.size(); at += kFrame)
        ASSERT_EQ(received.find_first_not_of(received[at], at),
                  at + kFrame < received.size() ? at + kFrame : std::string::npos)
            << "frame at " << at << " is cut";
}

TEST(VoicePortWrite, NothingIsWrittenWithoutAPort)
{
    const char frame[4] = {};
    EXPECT_EQ(vousb::WriteFrame(-1, frame, sizeof frame), 0);
    EXPECT_EQ(vousb::WriteDataToDevice(frame, sizeof frame), 0);
}

} // namespace
