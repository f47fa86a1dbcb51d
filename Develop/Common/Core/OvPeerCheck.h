#pragma once
// Who is at the other end of a local (Unix-domain) socket: the kernel's record of
// the peer's user, taken when it connected or started listening.
#include <sys/types.h>

namespace OvPeerCheck {

// The peer's user id, or -1 when the kernel does not say (not a local socket).
long long PeerUid(int socketFd);

// True only when the peer runs as this process's user.
bool IsSameUser(int socketFd);

} // namespace OvPeerCheck
