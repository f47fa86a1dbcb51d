#pragma once
// The SDK's side of a simulated port in tests: opens the linked tty the way a
// modem program does (raw, no controlling terminal) and reads with a bound.
#include <chrono>
#include <string>
#include <string_view>

namespace simtest {

// True when anything, a dangling link included, is at the path.
bool present(const std::string& path);

class PortClient {
public:
    explicit PortClient(const std::string& path);
    ~PortClient();
    PortClient(const PortClient&) = delete;
    PortClient& operator=(const PortClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void send(std::string_view bytes);
    // Reads until everything received since the last take() contains `text`;
    // returns what was received (all of it, also on timeout).
    std::string readUntil(std::string_view text,
                          std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads until at least n bytes were received since the last take().
    std::string readAtLeast(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // The number of read() calls that returned data since opening.
    int reads() const { return reads_; }
    // Reads until end of file or an error (the modem went away); false on timeout.
    bool waitForHangup(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Drops what was received so far and returns it.
    std::string take();
    // One AT transaction: sends "<command>\r", returns the text up to the
    // final result (`final`, default "\r\nOK\r\n").
    std::string transact(std::string_view command, std::string_view final = "\r\nOK\r\n");

private:
    int fd_ = -1;
    int reads_ = 0;
    // Reads until done() holds; false on timeout or end of file.
    template <class Done>
    bool readWhileNot(Done done, std::chrono::milliseconds limit);

    std::string received_;
};

} // namespace simtest
