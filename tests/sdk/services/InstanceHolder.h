#pragma once
// A child process that loads an SDK library, takes its single-instance lock
// and attaches, reports 'H' on a pipe ('F' on failure) and waits to be killed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "SdkLibrary.h"
#include "pem/PemTypes.h"

namespace pemtest {

// The holder's pid once it holds the lock; -1 (and no child left) otherwise.
inline pid_t startInstanceHolder(const std::string& library)
{
    using IsAlreadyRunFn = s32 (*)(u8*);
    using VoidFn = s32 (*)();
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        char report = 'F';
        try {
            SdkLibrary lib(library);
            u8 running = 1;
            if (lib.fn<IsAlreadyRunFn>("KV_IsAlreadyRun")(&running) == 0 && running == 0 &&
                lib.fn<VoidFn>("KV_SdkAttach")() == 0)
                report = 'H';
            if (write(fds[1], &report, 1) != 1) _exit(1);
            for (;;) pause();
        } catch (...) {
        }
        _exit(1);
    }
    close(fds[1]);
    char report = 0;
    const bool held = pid > 0 && read(fds[0], &report, 1) == 1 && report == 'H';
    close(fds[0]);
    if (!held && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return held ? pid : -1;
}

} // namespace pemtest
