#pragma once
// One pseudo-terminal pair. The simulator keeps the slave end open itself, so
// the master never sees a hang-up when the SDK closes and reopens the port.
#include <string>

namespace modemsim {

class Pty {
public:
    // Opens a pair with the slave in raw mode and a non-blocking master.
    // Throws std::system_error on failure.
    static Pty open();

    Pty() = default;
    ~Pty();
    Pty(Pty&& other) noexcept;
    Pty& operator=(Pty&& other) noexcept;
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master() const { return master_; }
    int slave() const { return slave_; }
    const std::string& slavePath() const { return slavePath_; }
    bool isOpen() const { return master_ >= 0; }
    void close();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace modemsim
