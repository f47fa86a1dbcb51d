// The diag engine: transport (port, send path, receive path) and service
// (transaction, request queue and task). Waits sleep on a condition and wake
// on the reply, the deadline, a close or a lost port; nothing busy-polls.
#include "diag/DiagEngine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "at/transport/ChannelLock.h"
#include "diag/DiagFrame.h"
#include "pem/PemErrors.h"
#include "ports/AtPortManager.h"
#include "ports/DeviceManagerObj.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kPortNameLimit = 1024;
// A reply with one of these ids fills the waiting response but does not end the wait, unless the
// transaction's own command has that id.
constexpr u16 kNonFinalIds[] = {0x0E28, 0x4106, 0x4108};
constexpr int kLockTries = 4;
constexpr int kNodeMissingLimit = 3;

// Atomic because setDiagTiming may write them while the request task or a caller reads them. A
// wait that has already computed its duration keeps the old value.
std::atomic<long long> g_pauseMs{300};
std::atomic<long long> g_secondMs{1000};
std::chrono::milliseconds diagPause() { return std::chrono::milliseconds(g_pauseMs.load()); }
std::chrono::milliseconds seconds(long long n) { return std::chrono::milliseconds(n * g_secondMs.load()); }

bool isNonFinal(u16 id) { return std::find(std::begin(kNonFinalIds), std::end(kNonFinalIds), id) != std::end(kNonFinalIds); }

// The transaction waiting for its reply.
struct Pending {
    // Lives on the stack of SendDiagCmdToBack and is reached through Transport::pending. Its
    // fields are read and written under pendingMutex while it is registered there.
    u16 id = 0;
    u8 form = 0;
    AT_RES_T* response = nullptr;
    bool done = false;
    bool failed = false;
};

// A queued command is always our own copy: a caller that gave up waiting (its
// deadline passed while the request was queued or being retried) must never leave
// its record behind for the task to read.
struct Request {
    std::unique_ptr<AT_CMD_T> command;
    u32 timeout = 0;
    bool waited = false;  // a caller waits for its reply
};

// Where both mutexes are needed, sendMutex is taken first and pendingMutex inside it. Keep that
// order, or an open and a restart could deadlock against new code.
struct Transport {
    std::mutex sendMutex; // one write at a time; guards device and open
    DeviceManagerObj* device = nullptr;
    std::string portName;
    bool open = false;

    // Receive accumulation: touched by the reader thread, reset while closed.
    u8 received[DIAG_RECEIVE_FRAME_LIMIT];
    int receivedLength = 0;

    // Guards pending, the record it points to, portGone and closing. It is separate from sendMutex
    // so that a reply or a port loss can wake the waiter while a write is in progress.
    std::mutex pendingMutex;
    std::condition_variable pendingCv;
    Pending* pending = nullptr;
    bool portGone = false;
    bool closing = false;
};

// lifecycle serialises open and close and is held across the join of the task. A non-empty
// portName is what marks the service as open.
struct Service {
    std::mutex lifecycle;
    std::string portName;

    std::mutex queueMutex;
    std::condition_variable queueCv;
    std::deque<Request> queue;
    // Sum in seconds over the waited requests, both queued and currently being processed; no-wait
    // requests add nothing.
    int queuedTimeout = 0;
    bool stop = false;
    std::thread task;
};

Transport& transport()
{
    static Transport t;
    return t;
}

Service& service()
{
    static Service s;
    return s;
}

void onPortGone()
{
    Transport& t = transport();
    std::lock_guard lock(t.pendingMutex);
    t.portGone = true;
    t.pendingCv.notify_all();
}

// Hands one parsed reply to the waiting transaction, if any.
void deliver(const AT_RES_T& reply, u16 id)
{
    Transport& t = transport();
    std::lock_guard lock(t.pendingMutex);
    Pending* p = t.pending;
    // The done check keeps a second reply from overwriting the final one before the waiter has
    // woken and unregistered its record.
    if (p == nullptr || p->done) return; // nobody waits: a late reply
    AT_RES_T* out = p->response;
    out->id = id;
    out->form = p->form;
    out->kind = reply.kind;
    out->length = reply.length;
    std::memcpy(out->text, reply.text, reply.length);
    // With a pending id of 0x1234, a reply 0x4106 is copied out and the wait goes on; a following
    // 0x2000 overwrites it, ends the wait and is reported under 0x1234. If the command itself was
    // 0x4106, the first such reply ends it.
    if (id == p->id || !isNonFinal(id)) {
        out->id = p->id;
        p->done = true;
        t.pendingCv.notify_all();
    }
}

// The caller holds sendMutex. Both handlers are registered before Open, so data or a port loss
// arriving right after it already has a receiver. After a failure the device object stays
// allocated for closePort to free or a later call to reuse.
int openPort(Transport& t, const std::string& path)
{
    if (t.device == nullptr) t.device = newDeviceManagerObj();
    if (t.device == nullptr) return 1;
    t.device->RegisterDataProcessor(t.device, DiagCtl_OnReceiveData);
    t.device->RegisterPortGoneHandler(t.device, onPortGone);
    if (!t.device->IsOpened(t.device) && t.device->Open(t.device, path.c_str()) != 1) return 1;
    return 0;
}

// The caller holds sendMutex. open and portName are left alone, which lets restartPort close and
// reopen the device while the transport still counts as open.
void closePort(Transport& t)
{
    if (t.device != nullptr) {
        t.device->Close(t.device, 0);
        freeDeviceManagerObj(t.device);
        t.device = nullptr;
    }
    // A partial frame from the old connection would otherwise be joined to the first bytes of the
    // next one.
    t.receivedLength = 0;
}

// After a failed write: reopen the port once, while its node exists.
bool restartPort()
{
    Transport& t = transport();
    std::string path;
    {
        std::lock_guard lock(t.sendMutex);
        path = t.portName;
        closePort(t);
    }
    // Two pauses, 600 ms by default, slept without sendMutex so that a close need not wait for
    // them. That is why the path was copied and why open is checked again after relocking.
    std::this_thread::sleep_for(diagPause());
    std::this_thread::sleep_for(diagPause());
    if (PortMonit_IsPortExists(path.c_str(), PORTMONIT_ROLE_DIAG) == 0) return false;
    std::lock_guard lock(t.sendMutex);
    if (!t.open) return false;
    {
        std::lock_guard plock(t.pendingMutex);
        // A flag left over from the lost connection would make each later transaction return
        // before it is queued.
        t.portGone = false;
    }
    return openPort(t, path) == 0;
}

void failPending()
{
    Transport& t = transport();
    std::lock_guard lock(t.pendingMutex);
    if (t.pending != nullptr && !t.pending->done) {
        t.pending->failed = true;
        t.pendingCv.notify_all();
    }
}

// A no-wait request gets one attempt and its result is dropped. A waited one gets a second attempt
// after a port restart; if that is impossible or fails too, the waiter is woken at once instead of
// sleeping until its deadline.
void processRequest(Request& r)
{
    if (!r.waited) {
        DiagCtl_SendCmd(r.command.get());
        return;
    }
    if (DiagCtl_SendCmd(r.command.get()) == 0) return;
    if (PortMonit_IsPortExists(service().portName.c_str(), PORTMONIT_ROLE_DIAG) == 0 || !restartPort() ||
        DiagCtl_SendCmd(r.command.get()) != 0) {
        failPending();
    }
}

void requestTask()
{
    Service& s = service();
    std::unique_lock lock(s.queueMutex);
    for (;;) {
        s.queueCv.wait(lock, [&] { return s.stop || !s.queue.empty(); });
        // Checked before the queue, so a stop abandons whatever is still queued.
        if (s.stop) return;
        Request r = std::move(s.queue.front());
        s.queue.pop_front();
        // Sending can include the restart pauses; holding queueMutex through them would block
        // callers that only want to enqueue.
        lock.unlock();
        processRequest(r);
        lock.lock();
        if (r.waited) s.queuedTimeout -= static_cast<int>(r.timeout);
    }
}

// Waited requests dropped here do not wake their callers; the transport close that follows in
// CloseDiagService does. The join lasts until the request in progress has finished, restart pauses
// included.
void stopTask(Service& s)
{
    {
        std::lock_guard lock(s.queueMutex);
        s.stop = true;
        s.queue.clear();
        s.queuedTimeout = 0;
    }
    s.queueCv.notify_all();
    if (s.task.joinable()) s.task.join();
}

// Returns -1 when no task can take the request, otherwise the time-out total including this
// request. With 5 s outstanding, a waited request of 10 s gets 15.
int enqueue(Request r)
{
    Service& s = service();
    int total = 0;
    {
        std::lock_guard lock(s.queueMutex);
        if (s.stop || !s.task.joinable()) return -1;
        if (r.waited) s.queuedTimeout += static_cast<int>(r.timeout);
        total = s.queuedTimeout;
        s.queue.push_back(std::move(r));
    }
    s.queueCv.notify_one();
    return total;
}

bool serviceOpen(std::string* portName)
{
    Service& s = service();
    std::lock_guard lock(s.lifecycle);
    if (s.portName.empty()) return false;
    if (portName != nullptr) *portName = s.portName;
    return true;
}

} // namespace

namespace pem::diag {
void setDiagTiming(const DiagTiming& timing)
{
    g_pauseMs = timing.pause.count();
    g_secondMs = timing.second.count();
}
} // namespace pem::diag

extern "C" {

int DiagCtl_OpenBKService(const char* portName)
{
    Transport& t = transport();
    std::lock_guard lock(t.sendMutex);
    if (t.open) return 0;
    if (portName == nullptr || std::strlen(portName) > kPortNameLimit) return 1;
    t.portName = portName;
    {
        // Cleared before the port is opened, so a loss reported during the opening is kept.
        std::lock_guard plock(t.pendingMutex);
        t.portGone = false;
        t.closing = false;
    }
    t.receivedLength = 0;
    if (openPort(t, t.portName) != 0) {
        closePort(t);
        return 1;
    }
    t.open = true;
    return 0;
}

int DiagCtl_CloseBKService(void)
{
    // closing is set before sendMutex is requested, so a sleeping transaction wakes even while a
    // write holds that mutex. The flag stays set until the next open.
    Transport& t = transport();
    {
        std::lock_guard plock(t.pendingMutex);
        t.closing = true;
        t.pendingCv.notify_all();
    }
    std::lock_guard lock(t.sendMutex);
    if (!t.open) return 0;
    closePort(t);
    t.portName.clear();
    t.open = false;
    return 0;
}

int DiagCtl_SendCmd(AT_CMD_T* command)
{
    Transport& t = transport();
    if (command == nullptr) return 1;
    std::lock_guard lock(t.sendMutex);
    if (!t.open) return 1;
    DIAG_FRAME_T frame{};
    const int built = Bk_Make_DIAG_Cmd(&frame, command);
    if (built != 0) return built;
    if (t.device == nullptr || !t.device->IsOpened(t.device)) return PEM_ERROR_BK_COMM_NOT_OPEN;
    if (t.device->Write(t.device, reinterpret_cast<const char*>(frame.bytes), frame.length) != 0) {
        return PEM_ERROR_BK_SEND_ERROR;
    }
    return 0;
}

// The returned count can include bytes kept from earlier calls. With 5 bytes stored and 10
// arriving, the third being 0x7E, the frame ends at index 7: 8 bytes are consumed and the last 7
// move to the front.
s32 DiagCtl_OnReceiveData(const char* bytes, s32 count)
{
    Transport& t = transport();
    // A chunk that would not fit is dropped whole, and what was accumulated before stays.
    if (bytes == nullptr || count <= 0 || t.receivedLength + count > DIAG_RECEIVE_FRAME_LIMIT) return 0;
    std::memcpy(t.received + t.receivedLength, bytes, static_cast<std::size_t>(count));
    t.receivedLength += count;

    // Each frame's reply is read within its length: the head is cleared per
    // frame, the 100 KB text never (the diag port delivers many chunks).
    auto reply = std::make_unique_for_overwrite<AT_RES_T>();
    int start = 0;
    int consumed = 0;
    for (int i = 0; i < t.receivedLength; ++i) {
        if (t.received[i] != 0x7E) continue;
        pem::at::clearResponseHead(*reply);
        // The frame is passed on with its closing 0x7E. At least 3 bytes of text are required
        // because the id is read from bytes 1 and 2, high byte first: 0x41, 0x06 gives 0x4106.
        if (Bk_Parse_DIAG_Rsp(t.received + start, i + 1 - start, reply.get()) == 0 && reply->length >= 3) {
            const u16 id = static_cast<u16>((static_cast<u8>(reply->text[1]) << 8) | static_cast<u8>(reply->text[2]));
            deliver(*reply, id);
        }
        // Advances after a rejected frame as well, so one damaged frame does not spoil the next.
        start = i + 1;
        consumed = start;
    }
    if (consumed > 0) {
        std::memmove(t.received, t.received + consumed, static_cast<std::size_t>(t.receivedLength - consumed));
        t.receivedLength -= consumed;
    }
    return consumed;
}

int OpenDiagService(const char* portName)
{
    if (portName == nullptr || std::strlen(portName) > kPortNameLimit) return 1;
    Service& s = service();
    std::lock_guard lock(s.lifecycle);
    // An open service keeps its current port, and the call returns 0 even for a different name.
    if (!s.portName.empty()) return 0;
    if (DiagCtl_OpenBKService(portName) != 0) return 1;
    {
        std::lock_guard qlock(s.queueMutex);
        // Must be reset before the thread starts; a stop left from the previous close would end
        // the new task immediately.
        s.stop = false;
        s.queue.clear();
        s.queuedTimeout = 0;
    }
    try {
        s.task = std::thread(requestTask);
    } catch (...) {
        // Thread creation can throw, and no exception may cross the C interface; the transport
        // opened above is closed again.
        DiagCtl_CloseBKService();
        return 1;
    }
    s.portName = portName;
    return 0;
}

int CloseDiagService(void)
{
    Service& s = service();
    std::lock_guard lock(s.lifecycle);
    if (s.portName.empty()) return 0;
    s.portName.clear();
    // The task is joined before the transport closes, so it cannot write to or restart a port that
    // is being torn down.
    stopTask(s);
    return DiagCtl_CloseBKService();
}

int SendDiagCmdToBack(AT_CMD_T* command, AT_RES_T* response, u32 timeoutSeconds)
{
    if (command == nullptr || response == nullptr) return 1;
    std::string port;
    if (!serviceOpen(&port) || PortMonit_IsPortExists(port.c_str(), PORTMONIT_ROLE_DIAG) == 0) return 1;
    // Held until the function returns, so it covers the wait for the reply as well as the write.
    auto lock = pem::at::ChannelLock::acquire(pem::diag::kDiagChannelLockPath, kLockTries, diagPause());
    if (!lock) return 1;

    Transport& t = transport();
    Pending pending{command->id, command->form, response, false, false};
    {
        std::lock_guard plock(t.pendingMutex);
        if (t.closing || t.portGone) return 0;
        // Registered before the request is queued, because the reply can arrive before enqueue
        // returns.
        t.pending = &pending;
    }
    command->response = response;
    command->semaphore = nullptr;
    Request r;
    r.command = std::make_unique<AT_CMD_T>(*command);
    r.timeout = timeoutSeconds;
    r.waited = true;
    const int queued = enqueue(std::move(r));
    std::unique_lock plock(t.pendingMutex);
    if (queued >= 0) {
        // Its own time-out counts twice, every request ahead of it once.
        const auto deadline = std::chrono::steady_clock::now() + seconds(static_cast<long long>(timeoutSeconds) + queued);
        t.pendingCv.wait_until(plock, deadline, [&] {
            return pending.done || pending.failed || t.closing || t.portGone;
        });
    }
    // Done under pendingMutex before the local record goes out of scope; deliver and failPending
    // take the same mutex, so neither can reach it afterwards.
    t.pending = nullptr;
    command->response = nullptr;
    return 0;
}

// Registers no Pending, and success means only that the copy was queued; a later write failure is
// not reported.
int SendDiagCmdToBackNowait(AT_CMD_T* command)
{
    if (command == nullptr || !serviceOpen(nullptr)) return 1;
    Request r;
    r.command = std::make_unique<AT_CMD_T>(*command);
    return enqueue(std::move(r)) >= 0 ? 0 : 1;
}

int DiagTask_GetTimeOut(void)
{
    Service& s = service();
    std::lock_guard lock(s.queueMutex);
    return s.queuedTimeout;
}

int RegisterUnsolicitadDiagCallBack(DIAG_UNSOLICITED_CALLBACK) { return 0; }

} // extern "C"
