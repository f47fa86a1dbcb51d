#pragma once
// The multi-client server: requests from every connection go into one queue
// and are served one after another by the server's workers, each request
// taken off the queue before its handler runs (the other worker goes on
// reading every connection meanwhile); responses and indications leave in
// the order they were queued: an answer with nothing queued before it goes
// straight from its handler's thread, the rest from the response thread. The
// exported SerTask_ functions (pem/PemMultiClient.h) are this module's face.
#include <cstddef>

#include "TaskManagerTools/SharingRules.h"
#include "pem/PemTypes.h"

namespace pem::mc {

// A request handler fills the zero-filled 1024-byte response from the
// request; a response left without kind 2 is not sent.
using ServerHandler = void (*)(const u8* request, u8* response);
struct ServerReqEntry {
    u32 id;
    ServerHandler handler;
};

// What the server runs on: its request table, the SDK attach, and the
// registration of the indication producers (each called once per start).
struct ServerSetup {
    const ServerReqEntry* table = nullptr;
    std::size_t size = 0;
    void (*attach)() = nullptr;
    void (*registerProducers)() = nullptr;
    // Ends the SDK's waits for the request being served when the server
    // stops (called until that request is over); none: it is waited out.
    void (*cancel)() = nullptr;
};

// Starts on 127.0.0.1:port; true when running (also when it already was).
bool serverStart(const ServerSetup& setup, u16 port);
// Stops the server, cancelling the request in flight: no producer touches a
// queue afterwards.
bool serverStop();
bool serverRunning();
std::size_t serverClientCount();
const SharingRules& serverSharing();

} // namespace pem::mc
