#pragma once
// The AT channel (the ATCtl_ layer): the device object of the AT port, the
// send path, the receive path with the response cutter, the engine state and
// the unsolicited-result queue.
//
// Every write of a command records it as the last command under a new
// generation number. The receive path snapshots the last command when one is
// outstanding, cuts the chunk and delivers the final result to the
// transaction of that generation, if it still waits: a transaction that ends
// (time-out, cancel) withdraws its records under the channel mutex first, so
// a late answer is dropped and never reaches a finished caller.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "at/AtResponseCutter.h"
#include "at/transport/AtTransport.h"
#include "at/transport/UrcQueue.h"
#include "ports/DeviceManagerObj.h"

namespace pem::at {

class AtChannel final : private AtResultSink {
public:
    static AtChannel& instance();

    int open(const std::string& portName);
    int close();
    bool isOpen() const;
    std::string portName() const;

    // Writes the command (ATCtl_SendCmd); on success *generation (when given)
    // receives the generation under which it is the last command.
    int send(const AT_CMD_T& command, std::uint64_t* generation = nullptr);

    // The receive path (ATCtl_OnReceiveData).
    s32 receive(const char* bytes, s32 length);
    // The device object reported the port gone.
    void portGone();

    // What a waiting transaction of a generation finds.
    struct WaitState {
        bool delivered = false; // its final result was copied and its semaphore posted
        bool broken = false;    // the port is gone or the channel was closed
    };
    WaitState waitState(std::uint64_t generation) const;
    // Wakes the waiting transaction, if any (posts its semaphore).
    void wakeWaiter();
    // The transaction of the generation stops waiting: its records are
    // withdrawn. True when its final result was delivered.
    bool finish(std::uint64_t generation);

private:
    AtChannel();

    void onFinal(const AT_RES_T& result) override;
    void onPrompt(const AT_RES_T& result) override;
    void onUnsolicited(const AT_RES_T& result, const AT_END_FLAG_ITEM_T& row) override;

    int writeLocked(const std::string& bytes);
    void wakeLocked();

    enum class EngineState { Idle, Sent };

    mutable std::mutex mutex_; // the write, the last command and the engine state
    bool open_ = false;
    bool broken_ = false;
    std::string portName_;
    DeviceManagerObj* device_ = nullptr;
    EngineState state_ = EngineState::Idle;
    AT_CMD_T last_{};     // the last command written
    std::uint64_t generation_ = 0;  // its generation
    std::uint64_t delivered_ = 0;   // the last generation whose final result was delivered
    std::uint64_t brokenThrough_ = 0; // generations up to this one lost their port (gone, closed)

    // Read thread only.
    std::unique_ptr<AtResponseCutter> cutter_;
    std::uint64_t snapshotGeneration_ = 0;
    bool snapshotWaiting_ = false;

    UrcQueue urcs_;
};

} // namespace pem::at
