#pragma once
// The asynchronous request queue of the AT service and its thread. A queued
// command goes the transactions' road: under the channel lock, after the
// command in flight, and then stays in flight itself for its time-out, its
// answer filling the records it carries (or consumed). A command whose line
// cannot be built is refused when queued. A by-reference request whose write
// fails makes the thread reset the channel (close, pause, reopen on the same
// port) and write it again.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Public/Pem_List.h"
#include "at/transport/AtTransport.h"

namespace pem::at {

class AtRequestTask {
public:
    static AtRequestTask& instance();
    ~AtRequestTask();

    bool start();
    // Stops the thread after the request it sends; queued requests are dropped.
    void stop();

    // 1 queued; 0 for a NULL request or command, a command whose line cannot
    // be built, or when the task does not run.
    int insert(const AT_TASK_REQ_T& request);
    u32 totalTimeOut() const;

private:
    AtRequestTask() = default;
    struct Queued;

    void run();
    void sendOne(Queued& queued);
    void recover(const AT_CMD_T& command);
    // Sleeps unless the task is asked to stop; false when it was.
    bool pause();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Pem_List* list_ = nullptr;
    bool stopping_ = false;
    u32 totalTimeOut_ = 0;
    std::thread thread_;
};

} // namespace pem::at
