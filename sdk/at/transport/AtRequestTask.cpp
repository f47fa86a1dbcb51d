/*
 * Sends queued AT commands one at a time from its own thread, so a caller gets control back before
 * its command is written. A request passes from insert through the list to run, which sends it
 * detached and does not wait for the answer. One mutex guards the list, the stop flag and the sum
 * of time-outs, and is released while sending. Requests are accepted only between start and stop;
 * stop discards those not yet sent.
 */
#include "at/transport/AtRequestTask.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>

#include "at/transport/AtChannel.h"
#include "at/transport/AtTimeouts.h"
#include "at/transport/AtTransaction.h"
#include "at/transport/AtTransportTiming.h"
#include "pem/PemErrors.h"
#include "ports/AtPortManager.h"

namespace pem::at {

// One queued request: the caller's (by reference) or the queue's own copy of
// the request and its command.
struct AtRequestTask::Queued {
    AT_TASK_REQ_T request{};
    // When the command is copied, request.command points here, so the object must stay at one
    // address while queued.
    AT_CMD_T ownCommand{};
};

AtRequestTask& AtRequestTask::instance()
{
    // Never destroyed, like the channel it sends on.
    static AtRequestTask* const task = new AtRequestTask();
    return *task;
}

AtRequestTask::~AtRequestTask() { stop(); }

bool AtRequestTask::start()
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return true;
    list_ = list_create();
    if (list_ == nullptr) return false;
    stopping_ = false;
    totalTimeOut_ = 0;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        list_destroy(&list_, nullptr);
        return false;
    }
    return true;
}

void AtRequestTask::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Moved out so the join happens without the lock: run needs the mutex to see the flag and
        // finish, and joining while holding it would deadlock.
        thread = std::move(thread_);
    }
    wake_.notify_all();
    if (thread.joinable()) thread.join();
    std::lock_guard lock(mutex_);
    if (list_ != nullptr) {
        list_destroy(&list_, [](Pem_ListNode* node) { delete static_cast<Queued*>(node->payload); });
    }
    totalTimeOut_ = 0;
}

int AtRequestTask::insert(const AT_TASK_REQ_T& request)
{
    // The line is built only as a test, so a command that cannot be written is refused while the
    // caller can still be told.
    if (request.command == nullptr || !AtChannel::lineOf(*request.command)) return 0;
    auto queued = std::make_unique<Queued>();
    queued->request = request;
    if (request.byReference == 0) {
        queued->ownCommand = *request.command;
        queued->request.command = &queued->ownCommand;
    }
    {
        std::lock_guard lock(mutex_);
        if (list_ == nullptr || stopping_) return 0;
        Pem_ListNode* node = list_node_create(queued.get());
        if (node == nullptr) return 0;
        list_append_node(list_, node);
        // Ownership passes to the list only after the append; earlier returns free the request.
        // The lock keeps run from taking it before this release.
        queued.release();
        totalTimeOut_ += request.timeOut;
    }
    wake_.notify_one();
    return 1;
}

u32 AtRequestTask::totalTimeOut() const
{
    std::lock_guard lock(mutex_);
    return totalTimeOut_;
}

void AtRequestTask::run()
{
    for (;;) {
        std::unique_ptr<Queued> queued;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || list_size(list_) > 0; });
            // Checked before the list, so a stop wins over waiting requests.
            if (stopping_) return;
            Pem_ListNode* node = list_remove_head(&list_);
            if (node == nullptr) continue;
            queued.reset(static_cast<Queued*>(node->payload));
            list_node_free(node);
        }
        sendOne(*queued);
        std::lock_guard lock(mutex_);
        // A request counts until its sending ends: with 30 and 10 queued the sum stays 40 during
        // the first, then drops to 10. The minimum keeps the unsigned sum from wrapping below
        // zero.
        totalTimeOut_ -= std::min(totalTimeOut_, queued->request.timeOut);
    }
}

void AtRequestTask::sendOne(Queued& queued)
{
    const AT_CMD_T& command = *queued.request.command;
    // A time-out of 0 takes the command's own from the table, yet adds nothing to the sum.
    const u32 seconds = queued.request.timeOut != 0 ? queued.request.timeOut : AtCmd_GetTimeout(command.id, command.form);
    AtChannel::End end = AtChannel::End::Written;
    sendDetached(command, seconds, &end);
    if (end == AtChannel::End::WriteFailed && queued.request.byReference != 0) recover(command);
}

bool AtRequestTask::pause()
{
    std::unique_lock lock(mutex_);
    // True after the full pause, false once stopping. A wake-up from insert does not end it, as
    // the predicate looks only at the flag.
    return !wake_.wait_for(lock, transportTiming().resetPause, [this] { return stopping_; });
}

void AtRequestTask::recover(const AT_CMD_T& command)
{
    // The command's semaphore belongs to the caller who queued it by reference.
    AtChannel& channel = AtChannel::instance();
    const std::string port = channel.portName();
    if (port.empty() || PortMonit_IsPortExists(port.c_str(), 0) == 0) return;
    channel.close();
    // Looked up again because the port may vanish during the pause.
    if (!pause() || PortMonit_IsPortExists(port.c_str(), 0) == 0) return;
    // The result of this second attempt is not examined, so a command is retried at most once.
    if (channel.open(port) == PEM_ERROR_SUCCESS) sendDetached(command, AtCmd_GetTimeout(command.id, command.form));
}

} // namespace pem::at
