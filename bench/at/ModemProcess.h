#pragma once
// The simulated modem of a benchmark, in a child process, so the process CPU
// time the benchmark measures is the client's alone. Its links live under a
// fresh PEM_SYSROOT (set for this process too); it stops when the pipe to it
// closes.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "modemsim/Simulator.h"

namespace pembench {

class ModemProcess {
public:
    // `setup` runs in the child on the simulator before it starts.
    explicit ModemProcess(const std::function<void(modemsim::Simulator&)>& setup = {})
    {
        char dir[] = "/tmp/pem-bench-XXXXXX";
        root_ = mkdtemp(dir);
        setenv("PEM_SYSROOT", root_.c_str(), 1);
        std::error_code ec;
        std::filesystem::create_directories(root_ + "/var/run", ec);
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(stop[1]);
            serve(setup, ready[1], stop[0]);
            _exit(0);
        }
        close(ready[1]);
        close(stop[0]);
        stop_ = stop[1];
        char c = 0;
        ok_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~ModemProcess()
    {
        if (stop_ >= 0) close(stop_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ModemProcess(const ModemProcess&) = delete;
    ModemProcess& operator=(const ModemProcess&) = delete;

    bool ok() const { return ok_; }
    // The file of a port link, e.g. "atttyUSB0".
    std::string linkPath(const std::string& port) const { return root_ + "/dev/" + port; }

private:
    void serve(const std::function<void(modemsim::Simulator&)>& setup, int ready, int stop)
    {
        modemsim::Simulator sim(root_);
        if (setup) setup(sim);
        sim.start();
        char c = 'r';
        if (write(ready, &c, 1) != 1) return;
        while (read(stop, &c, 1) > 0) {
        }
        sim.stop();
    }

    std::string root_;
    pid_t pid_ = -1;
    int stop_ = -1;
    bool ok_ = false;
};

} // namespace pembench
