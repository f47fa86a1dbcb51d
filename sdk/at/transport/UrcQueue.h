#pragma once
// The unsolicited-result queue and its thread. The read thread queues a copy
// of each unsolicited result; the thread takes them in order and, with the
// queue unlocked, runs the global callback and the handler of the first
// end-flag row that has the result's id and a handler. A slow handler
// therefore never holds up the read thread.
//
// The queue is bounded: when a handler falls behind a flood of notices, the
// oldest queued notice makes room for the newest, and the drop is counted in
// the port log.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "Public/Pem_List.h"
#include "at/AtTable.h"
#include "at/transport/AtTransport.h"

namespace pem::at {

// Notices waiting for their handler, at most.
inline constexpr u32 kUrcQueueLimit = 256;

class UrcQueue {
public:
    explicit UrcQueue(u32 limit = kUrcQueueLimit) : limit_(limit) {}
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
    // place); drops the oldest queued one when the queue is full. false when
    // nothing runs or memory is short.
    bool push(const AT_RES_T& result);

    // Notices dropped since the start because the queue was full.
    std::uint64_t dropped() const;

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
    const u32 limit_;
    std::uint64_t dropped_ = 0;
};

} // namespace pem::at
