#pragma once
// Thin helpers over the socket calls of the task transport. Waits use poll,
// so descriptors of any number work.
#include <cstddef>

#include "Public/UniqueFd.h"
#include "pem/PemTypes.h"

namespace pem::mc {

// The TCP port of the multi-client server: "PEM_MULTICLIENT_PORT" when it
// holds a port number, else 7001.
u16 multiClientPort();

// A listening IPv4 stream socket on 127.0.0.1:port (SO_REUSEADDR), or an
// invalid one when a step fails (the port taken, for instance).
UniqueFd Socket_Listen(u16 port, int backlog);
// A stream socket connected to 127.0.0.1:port, or an invalid one.
UniqueFd Socket_Connect(u16 port);
// Sends every packet at once (TCP_NODELAY).
void Socket_NoDelay(int fd);

// One pause of a thread that looks at a socket again and again without
// sleeping: it lets another thread ready on this core run first. A thread
// woken by this one's send is often placed on this core, as the kernel
// expects the sender to sleep next; a look that did not give way would hold
// it off for the whole spin.
void Socket_SpinPause();

// Waits up to ms (negative: without limit) for the events; the revents, 0 on
// time-out, -1 on error.
int Socket_Poll(int fd, short events, int ms);

// Sends all bytes, waiting up to ms for room whenever there is none (0: no
// wait); the number of bytes sent (less than length when a step failed or
// timed out).
std::size_t Socket_SafeSend(int fd, const void* data, std::size_t length, int ms);
// The send procedure of both sides: up to four whole tries of
// Socket_SafeSend with a one-second wait, then one more; true when a try
// sent everything.
bool Socket_SendPacket(int fd, const void* data, std::size_t length);

} // namespace pem::mc
