#pragma once
// What the stack's modules share besides the exported interface. Hidden from
// the library's users.
#include "pem/Wapcore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wapcore {

// A request context as the engine allocates it: the public record first,
// then what only the engine reads (callers see the public part alone).
struct HttpCtxPrivate {
    SCStackHttpCtx pub;
    int64_t lastProgressMs = 0; // monotonic time of the last received octet
    s32 headBytes = 0;          // octets of the answer's head so far
    bool statusSeen = false;    // the first line was an HTTP status line
    bool hasLength = false;     // a Content-Length of digits arrived
    int64_t bodyHanded = 0;     // body octets handed to the caller
    // Chunked body: the part being read and what is left of the current chunk.
    enum class Chunk { Size, Data, DataEnd, Trailer, Done } chunk = Chunk::Size;
    int64_t chunkLeft = 0;
    // Keeping the connection for the next request: the request asked for it,
    // the answer's version and its Connection header allow it, and this
    // request runs on a connection a previous answer left open.
    bool askedKeepAlive = false;
    bool http11 = false;
    bool peerKeepAlive = false;
    bool peerClose = false;
    bool reused = false;
    // The last read took less than it had room for: the socket was empty
    // then, so the next read waits for bytes first instead of trying.
    bool drained = false;
};

inline HttpCtxPrivate& privateOf(SCStackHttpCtx* ctx)
{
    return *reinterpret_cast<HttpCtxPrivate*>(ctx);
}

// Room for at least n bytes at the buffer's write end (null when it cannot
// grow); bufferCommit then counts the n bytes put there as written.
char* bufferTail(SCMemBuffer* b, s32 n);
void bufferCommit(SCMemBuffer* b, s32 n);

// Milliseconds of the monotonic clock.
int64_t nowMs();

// Longest status or header line the response parser holds; a longer one fails
// the request.
constexpr s32 kMaxHeadLine = 8192;
// Unread received bytes above which receiving pauses until the caller reads.
constexpr s32 kFlowLimit = 131072;
// Most bytes moved by one send or receive call.
constexpr s32 kTransfer = 65536;
// Polls without progress before a request is given up.
constexpr s32 kMaxIdle = 3000;
constexpr s32 kMaxRedirects = 10;
// Largest head of an answer (status line and all headers); a longer one
// fails the request.
constexpr s32 kMaxHeadBytes = 65536;
// Longest a single poll of a request waits for octets before it gives the
// caller back its thread.
constexpr int kStepMs = 100;

// Time-out of a connect, a send and a receive, in milliseconds: the value set
// here, else the environment's PEM_WAPCORE_TIMEOUT_MS, else 30 s.
int ioTimeoutMs();
void setIoTimeoutMs(int ms); // 0 returns to the default

// True when the last send or receive on the handle failed by its time-out.
bool socketTimedOut(s32 handle);
// Sends what the peer takes within waitMs: the count, -1 on an error, -2
// when it took nothing in time.
s32 sendWithin(s32 handle, const char* bytes, s32 n, int waitMs);
// Receives what arrives on the handle within waitMs: the count, 0 when the
// peer closed, -1 on an error, -2 when nothing came in time. waitFirst: the
// socket is known to have been empty, so the wait comes before the read.
// expected: octets certainly coming (a body's announced rest); a wait lasts
// until that many are there (at most n), or the peer closes, or the time is
// up, when what came meanwhile is taken.
s32 recvWithin(s32 handle, char* bytes, s32 n, int waitMs, bool waitFirst = false, s32 expected = 1);

// Receives for a request within one step: waits up to the step for the first
// bytes, then takes only what is already waiting (a read that leaves room
// emptied the socket: the step ends there, and the next one waits first). room(got, space) says where
// the next bytes go and sets how many fit there (0: enough for this step;
// null: no memory, which fails the request). The bytes received (> 0), -2
// when none came, 0 when the peer closed (the request is then done), -1 on a
// failure (the request's state says which). Bytes that came before a close
// or a failure are handed first; the close is met on the next call.
// expected as for recvWithin; when more than one octet is expected, a step
// waits for them before its first read rather than taking a small piece.
s32 receiveWithinStep(SCStackHttpCtx* ctx, const std::function<char*(s32 got, s32& space)>& room,
                      s32 expected = 1);

// The request's whole answer has been read: its connection is kept for the
// next request to the same peer when the request asked for that, the answer
// allows it (HTTP/1.1 without "Connection: close", or "keep-alive") and
// nothing follows the answer on the line; otherwise it is closed.
void releaseConnection(SCStackHttpCtx* ctx);

// The scheme of a URL in lower case ("" when it names none).
std::string schemeOf(const char* url);

// True when the text can travel in a request line or a header value: no
// control character (CR, LF, NUL, ...) and, unless blanksAllowed, no blank.
bool isSafeHeaderText(const char* text, bool blanksAllowed);

// A new owned copy (null for null), through the stack's allocator.
char* dup(const char* s);
char* dup(const std::string& s);

} // namespace wapcore
