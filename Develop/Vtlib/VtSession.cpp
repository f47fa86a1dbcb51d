// The port side of the layer: raw serial I/O with poll(), a stop pipe for a
// cooperative end of the reader, lines cut at CR/LF and bounded in length. The
// commands go out through the host's writer: each carries its own copy of the port's
// descriptor, so one queued before a close still reaches the port, and nothing of
// the session is touched where the host runs it.
#include "VtSession.h"

#include "pem/PemSysPath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

struct VtPortWrite {
    vtlib::VtSession *session;
    int fd;
    std::string bytes;
    unsigned long unsent;   // the message that ends the command's purpose when dropped
    bool setup;             // a setup command: its answer is awaited
    unsigned long opening;  // the port's opening it was written for
};

namespace vtlib {
namespace {

void writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            if (::poll(&out, 1, 1000) <= 0)
                return;
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

void runPortWrite(VtPortWrite *write, int run)
{
    if (!write)
        return;
    if (run)
        writeAll(write->fd, write->bytes);
    ::close(write->fd);
    if (!run)
        write->session->dropped(*write);
    delete write;
}

} // namespace

VtSession::~VtSession() { close(); }

void VtSession::setHost(VtMessageHandler handler, VtPortWriter writer, void *context)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Handler = handler;
    m_Writer = writer;
    m_Context = context;
}

void VtSession::post(unsigned long message, const std::string &line)
{
    VtMessageHandler handler;
    void *context;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        handler = m_Handler;
        context = m_Context;
    }
    if (!handler)
        return;
    // A terminated line of bounded length: the modem's text and a carriage return.
    unsigned char data[VT_MAX_LINE + 1] = {};
    const std::size_t n = std::min<std::size_t>(line.size(), VT_MAX_LINE - 1);
    std::copy(line.begin(), line.begin() + long(n), data);
    if (!line.empty())
        data[n] = '\r';
    handler(message, line.empty() ? nullptr : data, context);
}

bool VtSession::openPort(const std::string &port)
{
    if (m_Fd >= 0 && port == m_Port)
        return true;
    if (m_Fd >= 0 || port.empty() || port.find("..") != std::string::npos || port.rfind("/dev/", 0) != 0)
        return m_Fd >= 0 && port.empty();
    const std::string path = pem::sysPath(port);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    if (::pipe2(m_StopPipe, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    m_Fd = fd;
    m_Port = port;
    ++m_Opening;
    m_Phase = VtPhase::Idle;
    m_Reader = std::thread(&VtSession::readLoop, this, fd, m_StopPipe[0]);
    return true;
}

bool VtSession::write(const std::string &command, unsigned long unsent, bool setup)
{
    if (m_Fd < 0 || !m_Writer)
        return false;
    const int fd = ::fcntl(m_Fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    auto *write = new VtPortWrite{this, fd, command + "\r", unsent, setup, m_Opening};
    if (m_Writer(write, &runPortWrite, m_Context) == 0)
        return true;
    // Refused: the caller tells the end at once.
    ::close(fd);
    delete write;
    return false;
}

void VtSession::dropped(const VtPortWrite &write)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (write.opening != m_Opening || m_Fd < 0)
            return;
        if (write.setup) {
            m_SetupAnswers = std::max(0, m_SetupAnswers - 1);
            return;
        }
        if (write.unsent == 0)
            return;
        m_Phase = VtPhase::Idle;
    }
    post(write.unsent);
}

bool VtSession::listen(const std::string &port)
{
    bool opened;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        const bool wasOpen = m_Fd >= 0;
        opened = openPort(port);
        if (opened && !wasOpen) {
            m_SetupAnswers = 0;
            if (write("AT+CRC=1", 0, true))  // incoming calls announced with their type
                ++m_SetupAnswers;
            if (write("AT+CLIP=1", 0, true))  // and the caller's number
                ++m_SetupAnswers;
        }
    }
    if (!opened)
        post(VT_MSG_OPEN_FAILED);
    return opened;
}

bool VtSession::makeCall(const std::string &number, const std::string &port)
{
    if (!isDialableNumber(number)) {
        post(VT_MSG_CALL_FAILED);
        return false;
    }
    bool opened;
    bool sent = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        opened = openPort(port);
        if (opened) {
            m_Number = number;
            // 64 kbit/s synchronous multimedia bearer
            sent = write("AT+CBST=134,1,0", VT_MSG_CALL_FAILED);
            m_Phase = sent ? VtPhase::SettingBearer : VtPhase::Idle;
        }
    }
    if (!opened)
        post(VT_MSG_OPEN_FAILED);
    else if (!sent)
        post(VT_MSG_CALL_FAILED);
    return sent;
}

bool VtSession::answer(const std::string &port)
{
    bool sent = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (openPort(port)) {
            sent = write("ATA", VT_MSG_ANSWER_FAILED);
            m_Phase = sent ? VtPhase::Answering : VtPhase::Idle;
        }
    }
    if (!sent)
        post(VT_MSG_ANSWER_FAILED);
    return sent;
}

void VtSession::hangUp()
{
    bool sent = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        sent = write("ATH", VT_MSG_LOCAL_CANCEL);
        m_Phase = sent ? VtPhase::HangingUp : VtPhase::Idle;
    }
    // Nothing to hang up on (no port, or the modem's session has ended): the call is over here.
    if (!sent)
        post(VT_MSG_LOCAL_CANCEL);
}

void VtSession::close()
{
    std::thread reader;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Fd < 0)
            return;
        if (m_Phase == VtPhase::Connected || m_Phase == VtPhase::Dialling)
            write("ATH", 0);
        const char stop = 'x';
        (void)!::write(m_StopPipe[1], &stop, 1);
        reader = std::move(m_Reader);
    }
    if (reader.joinable())
        reader.join();
    std::lock_guard<std::mutex> hold(m_Lock);
    ::close(m_Fd);
    ::close(m_StopPipe[0]);
    ::close(m_StopPipe[1]);
    m_Fd = -1;
    m_StopPipe[0] = m_StopPipe[1] = -1;
    m_Port.clear();
    m_Phase = VtPhase::Idle;
    m_SetupAnswers = 0;
}

void VtSession::readLoop(int fd, int stopFd)
{
    std::string line;
    char buffer[256];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & (POLLERR | POLLNVAL))
            return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            // The port went away (modem pulled): wait for the stop instead of spinning.
            pollfd stop{stopFd, POLLIN, 0};
            ::poll(&stop, 1, -1);
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\r' || c == '\n') {
                if (!line.empty())
                    takeLine(line);
                line.clear();
            } else if (line.size() < VT_MAX_LINE - 1) {
                line += c;
            }
        }
    }
}

void VtSession::takeLine(const std::string &line)
{
    if (line.rfind("AT", 0) == 0)
        return;  // the modem's echo of our own command
    VtStep step;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // The setup commands' own answers come first and belong to no call.
        if (m_SetupAnswers > 0 && isFinalResult(line)) {
            --m_SetupAnswers;
            return;
        }
        step = stepForLine(line, m_Phase);
        if (step.dialNow && !write("ATD" + m_Number, VT_MSG_CALL_FAILED))
            step = {VT_MSG_CALL_FAILED, VtPhase::Idle, false, false};
        m_Phase = step.next;
    }
    if (step.message != 0)
        post(step.message, step.withLine ? line : std::string());
}

} // namespace vtlib
