#pragma once
// One simulated port: its pty, its link under <sysroot>/dev, its reader
// thread and the session that answers.
#include "Output.h"
#include "Pty.h"
#include "Session.h"
#include "modemsim/Types.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace modemsim {

class Port {
public:
    using Notify = std::function<void(Role, std::string_view)>;
    Port(PortId id, std::string linkPath, Transcript& transcript, Faults& faults, Modem& modem,
         Notify notify);
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Opens a new pty, links it and starts the reader. Throws std::system_error.
    void open();
    // Stops the reader, closes the pty and removes the link (kept when
    // keepLink: it then names a terminal that is gone). Idempotent.
    void close(bool keepLink = false);
    bool isOpen() const { return pty_.isOpen(); }

    PortId id() const { return id_; }
    const std::string& linkPath() const { return linkPath_; }
    Output& output() { return output_; }

private:
    void run();
    bool sleepFor(std::chrono::milliseconds duration);

    PortId id_;
    std::string linkPath_;
    Transcript& transcript_;
    Faults& faults_;
    Modem& modem_;
    Notify notify_;
    Output output_;
    Pty pty_;
    int wake_ = -1; // eventfd that ends the reader's poll
    std::unique_ptr<Session> session_;
    std::thread reader_;
    std::mutex stopMutex_;
    std::condition_variable stopChanged_;
    bool stopping_ = false;
};

} // namespace modemsim
