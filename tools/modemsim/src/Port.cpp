/*
 * Ties a pseudo-terminal, its symbolic link, a reader thread and a session together while the port
 * is open. Bytes read from the master go to the transcript and then to the session, which answers
 * through output_. open sets up what the thread uses before starting it; close joins the thread
 * before it destroys the session and closes the terminal. An eventfd wakes the reader from poll
 * and a condition variable wakes it from a delay, so close signals both.
 */
#include "Port.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

#include "Transcript.h"

namespace modemsim {

namespace fs = std::filesystem;

namespace {

// Where a symbolic link points; empty when the path is no link.
std::string linkTarget(const std::string& link)
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(link, ec)))
        return {};
    auto target = fs::read_symlink(link, ec);
    return ec ? std::string() : target.string();
}

// Removes a link left by an earlier run; anything else at the path (a real
// device, a link to one) is not ours and is never touched.
void clearStaleLink(const std::string& link)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose terminal is gone still counts as
    // existing.
    if (!fs::exists(fs::symlink_status(link, ec)))
        return;
    // A prefix test: a link to /dev/pts/7 passes, while a regular file has an empty target and is
    // refused.
    if (linkTarget(link).rfind("/dev/pts/", 0) != 0)
        throw std::system_error(std::make_error_code(std::errc::file_exists), link + " is not a simulator link");
    fs::remove(link, ec);
}

} // namespace

// The transcript, faults and modem are held by reference and must outlive the port.
Port::Port(PortId id, std::string linkPath, Transcript& transcript, Faults& faults, Modem& modem,
           Notify notify)
    : id_(id), linkPath_(std::move(linkPath)), transcript_(transcript), faults_(faults),
      modem_(modem), notify_(std::move(notify)), output_(id, transcript, faults)
{
}

Port::~Port()
{
    close();
}

void Port::open()
{
    if (isOpen())
        return;
    Pty pty = Pty::open();
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");

    // Until the link exists, the new terminal and eventfd are only locals, so a failure leaves the
    // port closed. The eventfd is a bare descriptor and has to be closed by hand on both failure
    // paths.
    std::error_code ec;
    try {
        clearStaleLink(linkPath_);
        fs::create_symlink(pty.slavePath(), linkPath_, ec);
    } catch (...) {
        ::close(wake);
        throw;
    }
    if (ec) {
        ::close(wake);
        throw std::system_error(ec, "symlink " + linkPath_);
    }

    pty_ = std::move(pty);
    wake_ = wake;
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = false;
    }
    output_.attach(pty_.master(), pty_.slave());
    session_ = makeSession({id_, output_, transcript_, faults_, modem_,
                            [this](std::chrono::milliseconds d) { return sleepFor(d); }, notify_});
    // Started last, because run uses pty_, wake_ and session_ without a lock.
    reader_ = std::thread([this] { run(); });
}

void Port::close(bool keepLink)
{
    if (!isOpen())
        return;
    {
        // Set under the lock so that sleepFor cannot miss it between its check and its wait.
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopChanged_.notify_all();
    // Makes a write in progress give up; otherwise the join below could wait for a reader stuck in
    // output.
    output_.detach();
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    // close must not run on the reader thread, which cannot join itself. The session goes only
    // after the join, since the reader calls into it.
    if (reader_.joinable())
        reader_.join();
    session_.reset();
    // The link is removed only if it still names this terminal, as something else may have taken
    // the path since. The comparison needs the slave path, so it comes before the pty is closed.
    if (!keepLink && linkTarget(linkPath_) == pty_.slavePath()) {
        std::error_code ec;
        fs::remove(linkPath_, ec);
    }
    pty_.close();
    ::close(wake_);
    wake_ = -1;
}

bool Port::sleepFor(std::chrono::milliseconds duration)
{
    std::unique_lock lock(stopMutex_);
    // True when the full time passed, false when close cut it short.
    return !stopChanged_.wait_for(lock, duration, [this] { return stopping_; });
}

void Port::run()
{
    std::array<char, 4096> buffer{};
    pollfd fds[2] = {{pty_.master(), POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno != EINTR)
            return;
        // Checked before input, so a stop wins even while bytes keep coming.
        if (fds[1].revents & POLLIN)
            return;
        if (fds[0].revents & POLLIN) {
            // One read takes at most 4096 bytes; what is left makes the next poll return at once.
            ssize_t n = ::read(pty_.master(), buffer.data(), buffer.size());
            if (n > 0) {
                std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
                transcript_.addReceived(id_, bytes);
                session_->onInput(bytes);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // We hold the slave open, so this should not happen; don't spin on it.
            sleepFor(std::chrono::milliseconds(10));
        }
    }
}

} // namespace modemsim
