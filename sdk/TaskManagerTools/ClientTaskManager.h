#pragma once
// The client end of the multi-client protocol. Requests leave one at a time
// in the order they were queued; the caller whose request is out reads the
// socket itself, the others wait on a condition for their turn, each until
// its own response (matched by slot and id) has been copied into its buffer,
// its deadline passes, or the connection closes. A response that comes after its
// caller gave up finds no waiter and is dropped. Indications are handed to
// their handlers on an indication thread of their own, so a request made
// inside a handler is answered.
#include <chrono>
#include <cstddef>

#include "pem/PemTypes.h"

namespace pem::mc {

constexpr std::size_t kClientSlots = 32;

using IndicationHandler = void (*)(const u8* packet);
struct ClientIndiEntry {
    u16 id;
    IndicationHandler handler;
};

// Connects to the server's port and starts the reader and the indication
// thread; false when no server answers (the client stays stopped).
bool ClientTask_Inital(const ClientIndiEntry* table, std::size_t size);
// Ends every wait with failure, joins the threads (unless called from an
// indication handler) and closes the connection.
bool ClientTask_Close();
bool ClientTaskGetInitialized();

// Queues the request (1024-byte buffer) with the caller's 1024-byte
// response buffer; its slot (stamped into the head), or -1 when all slots
// are taken.
int ClientTask_InsertReqTask(u8* request, u8* response);
// Waits for the request of `slot`: true when its response is in the
// caller's buffer. The slot is free again on return.
bool ClientTask_WaitSendTimeOut(u32 seconds, int slot);

// One protocol second (the request time-outs are counted in them): 1000 ms,
// or "PEM_MULTICLIENT_SECOND_MS" read at start, or this setter.
void ClientTask_SetSecond(std::chrono::milliseconds second);
std::chrono::milliseconds ClientTask_Second();

// Hooks for starting and stopping a server process: nothing to do here.
int ClientTask_StartServer();
int ClientTask_StopServer();

} // namespace pem::mc
