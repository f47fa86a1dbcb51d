#pragma once
// The unsolicited-result queue and its thread. The read thread queues a copy
// of each unsolicited result; the thread takes them in order and, with the
// queue unlocked, runs the global callback and the handler of the first
// end-flag row that has the result's id and a handler. A slow handler
// therefore never holds up the read thread.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Public/Pem_List.h"
#include "at/AtTable.h"
#include "at/transport/AtTransport.h"

namespace pem::at {

class UrcQueue {
public:
    UrcQueue() = default;
    ~UrcQueue();
    UrcQueue(const UrcQueue&) = delete;
    UrcQueue& operator=(const UrcQueue&) = delete;

    // Starts the thread over the given end-flag table; false when it cannot start.
    bool start(const AT_END_FLAG_ITEM_T* table, u32 count);
    // Stops the thread after the handler that runs and drops what is queued.
    // Called from a handler, it does not wait for that handler's own end.
    void stop();

    // Queues a copy of the result (head, text and its terminator; the text
    // room is at least one parameter line, so a handler may rewrite it in
    // place). false when nothing runs or memory is short.
    bool push(const AT_RES_T& result);

    static void setCallback(AT_UNSOLICITED_CALLBACK callback);

private:
    void run(unsigned epoch);
    void dispatch(AT_RES_T& result) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Pem_List* list_ = nullptr;
    bool stopping_ = false;
    unsigned epoch_ = 0; // a thread left running by a stop from its own handler ends on a new epoch
    std::thread thread_;
    const AT_END_FLAG_ITEM_T* table_ = nullptr;
    u32 count_ = 0;
};

} // namespace pem::at
