#pragma once
// Who owns the other end of a loopback TCP connection. SO_PEERCRED tells
// nothing on TCP, so the kernel's socket diagnostics are asked for the
// socket with the connection's addresses and ports seen from the peer.
#include <optional>
#include <sys/types.h>

namespace pem::mc {

// The user id owning the peer socket of the accepted connection fd, or
// nothing when the kernel does not say (the caller then refuses the peer).
std::optional<uid_t> peerOwner(int fd);

} // namespace pem::mc
