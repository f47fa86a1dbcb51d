// Server task manager: the request handling, the outgoing queue and its
// thread, and the SerTask_ entry points.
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
#include "TaskManagerTools/ServerWorkers.h"
#include "TaskManagerTools/TaskPackage.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

namespace pem::mc {
namespace {

// A queue of packets with its own lock and wake-up; closed queues take
// nothing and wake their reader for good.
class PacketQueue {
public:
    bool push(Packet p)
    {
        {
            std::lock_guard l(lock_);
            if (closed_) return false;
            items_.push_back(std::move(p));
        }
        ready_.notify_one();
        return true;
    }
    // Waits for packets, then sends them in order until none is left; one
    // thread at a time. False once closed.
    template <class Send>
    bool drain(Send send)
    {
        std::unique_lock l(lock_);
        ready_.wait(l, [&] { return closed_ || (!items_.empty() && !draining_); });
        if (closed_) return false;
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
    // Sends the packet at once on this thread when nothing is queued or being
    // sent, else queues it behind the others (the draining thread sends it);
    // false once closed. The sending thread is not woken for a packet it
    // would find gone.
    template <class Send>
    bool sendInTurn(Packet p, Send send)
    {
        std::unique_lock l(lock_);
        if (closed_) return false;
        if (draining_ || !items_.empty()) {
            items_.push_back(std::move(p));
            ready_.notify_all();
            return true;
        }
        draining_ = true;
        l.unlock();
        send(p);
        l.lock();
        draining_ = false;
        if (!items_.empty() || closed_) ready_.notify_all();
        return true;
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
    ServerWorkers workers;
    PacketQueue outgoing;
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
    // Sent from here unless packets wait to go before it: no thread between
    // the question and its answer, the order kept.
    s.outgoing.sendInTurn(Packet(response, response + out.length), [&s](const Packet& p) { sendOut(s, p); });
}

void responseLoop(Server& s)
{
    while (s.outgoing.drain([&s](const Packet& p) { sendOut(s, p); })) {
    }
}

void onPacket(u32 conn, const u8* packet, std::size_t length)
{
    if (TaskPack_GetTaskHead(packet).kind != TASK_KIND_REQUEST) return;
    Packet p(packet, packet + length);
    std::memcpy(p.data(), &conn, sizeof conn); // the head's sock: the connection it came on
    const bool urgent = TaskPack_GetTaskHead(packet).priority == 2;
    server().workers.push(std::move(p), urgent);
}

void onClosed(u32 conn)
{
    Server& s = server();
    s.sharing.clientGone(conn);
    s.workers.removeIf([conn](const Packet& p) { return TaskPack_GetTaskHead(p.data()).sock == conn; });
}

} // namespace

bool serverStart(const ServerSetup& setup, u16 port)
{
    Server& s = server();
    std::lock_guard l(s.lifecycle);
    if (s.running) return true;
    // Room for the clients: the cap is set under what the limit leaves.
    raiseDescriptorLimit();
    if (!s.sockets.open(port, onPacket, onClosed)) return false;
    s.setup = setup;
    if (setup.attach) setup.attach();
    if (setup.registerProducers) setup.registerProducers();
    s.sharing.reset();
    s.outgoing.open();
    try {
        s.responseThread = std::thread([&s] { responseLoop(s); });
    } catch (...) {
        s.outgoing.close();
        s.sockets.close();
        return false;
    }
    if (!s.workers.start(s.sockets, [&s](const Packet& request) { serveOne(s, request); })) {
        s.outgoing.close();
        s.responseThread.join();
        s.sockets.close();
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
    if (s.workers.onWorker()) return false;
    s.workers.stop(s.setup.cancel ? std::function<void()>(s.setup.cancel) : std::function<void()>());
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
    return server().workers.push(std::move(p), urgent) ? 1 : 0;
}

int SerTask_InsertRespTask(const void* pPacket)
{
    Packet p = copyPacket(pPacket, kPacketSize);
    return !p.empty() && server().outgoing.push(std::move(p)) ? 1 : 0;
}

int SerTask_InsertIndicationTask(const void* pPacket) { return SerTask_InsertRespTask(pPacket); }

int SerTask_StopClientTask(u32 sock)
{
    server().workers.removeIf([sock](const Packet& p) { return TaskPack_GetTaskHead(p.data()).sock == sock; });
    return 1;
}

int SerTask_StopAllTask(void)
{
    server().workers.removeIf([](const Packet&) { return true; });
    return 1;
}

int SerTask_DeleteReqTask(const void* pPacket)
{
    const Packet target = copyPacket(pPacket, kPacketSize);
    if (target.empty()) return 0;
    server().outgoing.removeIf([&target](const Packet& p) { return p == target; });
    return 1;
}
