#pragma once
// The AT channel (the ATCtl_ layer): the device object of the AT port, the
// one command in flight, the response cutter and the unsolicited-result queue.
//
// Exactly one command is in flight at a time, and it owns every line the
// modem sends until its final result or its time-out:
//  - A transaction (SendCmdToBack) takes the port from the port's reader for
//    its whole exchange: the calling thread writes the line, waits on the
//    port (and its wake-up), reads and cuts the answer itself, and answers a
//    prompt. Cancel and close wake it at once through the port's wake-up
//    (wakeLease); a broken line through the port itself.
//  - A command nobody waits for (SendCmdToBackNowait, the request task, or a
//    transaction that gave up at its time-out or cancel) stays in flight,
//    detached, until its final result or its own deadline. The reader thread
//    cuts its answer and consumes it (or fills the records a queued request
//    brought), and the next transaction first waits that command out, so a
//    late answer is never taken for the next command's.
// Between commands the reader thread cuts what the modem sends on its own:
// unsolicited results go to the queue, stray finals are dropped.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "at/AtResponseCutter.h"
#include "at/AtTable.h"
#include "at/transport/AtTransport.h"
#include "at/transport/UrcQueue.h"
#include "ports/CommWorker.h"
#include "ports/DeviceManagerObj.h"
#include "Public/FunctionRef.h"
#include "Public/UniqueFd.h"

namespace pem::at {

class AtChannel final {
public:
    using Clock = std::chrono::steady_clock;
    // Asked when a wait is woken: true once the caller gave up.
    using Cancelled = pem::FunctionRef<bool()>;

    static AtChannel& instance()
    {
        // Never destroyed: the port's reader may still deliver while the process ends.
        static AtChannel* const channel = new AtChannel();
        return *channel;
    }

    int open(const std::string& portName);
    int close();
    bool isOpen() const;
    std::string portName() const;
    // The number of the opening in use while the channel is open and its port
    // has not gone; 0 otherwise.
    std::uint64_t liveOpening() const;

    // How an exchange ended.
    enum class End {
        Answered,    // the final result was delivered into the response
        Written,     // a detached command went out
        BadCommand,  // the line could not be built: nothing written
        Closed,      // no open channel, or it was closed meanwhile
        WriteFailed, // the port refused the line
        Broken,      // the line broke while waiting
        Cancelled,
        TimedOut,
    };

    // One exchange on the port: waits (until the deadline) for the command
    // before it to end, writes the line, then, unless `detach`, waits for the
    // final result and delivers it into the response. A command nobody waits
    // for (detached, or given up at the deadline or a cancel) stays in flight
    // `inFlightAfter` longer; the answer of a detached one fills the
    // semaphore and response fields it carries.
    End exchange(const AT_CMD_T& command, AT_RES_T* response, Clock::time_point deadline,
                 const Cancelled& cancelled, bool detach, Clock::duration inFlightAfter);

    // Makes a waiting exchange look at its cancel flag and the channel state.
    void wake();

    // Keeps the port's reader off the port until the result ends (LonePass);
    // nullopt while the channel is closed.
    std::optional<pem::ports::CommWorker::ReaderOff> readerOff();

    // The line a command is written as (the parameter text of a prompted
    // command built from its block); nullopt when it cannot be built.
    static std::optional<std::string> lineOf(const AT_CMD_T& command);

    // The reader thread's data processor and port-gone handler.
    s32 receive(const char* bytes, s32 length);
    void portGone();

private:
    AtChannel();

    struct Detached {
        bool active = false;
        // Written without a waiting caller: the next exchange waits for its
        // answer. A command whose caller gave up is only drained of what has
        // arrived when the next one comes; the reader consumes it until then.
        bool awaited = false;
        AT_CMD_T command{};
        Clock::time_point until{};
    };
    class FlightSink;
    // Counts an exchange under way until its end.
    struct UnderWay {
        std::atomic<int>& count;
        ~UnderWay() { count.fetch_sub(1, std::memory_order_release); }
    };
    // What a close or a reopening took out of use.
    struct Retired {
        std::shared_ptr<pem::ports::CommWorker> worker;
        std::shared_ptr<AtResponseCutter> cutter;
    };
    // Keeps `replaced` while an exchange is under way (it may still use it);
    // once none is, hands back everything kept so far, to be let go outside
    // the lock. Under mutex_.
    [[nodiscard]] std::vector<Retired> retireLocked(Retired replaced);
    using Wait = pem::ports::CommWorker::Lease::Wait;
    // One exchange's hold on the port; a prompt is answered through the lease.
    struct Exchange {
        pem::ports::CommWorker::Lease& lease;
        AtResponseCutter& cutter;
        std::uint64_t opening;
        Clock::time_point deadline;
        const Cancelled& cancelled;
    };
    // The line of a command into `line`; its length, or -1 when it cannot be built.
    [[gnu::always_inline]] static inline int buildLine(const AT_CMD_T& command, char (&line)[AT_CMD_LINE_SIZE]);
    // The line of a prompted command, its parameter text built from its block.
    [[gnu::cold]] static int buildPromptedLine(const AT_CMD_T& command, char (&line)[AT_CMD_LINE_SIZE]);
    // Writes to the port outside an exchange (the reader answering a prompt).
    void writeToDevice(const std::string& bytes);

    std::optional<End> interruption(pem::ports::CommWorker::Lease& lease, Wait wait, std::uint64_t opening,
                                    const Cancelled& cancelled);
    // How a wait for the final result that brought no data ends the exchange:
    // closed, broken, cancelled or timed out; nullopt: wait again.
    [[gnu::cold]] std::optional<End> waitEnded(Exchange& x, Wait wait);
    // Waits out the command still in flight (copied only then); nullopt when
    // the port is free. The rare case: an exchange calls it only when the
    // channel showed a command in flight as the exchange began.
    [[gnu::noinline, gnu::cold]] std::optional<End> drainInFlight(Exchange& x);
    // Puts the command in flight until `until`: awaited (the next exchange
    // waits for its answer, which fills the records it carries) or given up
    // on (its answer is only consumed, and fills no record).
    void detachLocked(const AT_CMD_T& command, Clock::time_point until, bool awaited);
    // The same under the lock, unless the channel was closed (or reopened)
    // since `opening`: false then. The rare ends of an exchange, out of its way.
    [[gnu::cold]] bool leaveInFlight(const AT_CMD_T& command, std::uint64_t opening, Clock::time_point until,
                                         bool awaited);
    void clearDetachedLocked();

    mutable std::mutex mutex_; // everything below but the cutter and the queue
    bool open_ = false;
    bool portLost_ = false; // the port broke or vanished during this opening
    std::uint64_t openings_ = 0; // an exchange notices a close (and reopen) meanwhile
    std::string portName_;
    DeviceManagerObj* device_ = nullptr;
    std::shared_ptr<pem::ports::CommWorker> worker_; // the port of device_ while open
    Detached detached_;

    // The cutter of this opening, used by whoever owns the port's input: the
    // reader thread (in receive) or the exchange that leased the port.
    std::shared_ptr<AtResponseCutter> cutter_;
    // Exchanges under way: counted under the lock as they begin, and at their
    // end without it. An exchange uses the port and the cutter it found
    // without a reference of its own (no count per transaction): what close
    // and open take out of use stays in retired_ until none is under way.
    std::atomic<int> exchanges_{0};
    std::vector<Retired> retired_;

    UrcQueue urcs_;
};

} // namespace pem::at
