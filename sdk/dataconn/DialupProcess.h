#pragma once
// The pppd child of a dial-up connection. pppd is started from an argument
// vector (no shell) and takes its settings from "/etc/ppp/options"; it is
// followed and reaped by its own process ID only.
#include <chrono>
#include <string>
#include <sys/types.h>

namespace pem::dataconn {

// The pppd program: $PEM_PPPD, else "/usr/sbin/pppd".
std::string pppdProgram();

class DialupProcess {
public:
    DialupProcess() = default;
    ~DialupProcess(); // a pppd still running is stopped with the default graces
    DialupProcess(const DialupProcess&) = delete;
    DialupProcess& operator=(const DialupProcess&) = delete;

    // Starts the program without arguments. False when it cannot be started
    // (or one started before is still running).
    bool start(const std::string& program);

    // True while the child runs; an ended child is reaped here.
    bool running();

    // SIGINT, after interruptGrace SIGTERM, after terminateGrace SIGKILL;
    // returns once the child is reaped. Nothing when none runs.
    void stop(std::chrono::milliseconds interruptGrace, std::chrono::milliseconds terminateGrace);

    // The child's process ID, 0 before the first start.
    pid_t pid() const { return pid_; }
    // The wait status of the child that ended last (valid once it is reaped).
    int exitStatus() const { return status_; }

private:
    // Reaps the child if it ended within `wait`; true when it is reaped.
    bool reapWithin(std::chrono::milliseconds wait);

    pid_t pid_ = 0;
    bool live_ = false;
    int status_ = 0;
};

} // namespace pem::dataconn
