#pragma once
// The terminal settings of a modem port, computed apart from any descriptor.
#include <termios.h>

namespace pem::ports {

// Raw 115200 8N1 with RTS/CTS hardware flow control, reads returning as soon
// as one byte is there (VMIN 1, VTIME 0).
//
// Software flow control stays off: diag frames and UCS-2 text carry 0x11 and
// 0x13 as data, and IXON/IXOFF would swallow them.
termios modemTermios(const termios& current);

} // namespace pem::ports
