/*
 * Owns the two descriptors of a pseudo-terminal pair and the path of its slave end. open() builds
 * the pair step by step in a local object, so an exception on the way closes what was already
 * opened. Moves hand the descriptors over and leave -1 behind, which close() skips.
 */
#include "Pty.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace modemsim {

namespace {
// Reads errno, so it must be called right after the failed call, before anything else can change
// it.
[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}
} // namespace

Pty Pty::open()
{
    Pty pty;
    pty.master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (pty.master_ < 0)
        fail("posix_openpt");
    // The slave cannot be opened until the master has granted access to it and unlocked it.
    if (::grantpt(pty.master_) != 0 || ::unlockpt(pty.master_) != 0)
        fail("unlockpt");
    char name[128];
    if (::ptsname_r(pty.master_, name, sizeof name) != 0)
        fail("ptsname_r");
    pty.slavePath_ = name;
    pty.slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (pty.slave_ < 0)
        fail("open pty slave");
    // Raw mode is applied to the current settings. Without it the terminal would echo the bytes
    // written to the master and translate line ends.
    termios tio{};
    if (::tcgetattr(pty.slave_, &tio) != 0)
        fail("tcgetattr");
    ::cfmakeraw(&tio);
    if (::tcsetattr(pty.slave_, TCSANOW, &tio) != 0)
        fail("tcsetattr");
    return pty;
}

Pty::~Pty()
{
    close();
}

Pty::Pty(Pty&& other) noexcept
    : master_(std::exchange(other.master_, -1)),
      slave_(std::exchange(other.slave_, -1)),
      slavePath_(std::move(other.slavePath_))
{
}

Pty& Pty::operator=(Pty&& other) noexcept
{
    // Without this test a self-move would close the object's own descriptors.
    if (this != &other) {
        close();
        master_ = std::exchange(other.master_, -1);
        slave_ = std::exchange(other.slave_, -1);
        slavePath_ = std::move(other.slavePath_);
    }
    return *this;
}

void Pty::close()
{
    // The member becomes -1 as its descriptor is closed, so a second close() or the destructor
    // does nothing more. Zero is a valid descriptor, hence >= 0.
    if (slave_ >= 0)
        ::close(std::exchange(slave_, -1));
    if (master_ >= 0)
        ::close(std::exchange(master_, -1));
    slavePath_.clear();
}

} // namespace modemsim
