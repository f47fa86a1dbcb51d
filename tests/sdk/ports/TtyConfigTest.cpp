#include <gtest/gtest.h>

#include "ports/TtyConfig.h"

namespace {

using pem::ports::modemTermios;

// A terminal as a cooked console leaves it: line editing, echo, software
// flow control, CR translation, 7E2 with CLOCAL.
termios cookedTerminal() {
    termios t{};
    t.c_iflag = IXON | IXOFF | ICRNL | INLCR | ISTRIP | BRKINT;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    t.c_cflag = CS7 | PARENB | CSTOPB | CLOCAL;
    t.c_cc[VINTR] = 3;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 5;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    return t;
}

TEST(TtyConfig, Raw115200EightNoneOneWithHardwareFlowControlOnly) {
    const termios t = modemTermios(cookedTerminal());

    // No byte is translated or swallowed on input: 0x11 and 0x13 are data.
    EXPECT_EQ(t.c_iflag, 0u);
    EXPECT_EQ(t.c_oflag, 0u);
    EXPECT_EQ(t.c_lflag & (ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN), 0u);

    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CLOCAL), 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | HUPCL | CRTSCTS), static_cast<tcflag_t>(CREAD | HUPCL | CRTSCTS));

    EXPECT_EQ(t.c_cc[VINTR], 0);
    EXPECT_EQ(t.c_cc[VSTART], 0);
    EXPECT_EQ(t.c_cc[VSTOP], 0);
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B115200));
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
}

} // namespace
