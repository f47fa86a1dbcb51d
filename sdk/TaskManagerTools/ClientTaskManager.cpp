// Client task manager: slots, the send order, waits with deadlines, and the
// indication thread.
#include "TaskManagerTools/ClientTaskManager.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "TaskManagerTools/CSocketManager.h"
#include "TaskManagerTools/CSocketTool.h"
#include "TaskManagerTools/TaskPackage.h"

namespace pem::mc {
namespace {

// A request goes from Queued to Sent once its waiting thread takes the turn to send, then to
// Answered when the matching response is copied, or to Failed when the send did not succeed. A
// slot that has left Queued holds the in-flight mark until its waiter frees it.
enum class SlotState { Queued, Sent, Answered, Failed };

// Both buffers belong to the caller and are used in place, so they must stay valid until
// ClientTask_WaitSendTimeOut returns for this slot.
struct Slot {
    bool used = false;
    u8* request = nullptr;
    u8* response = nullptr;
    u16 id = 0;
    SlotState state = SlotState::Queued;
};

struct Client {
    std::mutex lifecycle;
    std::atomic<bool> started{false};
    SocketClient socket;

    std::mutex lock; // slots, order, in-flight mark, closed mark
    std::condition_variable changed;
    Slot slots[kClientSlots];
    // Holds the Queued slots, oldest first; only the waiter of the front one may send.
    std::deque<int> order;
    bool inFlight = false;
    bool closed = true;
    std::size_t nextSlot = 0;

    std::mutex indiLock;
    std::condition_variable indiReady;
    std::deque<std::vector<u8>> indications;
    bool indiClosed = true;
    unsigned indiGeneration = 0; // a loop left running by a close from a handler ends on a new one
    std::thread indiThread;
    const ClientIndiEntry* table = nullptr;
    std::size_t tableSize = 0;

    std::atomic<long long> secondMs{1000};
};

Client& client()
{
    static Client* c = new Client; // lives as long as the process
    return *c;
}

// Accepts 1 to 1000 with nothing after the number; anything else gives 1000. With "250", a
// 4-second wait ends after 1000 ms.
long long secondFromEnvironment()
{
    const char* text = ::secure_getenv("PEM_MULTICLIENT_SECOND_MS");
    if (text == nullptr || *text == '\0') return 1000;
    char* end = nullptr;
    const long long ms = std::strtoll(text, &end, 10);
    return (*end == '\0' && ms > 0 && ms <= 1000) ? ms : 1000;
}

// Slot and id come from the peer, so the index is checked before use, and an answer whose slot is
// free, not Sent or now holds another id is dropped. That keeps a late answer out of a buffer
// whose caller has already given up.
void onResponse(Client& c, const u8* packet, std::size_t length)
{
    const TaskHead head = TaskPack_GetTaskHead(packet);
    std::lock_guard l(c.lock);
    if (head.slot >= kClientSlots) return;
    Slot& s = c.slots[head.slot];
    if (!s.used || s.state != SlotState::Sent || s.id != head.id) return;
    std::memcpy(s.response, packet, length);
    s.state = SlotState::Answered;
    c.changed.notify_all();
}

// Runs on whichever thread is reading the socket, possibly a caller waiting for its answer.
// Indications are therefore only queued here, and their handlers run on the indication thread.
void onServerPacket(const u8* packet, std::size_t length)
{
    Client& c = client();
    const u16 kind = TaskPack_GetTaskHead(packet).kind;
    if (kind == TASK_KIND_RESPONSE) {
        onResponse(c, packet, length);
    } else if (kind == TASK_KIND_INDICATION) {
        {
            std::lock_guard l(c.indiLock);
            if (c.indiClosed) return;
            c.indications.emplace_back(packet, packet + length);
        }
        c.indiReady.notify_one();
    }
}

void onServerClosed()
{
    Client& c = client();
    std::lock_guard l(c.lock);
    c.closed = true;
    c.changed.notify_all();
}

void indicationLoop(Client& c, unsigned generation)
{
    for (;;) {
        // Zero-filled to full packet size, so a handler sees zeros after a shorter packet.
        std::vector<u8> packet(kPacketSize, 0);
        {
            std::unique_lock l(c.indiLock);
            const auto over = [&] { return c.indiClosed || c.indiGeneration != generation; };
            c.indiReady.wait(l, [&] { return over() || !c.indications.empty(); });
            if (over()) return;
            std::copy(c.indications.front().begin(), c.indications.front().end(), packet.begin());
            c.indications.pop_front();
        }
        const u16 id = TaskPack_GetTaskHead(packet.data()).id;
        for (std::size_t i = 0; i < c.tableSize; ++i) {
            if (c.table[i].id == id && c.table[i].handler != nullptr) {
                // No lock is held here, so a handler may take its time or call ClientTask_Close.
                c.table[i].handler(packet.data());
                break;
            }
        }
    }
}

void closeIndications(Client& c)
{
    {
        std::lock_guard l(c.indiLock);
        c.indiClosed = true;
        c.indications.clear();
    }
    c.indiReady.notify_all();
    if (!c.indiThread.joinable()) return;
    if (c.indiThread.get_id() == std::this_thread::get_id())
        c.indiThread.detach(); // closed from a handler: the loop ends when it returns
    else
        c.indiThread.join();
}

} // namespace

void ClientTask_SetSecond(std::chrono::milliseconds second) { client().secondMs = second.count(); }
std::chrono::milliseconds ClientTask_Second() { return std::chrono::milliseconds(client().secondMs.load()); }

// The table is kept by pointer and must outlive the indication thread. While started is set, a
// second call changes nothing, even if the connection has since ended; ClientTask_Close must come
// first.
bool ClientTask_Inital(const ClientIndiEntry* table, std::size_t size)
{
    Client& c = client();
    std::lock_guard life(c.lifecycle);
    if (c.started) return true;
    {
        std::lock_guard l(c.lock);
        // Cleared before the socket starts: its reader may report a close at once, and clearing
        // later would erase that.
        c.closed = false;
    }
    unsigned generation;
    {
        std::lock_guard l(c.indiLock);
        c.indiClosed = false;
        c.indications.clear();
        generation = ++c.indiGeneration;
    }
    c.table = table;
    c.tableSize = size;
    // When the variable is set, it replaces a value given through ClientTask_SetSecond.
    if (const char* env = ::secure_getenv("PEM_MULTICLIENT_SECOND_MS"); env != nullptr)
        c.secondMs = secondFromEnvironment();
    try {
        c.indiThread = std::thread([&c, generation] { indicationLoop(c, generation); });
    } catch (...) {
        closeIndications(c);
        return false;
    }
    if (!c.socket.start(multiClientPort(), onServerPacket, onServerClosed)) {
        closeIndications(c);
        onServerClosed();
        return false;
    }
    c.started = true;
    return true;
}

bool ClientTask_Close()
{
    Client& c = client();
    std::lock_guard life(c.lifecycle);
    if (!c.started) return true;
    c.started = false;
    // Waiting callers are released first, then the socket stops delivering, and the indication
    // queue is closed last.
    onServerClosed();
    c.socket.stop();
    closeIndications(c);
    return true;
}

bool ClientTaskGetInitialized() { return client().started; }

// Writes the chosen slot into the request's head, which the answer must carry back. Returns -1
// when all slots are taken. Each slot given out must be passed to ClientTask_WaitSendTimeOut, or
// it stays in the order and blocks those behind it.
int ClientTask_InsertReqTask(u8* request, u8* response)
{
    Client& c = client();
    std::lock_guard l(c.lock);
    for (std::size_t k = 0; k < kClientSlots; ++k) {
        // The search starts after the slot last given out and wraps, so a just-freed slot is not
        // reused while others are free.
        const std::size_t n = (c.nextSlot + k) % kClientSlots;
        Slot& s = c.slots[n];
        if (s.used) continue;
        TaskHead head = TaskPack_GetTaskHead(request);
        head.slot = static_cast<u16>(n);
        TaskPack_PutTaskHead(request, head);
        s = Slot{true, request, response, head.id, SlotState::Queued};
        c.order.push_back(static_cast<int>(n));
        c.nextSlot = (n + 1) % kClientSlots;
        return static_cast<int>(n);
    }
    return -1;
}

bool ClientTask_WaitSendTimeOut(u32 seconds, int slot)
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= kClientSlots) return false;
    Client& c = client();
    // One deadline covers both queueing and the answer: 5 seconds with 3 spent behind other
    // requests leaves 2 for the reply.
    const auto deadline = std::chrono::steady_clock::now() + seconds * ClientTask_Second();
    std::unique_lock l(c.lock);
    Slot& s = c.slots[slot];
    bool answered = false;
    for (;;) {
        if (s.state == SlotState::Answered) {
            answered = true;
            break;
        }
        if (s.state == SlotState::Failed || c.closed) break;
        if (s.state == SlotState::Queued && !c.inFlight && c.order.front() == slot) {
            c.order.pop_front();
            c.inFlight = true;
            s.state = SlotState::Sent;
            const u8* request = s.request;
            // Released because the done check below and onResponse, which may run on this same
            // thread, both take this lock.
            l.unlock();
            // The caller sends in its reading turn and reads its own answer:
            // no thread between it and the socket. Should it stop reading
            // early (the connection ended), the reader thread hands packets
            // on and the wait below goes on.
            bool sent = false;
            c.socket.readUntil(
                [&] {
                    std::lock_guard g(c.lock);
                    return s.state != SlotState::Sent || c.closed;
                },
                deadline,
                [&] { return sent = c.socket.send(request, TaskPack_GetTaskHead(request).length); });
            l.lock();
            // sent is also false when the deadline passed before the reading turn came, so nothing
            // went out.
            if (!sent && s.state == SlotState::Sent) s.state = SlotState::Failed;
            if (s.state == SlotState::Sent && std::chrono::steady_clock::now() >= deadline) break;
            continue;
        }
        // An answer that arrives just as the wait times out still counts: the loop runs again and
        // finds it.
        if (c.changed.wait_until(l, deadline) == std::cv_status::timeout && s.state != SlotState::Answered) break;
    }
    // A slot still Queued never took the in-flight mark, which may belong to another request and
    // must be left alone.
    if (s.state == SlotState::Queued) {
        std::erase(c.order, slot);
    } else {
        c.inFlight = false;
    }
    s = Slot{};
    // Wakes all waiters, since only the one at the front of the order can go on and a single
    // wake-up might reach another.
    c.changed.notify_all();
    return answered;
}

int ClientTask_StartServer() { return 1; }
int ClientTask_StopServer() { return 1; }

} // namespace pem::mc
