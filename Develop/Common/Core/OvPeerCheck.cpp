/*
 * Reads the peer's credentials from the socket and compares their user id with this process's real
 * one.
 */
#include "OvPeerCheck.h"

#include <sys/socket.h>
#include <unistd.h>

namespace OvPeerCheck {

long long PeerUid(int socketFd)
{
    if (socketFd < 0)
        return -1;
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return -1;
    return credentials.uid;
}

bool IsSameUser(int socketFd)
{
    // A failed lookup gives -1, which no unsigned uid widened to long long can equal.
    return PeerUid(socketFd) == static_cast<long long>(::getuid());
}

} // namespace OvPeerCheck
