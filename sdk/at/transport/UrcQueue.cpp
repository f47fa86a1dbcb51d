/*
 * Hands unsolicited results from the pushing thread to one worker thread through a list guarded by
 * mutex_. push() appends a copy, run() takes the head and dispatches it unlocked, and stop() ends
 * the worker and frees the list. push() refuses results until start() has succeeded. The end-flag
 * table is kept by pointer, so it must outlive the worker; the callback is shared by all queues of
 * the process.
 */
#include "at/transport/UrcQueue.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <system_error>

#include "Public/KV_LOG.h"
#include "at/AtParamLine.h"

namespace pem::at {
namespace {

// Atomic, as it may be set while a worker is reading it.
std::atomic<AT_UNSOLICITED_CALLBACK> g_callback{nullptr};

constexpr std::size_t kHead = offsetof(AT_RES_T, text);

} // namespace

UrcQueue::~UrcQueue() { stop(); }

void UrcQueue::setCallback(AT_UNSOLICITED_CALLBACK callback) { g_callback.store(callback); }

bool UrcQueue::start(const AT_END_FLAG_ITEM_T* table, u32 count)
{
    std::lock_guard lock(mutex_);
    // A start while the worker runs changes nothing: the first table and count stay in use.
    if (thread_.joinable()) return true;
    list_ = list_create();
    if (list_ == nullptr) return false;
    table_ = table;
    count_ = count;
    stopping_ = false;
    // A worker detached by stop() may still be in its handler when stopping_ is cleared here. It
    // holds the old number, say 1, finds epoch_ at 2 and ends instead of serving the new list.
    const unsigned epoch = ++epoch_;
    try {
        thread_ = std::thread([this, epoch] { run(epoch); });
    } catch (const std::system_error&) {
        list_destroy(&list_, nullptr);
        return false;
    }
    return true;
}

void UrcQueue::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Moved out so that the join happens unlocked: the worker needs mutex_ to see stopping_,
        // and joining with it held would deadlock.
        thread = std::move(thread_);
    }
    wake_.notify_all();
    if (thread.joinable()) {
        // Stop called from a handler runs on the worker itself, and a thread cannot join itself.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach(); // ends when its handler returns
        } else {
            thread.join();
        }
    }
    std::lock_guard lock(mutex_);
    if (list_ != nullptr) list_destroy(&list_, nullptr);
}

bool UrcQueue::push(const AT_RES_T& result)
{
    const std::size_t textLength = std::min<std::size_t>(result.length, AT_RES_TEXT_SIZE - 1);
    const std::size_t room = std::max<std::size_t>(textLength + 1, AT_PARA_LINE_SIZE);
    Pem_ListNode* node = list_node_create_ex(&result, kHead + room);
    if (node == nullptr) return false;
    auto* copy = static_cast<AT_RES_T*>(node->payload);
    copy->length = static_cast<u32>(textLength);
    // Writes the terminator and wipes whatever was copied from behind the text.
    std::memset(copy->text + textLength, 0, room - textLength);
    {
        std::lock_guard lock(mutex_);
        // Until it is appended the node belongs to this call, so a refusal has to free it.
        if (list_ == nullptr || stopping_) {
            list_node_free(node);
            return false;
        }
        // At a limit of 256 with 256 queued, the head goes and the new notice becomes the 256th.
        if (list_size(list_) >= limit_) {
            list_node_free(list_remove_head(&list_));
            ++dropped_;
            KVLOG_Interface(KVLOG_TYPE_DATACARD, KVLOG_LEVEL_WARNING,
                            "unsolicited queue full: oldest notice dropped (%llu in all)",
                            static_cast<unsigned long long>(dropped_));
        }
        list_append_node(list_, node);
    }
    wake_.notify_one();
    return true;
}

std::uint64_t UrcQueue::dropped() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

void UrcQueue::run(unsigned epoch)
{
    for (;;) {
        Pem_ListNode* node = nullptr;
        {
            std::unique_lock lock(mutex_);
            // stopping_ is tested first, so list_size() is not reached once stop() has freed the
            // list.
            wake_.wait(lock, [&] { return stopping_ || epoch != epoch_ || list_size(list_) > 0; });
            if (stopping_ || epoch != epoch_) return;
            node = list_remove_head(&list_);
        }
        // Runs without mutex_, which is not recursive, so a handler may itself call push() or
        // stop().
        if (node != nullptr) {
            dispatch(*static_cast<AT_RES_T*>(node->payload));
            list_node_free(node);
        }
    }
}

void UrcQueue::dispatch(AT_RES_T& result) const
{
    // The callback goes first and so sees the text before a handler rewrites it in place.
    if (AT_UNSOLICITED_CALLBACK callback = g_callback.load()) callback(result.text, result.length);
    if (AT_URC_HANDLER handler = AtUrc_FindHandler(table_, count_, result.id)) handler(&result);
}

} // namespace pem::at
