/*
 * Derives a modem port's settings from the current ones without applying them.
 */
#include "ports/TtyConfig.h"

#include <cstring>

namespace pem::ports {

termios modemTermios(const termios& current) {
    termios t = current;
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
    t.c_cflag &= ~(CLOCAL | PARENB | CSTOPB | CSIZE);
    t.c_cflag |= CS8 | CREAD | HUPCL | CRTSCTS;
    std::memset(t.c_cc, 0, sizeof t.c_cc);
    // Must follow the memset: with VMIN left at 0, a read could return without data.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    return t;
}

} // namespace pem::ports
