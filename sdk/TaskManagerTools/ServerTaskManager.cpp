// Server task manager: the queues, the request and response threads and the
// SerTask_ entry points.
#include "TaskManagerTools/ServerTaskManager.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Public/KV_LOG.h"
#include "TaskManagerTools/CSocketManager.h"
#include "TaskManagerTools/CSocketTool.h"
#include "TaskManagerTools/TaskPackage.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

namespace pem::mc {
namespace {

using Packet = std::vector<u8>;

// A queue of packets with its own lock and wake-up; closed queues take
// nothing and wake their reader for good.
class PacketQueue {
public:
    bool push(Packet p, bool front = false)
    {
        {
            std::lock_guard l(lock_);
            if (closed_) return false;
            if (front)
                items_.push_front(std::move(p));
            else
                items_.push_back(std::move(p));
        }
        ready_.notify_one();
        return true;
    }
    // The next packet, or nothing once closed.
    std::optional<Packet> pop()
    {
        std::unique_lock l(lock_);
        ready_.wait(l, [&] { return closed_ || !items_.empty(); });
        if (closed_) return std::nullopt;
        Packet p = std::move(items_.front());
        items_.pop_front();
        return p;
    }
    // Sends the queued packets in order until none is left; one thread at a
    // time. With wait, first waits for packets (false once closed); without,
    // returns at once when another thread is sending them.
    template <class Send>
    bool drain(Send send, bool wait)
    {
        std::unique_lock l(lock_);
        if (wait) ready_.wait(l, [&] { return closed_ || (!items_.empty() && !draining_); });
        if (closed_) return false;
        if (draining_) return true;
        draining_ = true;
        while (!items_.empty() && !closed_) {
            Packet p = std::move(items_.front());
            items_.pop_front();
            l.unlock();
            send(p);
            l.lock();
        }
        draining_ = false;
        ready_.notify_all();
        return !closed_;
    }
    template <class Pred>
    void removeIf(Pred pred)
    {
        std::lock_guard l(lock_);
        items_.erase(std::remove_if(items_.begin(), items_.end(), pred), items_.end());
    }
    void open()
    {
        std::lock_guard l(lock_);
        items_.clear();
        closed_ = false;
    }
    void close()
    {
        {
            std::lock_guard l(lock_);
            closed_ = true;
            items_.clear();
        }
        ready_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Packet> items_;
    bool closed_ = true;
    bool draining_ = false;
};

struct Server {
    std::mutex lifecycle; // start and stop
    bool running = false;
    ServerSetup setup;
    SocketServer sockets;
    SharingRules sharing;
    PacketQueue requests;
    PacketQueue outgoing;
    std::thread requestThread;
    std::thread responseThread;
};

Server& server()
{
    static Server* s = new Server; // lives as long as the process: SDK threads may call in late
    return *s;
}

// A packet copied from a caller's buffer when its head holds; empty otherwise.
Packet copyPacket(const void* data, std::size_t limit)
{
    const auto* bytes = static_cast<const u8*>(data);
    if (bytes == nullptr || limit < kHeadSize) return {};
    const std::size_t length = std::min<std::size_t>(TaskPack_GetTaskHead(bytes).length, limit);
    if (!TaskPack_CheckPacket(bytes, length)) return {};
    return Packet(bytes, bytes + TaskPack_GetTaskHead(bytes).length);
}

ServerHandler findHandler(const ServerSetup& setup, u16 id)
{
    for (std::size_t i = 0; i < setup.size; ++i)
        if (setup.table[i].id == id && setup.table[i].handler != nullptr) return setup.table[i].handler;
    return nullptr;
}

void sendOut(Server& s, const Packet& packet)
{
    const TaskHead head = TaskPack_GetTaskHead(packet.data());
    if (head.kind == TASK_KIND_RESPONSE)
        s.sockets.send(head.sock, packet.data(), packet.size());
    else if (head.kind == TASK_KIND_INDICATION)
        s.sockets.broadcast(packet.data(), packet.size());
}

void serveOne(Server& s, const Packet& request)
{
    const TaskHead head = TaskPack_GetTaskHead(request.data());
    u8 response[kPacketSize]{};
    // Handlers read whole 1024-byte packets; the request is padded to one.
    u8 padded[kPacketSize]{};
    std::memcpy(padded, request.data(), std::min(request.size(), kPacketSize));

    if (s.sharing.refuses(head.id, head.sock, s.sockets.clientCount())) {
        TaskPack_MakeNoOutputResp(padded, response, PEM_ERROR_OTHERCLIENT_ISUSING);
    } else if (ServerHandler handler = findHandler(s.setup, head.id)) {
        handler(padded, response);
    } else {
        KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: no handler for request 0x%02x", head.id);
        return;
    }
    const TaskHead out = TaskPack_GetTaskHead(response);
    if (out.kind != TASK_KIND_RESPONSE) return;
    s.sharing.handled(head.id, head.sock, out.result, [&s](u32 sock) { return s.sockets.connected(sock); });
    s.outgoing.push(Packet(response, response + out.length));
    // Sent from here unless the response thread is sending already: one
    // thread less between the question and its answer, the order kept.
    s.outgoing.drain([&s](const Packet& p) { sendOut(s, p); }, false);
}

void requestLoop(Server& s)
{
    while (auto request = s.requests.pop()) serveOne(s, *request);
}

void responseLoop(Server& s)
{
    while (s.outgoing.drain([&s](const Packet& p) { sendOut(s, p); }, true)) {
    }
}

void onPacket(u32 conn, const u8* packet, std::size_t length)
{
    if (TaskPack_GetTaskHead(packet).kind != TASK_KIND_REQUEST) return;
    Packet p(packet, packet + length);
    std::memcpy(p.data(), &conn, sizeof conn); // the head's sock: the connection it came on
    const bool urgent = TaskPack_GetTaskHead(packet).priority == 2;
    server().requests.push(std::move(p), urgent);
}

void onClosed(u32 conn)
{
    Server& s = server();
    s.sharing.clientGone(conn);
    s.requests.removeIf([conn](const Packet& p) { return TaskPack_GetTaskHead(p.data()).sock == conn; });
}

} // namespace

bool serverStart(const ServerSetup& setup, u16 port)
{
    Server& s = server();
    std::lock_guard l(s.lifecycle);
    if (s.running) return true;
    if (!s.sockets.start(port, onPacket, onClosed)) return false;
    s.setup = setup;
    if (setup.attach) setup.attach();
    if (setup.registerProducers) setup.registerProducers();
    s.sharing.reset();
    s.requests.open();
    s.outgoing.open();
    try {
        s.requestThread = std::thread([&s] { requestLoop(s); });
        s.responseThread = std::thread([&s] { responseLoop(s); });
    } catch (...) {
        s.requests.close();
        s.outgoing.close();
        if (s.requestThread.joinable()) s.requestThread.join();
        s.sockets.stop();
        return false;
    }
    s.running = true;
    return true;
}

bool serverStop()
{
    Server& s = server();
    std::lock_guard l(s.lifecycle);
    if (!s.running) return true;
    // A handler cannot stop the server it runs on: it would wait for itself.
    if (std::this_thread::get_id() == s.requestThread.get_id()) return false;
    s.sockets.stop();
    s.requests.close();
    s.requestThread.join();
    s.outgoing.close();
    s.responseThread.join();
    s.running = false;
    return true;
}

bool serverRunning()
{
    Server& s = server();
    std::lock_guard l(s.lifecycle);
    return s.running;
}

std::size_t serverClientCount() { return server().sockets.clientCount(); }
const SharingRules& serverSharing() { return server().sharing; }

} // namespace pem::mc

using namespace pem::mc;

int SerTask_Close(void) { return serverStop() ? 1 : 0; }

int SerTask_GetStatus(int* pRunning)
{
    if (pRunning != nullptr) *pRunning = serverRunning() ? 1 : 0;
    return 1;
}

int SerTask_InsertReqTask(const void* pPacket)
{
    Packet p = copyPacket(pPacket, kPacketSize);
    if (p.empty()) return 0;
    const bool urgent = TaskPack_GetTaskHead(p.data()).priority == 2;
    return server().requests.push(std::move(p), urgent) ? 1 : 0;
}

int SerTask_InsertRespTask(const void* pPacket)
{
    Packet p = copyPacket(pPacket, kPacketSize);
    return !p.empty() && server().outgoing.push(std::move(p)) ? 1 : 0;
}

int SerTask_InsertIndicationTask(const void* pPacket) { return SerTask_InsertRespTask(pPacket); }

int SerTask_StopClientTask(u32 sock)
{
    server().requests.removeIf([sock](const Packet& p) { return TaskPack_GetTaskHead(p.data()).sock == sock; });
    return 1;
}

int SerTask_StopAllTask(void)
{
    server().requests.removeIf([](const Packet&) { return true; });
    return 1;
}

int SerTask_DeleteReqTask(const void* pPacket)
{
    const Packet target = copyPacket(pPacket, kPacketSize);
    if (target.empty()) return 0;
    server().outgoing.removeIf([&target](const Packet& p) { return p == target; });
    return 1;
}
