// The HTTP/1.0 request engine: one request per context, advanced one step per
// poll (resolve, connect, prepare, send, receive). Receiving pauses while more
// than 128 KiB of received bytes wait for the caller, and no poll waits for
// the peer longer than a short step. Only http:// is spoken: an https:// URL
// fails its context before any connection, so nothing meant for TLS goes
// out in clear. The engine writes nothing to standard output and keeps no
// buffer shared between requests.
#include "sc_stack_internal.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

extern "C" {
SCStackHttpCtx* gCtx = nullptr;
}

namespace {

bool stackUp = false;
char* proxyHost = nullptr;
s32 proxyPort = -1;

constexpr s32 kInitialBuffer = 2048;

// The connection an answer left open, and the peer it goes to (the proxy,
// when one is set, else the origin).
struct KeptConnection {
    s32 socket = -1;
    std::string host;
    s32 port = 0;
};
KeptConnection kept;

void dropKeptConnection()
{
    if (kept.socket > 0)
        fnSC_Stack_CloseSocket(kept.socket);
    kept = KeptConnection{};
}

const char* peerHost(const SCStackHttpCtx* ctx)
{
    return fnSCStack_Have_Proxy() ? proxyHost : ctx->host;
}

s32 peerPort(const SCStackHttpCtx* ctx)
{
    return fnSCStack_Have_Proxy() ? proxyPort : ctx->port;
}

// Takes the kept connection when it goes to this request's peer.
bool takeKeptConnection(SCStackHttpCtx* ctx)
{
    const char* host = peerHost(ctx);
    if (kept.socket <= 0 || !host || kept.host != host || kept.port != peerPort(ctx))
        return false;
    ctx->socket = kept.socket;
    kept = KeptConnection{};
    wapcore::privateOf(ctx).reused = true;
    return true;
}

// A kept connection the peer had closed meanwhile fails the request before
// any answer arrives: the request starts again on a new connection.
bool startAfresh(SCStackHttpCtx* ctx)
{
    wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
    if (!own.reused || ctx->recvBuffer->total != 0)
        return false;
    own.reused = false;
    if (ctx->socket > 0)
        fnSC_Stack_CloseSocket(ctx->socket);
    ctx->socket = -1;
    fnSC_MemBufer_ClearContent(ctx->sendBuffer);
    fnSC_MemBufer_ClearContent(ctx->recvBuffer);
    ctx->state = SC_HTTP_RESOLVE;
    ctx->idleCount = 0;
    return true;
}

bool isMethod(const SCStackHttpCtx* ctx, const char* method)
{
    return ctx->method && std::strcmp(ctx->method, method) == 0;
}

void releaseText(char*& text)
{
    std::free(text);
    text = nullptr;
}

s32 fail(SCStackHttpCtx* ctx, s32 state)
{
    ctx->state = state;
    ++ctx->idleCount;
    return -1;
}

// An https:// URL gives a context that has already failed in
// SC_HTTP_ERR_HTTPS, so the caller learns why; nothing is sent for it.
SCStackHttpCtx* openUrl(const char* url, const char* method)
{
    if (!url)
        return nullptr;
    SCStackHttpCtx* ctx = fnSCStack_Http_NewCtx();
    if (!ctx)
        return nullptr;
    ctx->method = wapcore::dup(method);
    if (ctx->method && wapcore::schemeOf(url) == "https") {
        ctx->state = SC_HTTP_ERR_HTTPS;
        return ctx;
    }
    if (!ctx->method || fnSCStack_Http_ParseURL(ctx, url) != 0) {
        fnSCStack_Http_FreeCtx(ctx);
        return nullptr;
    }
    return ctx;
}

SCStackHttpCtx* openWithBody(const char* url, const char* method, const char* body, s32 length,
                             const char* contentType)
{
    if (length < 0 || (length > 0 && !body))
        return nullptr;
    const char* type = contentType ? contentType : "application/x-www-form-urlencoded";
    if (!wapcore::isSafeHeaderText(type, true))
        return nullptr;
    SCStackHttpCtx* ctx = openUrl(url, method);
    if (!ctx)
        return nullptr;
    ctx->body = body;
    ctx->bodyLength = length;
    ctx->reqContentType = wapcore::dup(type);
    if (!ctx->reqContentType) {
        fnSCStack_Http_FreeCtx(ctx);
        return nullptr;
    }
    return ctx;
}

// Port text after the colon: a decimal number from 1 to 65535, else 80.
s32 portOf(const char* text)
{
    if (!*text || std::strspn(text, "0123456789") != std::strlen(text) || std::strlen(text) > 5)
        return 80;
    const long port = std::strtol(text, nullptr, 10);
    return port >= 1 && port <= 65535 ? static_cast<s32>(port) : 80;
}

void append(SCMemBuffer* b, const std::string& text)
{
    fnSC_MemBuffer_Write(b, text.data(), static_cast<s32>(text.size()));
}

// States 0 and 1: a socket, the peer's address, the connection.
s32 resolveStep(SCStackHttpCtx* ctx)
{
    if (ctx->socket <= 0 && takeKeptConnection(ctx)) {
        ctx->state = SC_HTTP_PREPARE;
        ctx->idleCount = 0;
        return 0;
    }
    if (ctx->socket <= 0) {
        ctx->socket = fnSC_Stack_CreateSocket();
        if (ctx->socket <= 0)
            return fail(ctx, SC_HTTP_ERR_RESOLVE);
    }
    const bool proxy = fnSCStack_Have_Proxy();
    const char* host = proxy ? proxyHost : ctx->host;
    const s32 port = proxy ? proxyPort : ctx->port;
    if (port < 1 || port > 65535 || fnSC_Stack_GetHostByName(ctx->socket, host, port) != 1)
        return fail(ctx, SC_HTTP_ERR_RESOLVE);
    ctx->state = SC_HTTP_CONNECT;
    ctx->idleCount = 0;
    return 0;
}

s32 connectStep(SCStackHttpCtx* ctx)
{
    if (ctx->socket <= 0) {
        ctx->socket = fnSC_Stack_CreateSocket();
        if (ctx->socket <= 0)
            return fail(ctx, SC_HTTP_ERR_CONNECT);
    }
    const s32 rc = fnSC_Stack_Connect(ctx->socket);
    switch (rc) {
    case 1:
        ctx->state = SC_HTTP_PREPARE;
        ctx->idleCount = 0;
        return 0;
    case -2:
        ++ctx->idleCount;
        return -2;
    case 0:
        fnSC_Stack_CloseSocket(ctx->socket);
        ctx->socket = 0;
        return fail(ctx, SC_HTTP_ERR_CONNECT);
    default:
        return fail(ctx, SC_HTTP_ERR_CONNECT);
    }
}

// State 3: the request goes out while the peer takes it, for one step at
// most, straight from the send buffer.
s32 sendStep(SCStackHttpCtx* ctx)
{
    wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
    // While the peer takes the request the step goes on, a little longer
    // than a receiving one.
    const int64_t stepEnd = wapcore::nowMs() + 10 * wapcore::kStepMs;
    for (;;) {
        const s32 rc = fnSCStack_Http_SendQuest(ctx);
        if (rc == 0) {
            ctx->state = SC_HTTP_RECEIVE;
            own.lastProgressMs = wapcore::nowMs();
            return 0;
        }
        if (rc == -1 && startAfresh(ctx))
            return -2;
        // A peer that takes nothing for the time-out fails the request.
        if (rc == -1 || (ctx->idleCount != 0 && wapcore::nowMs() - own.lastProgressMs >= wapcore::ioTimeoutMs())) {
            ctx->state = SC_HTTP_ERR_SEND;
            return -1;
        }
        if (ctx->idleCount != 0 || wapcore::nowMs() >= stepEnd)
            return -2;
    }
}

} // namespace

namespace wapcore {

s32 receiveWithinStep(SCStackHttpCtx* ctx, const std::function<char*(s32 got, s32& space)>& room, s32 expected)
{
    HttpCtxPrivate& own = privateOf(ctx);
    const int64_t stepEnd = nowMs() + kStepMs;
    s32 got = 0;
    for (;;) {
        s32 space = 0;
        char* into = room(got, space);
        if (!into) { // no memory for what is coming
            fnSC_Stack_CloseSocket(ctx->socket);
            ctx->socket = -1;
            ctx->state = SC_HTTP_ERR_RECEIVE;
            return -1;
        }
        if (space <= 0)
            return got > 0 ? got : -2;
        const int64_t left = got > 0 ? 0 : stepEnd - nowMs();
        const s32 k = recvWithin(ctx->socket, into, space, left > 0 ? static_cast<int>(left) : 0,
                                 own.drained || expected > 1, expected);
        own.drained = k > 0 && k < space;
        if (k > 0) {
            got += k;
            ctx->idleCount = 0;
            own.lastProgressMs = nowMs();
            if (own.drained) // the socket is empty: no read to find that out
                return got;
            continue;
        }
        if (got > 0) // a close or a failure is met on the next call
            return got;
        if (k == -2 && nowMs() - own.lastProgressMs < ioTimeoutMs()) {
            ++ctx->idleCount;
            return -2;
        }
        fnSC_Stack_CloseSocket(ctx->socket);
        ctx->socket = -1;
        ctx->state = k == 0 ? SC_HTTP_DONE : SC_HTTP_ERR_RECEIVE;
        return k == 0 ? 0 : -1;
    }
}

void releaseConnection(SCStackHttpCtx* ctx)
{
    HttpCtxPrivate& own = privateOf(ctx);
    const bool framed = own.hasLength || ctx->chunked == 1 || (ctx->method && std::strcmp(ctx->method, "HEAD") == 0);
    const bool keep = ctx->socket > 0 && own.askedKeepAlive && !own.peerClose && (own.http11 || own.peerKeepAlive) &&
                      framed && ctx->recvBuffer->length == ctx->recvBuffer->readPos && !isMethod(ctx, "CONNECT") &&
                      peerHost(ctx) != nullptr;
    if (keep) {
        dropKeptConnection();
        kept.socket = ctx->socket;
        kept.host = peerHost(ctx);
        kept.port = peerPort(ctx);
    } else if (ctx->socket > 0) {
        fnSC_Stack_CloseSocket(ctx->socket);
    }
    ctx->socket = -1;
}

} // namespace wapcore

namespace {

// State 4 of a request: receives into the context's buffer what arrives
// within one step (large reads straight into the buffer's free end), until
// nothing more is waiting, the peer closes, or the caller has enough unread
// bytes waiting. A peer that closes ends the transfer (whether the answer is
// whole is the reader's question); a receive error, or silence past the
// time-out, fails it.
s32 receiveStep(SCStackHttpCtx* ctx)
{
    SCMemBuffer* in = ctx->recvBuffer;
    if (in->length - in->readPos > wapcore::kFlowLimit) {
        ++ctx->idleCount;
        return -2;
    }
    s32 committed = 0;
    const s32 rc = wapcore::receiveWithinStep(ctx, [in, &committed](s32 got, s32& space) -> char* {
        wapcore::bufferCommit(in, got - committed);
        committed = got;
        if (in->length - in->readPos > wapcore::kFlowLimit) {
            space = 0; // enough waits for the caller
            return in->data;
        }
        space = wapcore::kTransfer;
        return wapcore::bufferTail(in, wapcore::kTransfer);
    });
    if (rc > 0) {
        wapcore::bufferCommit(in, rc - committed);
        if (in->length - in->readPos > wapcore::kFlowLimit)
            ++ctx->idleCount;
        return -2;
    }
    if ((rc == 0 || rc == -1) && startAfresh(ctx))
        return -2;
    return rc;
}

} // namespace

extern "C" {

s32 fnSCStack_Http_InitStack(void)
{
    if (stackUp)
        return 0;
    if (fnSC_Stack_SocketInit() != 1)
        return -1;
    stackUp = true;
    fnSCStack_Http_Head_SetDefault();
    return 0;
}

s32 fnSCStack_Http_CloseStack(void)
{
    dropKeptConnection();
    fnSC_Stack_SocketUNInit();
    stackUp = false;
    fnSCStack_Http_Head_FreeAll();
    releaseText(proxyHost);
    return 0;
}

void fnSCStack_Http_SetProxy(const char* host, s32 port)
{
    releaseText(proxyHost);
    proxyHost = wapcore::dup(host);
    proxyPort = port;
}

s32 fnSCStack_Have_Proxy(void)
{
    return proxyHost ? 1 : 0;
}

SCStackHttpCtx* fnSCStack_Http_NewCtx(void)
{
    void* block = fnSC_Malloc_Local(sizeof(wapcore::HttpCtxPrivate));
    if (!block)
        return nullptr;
    auto* ctx = &(new (block) wapcore::HttpCtxPrivate{})->pub;
    ctx->socket = -1;
    ctx->sendBuffer = fnSC_MemBuffer_New(kInitialBuffer);
    ctx->recvBuffer = fnSC_MemBuffer_New(kInitialBuffer);
    if (!ctx->sendBuffer || !ctx->recvBuffer) {
        fnSCStack_Http_FreeCtx(ctx);
        return nullptr;
    }
    return ctx;
}

SCStackHttpCtx* fnSCStack_Http_Open_Get(const char* url)
{
    return openUrl(url, "GET");
}

SCStackHttpCtx* fnSCStack_Http_Open_Head(const char* url)
{
    return openUrl(url, "HEAD");
}

SCStackHttpCtx* fnSCStack_Http_Open_Post(const char* url, const char* body, s32 length, const char* contentType)
{
    return openWithBody(url, "POST", body, length, contentType);
}

SCStackHttpCtx* fnSCStack_Http_Open_Put(const char* url, const char* body, s32 length, const char* contentType)
{
    return openWithBody(url, "PUT", body, length, contentType);
}

SCStackHttpCtx* fnSCStack_Http_Open_Connect(const char* host, s32 port)
{
    if (!host || !*host || !wapcore::isSafeHeaderText(host, false) || std::strpbrk(host, "/?#@"))
        return nullptr;
    SCStackHttpCtx* ctx = fnSCStack_Http_NewCtx();
    if (!ctx)
        return nullptr;
    ctx->method = wapcore::dup("CONNECT");
    ctx->host = wapcore::dup(host);
    ctx->port = port;
    if (!ctx->method || !ctx->host) {
        fnSCStack_Http_FreeCtx(ctx);
        return nullptr;
    }
    return ctx;
}

void fnSCStack_Http_FreeCtx(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return;
    if (gCtx == ctx)
        gCtx = nullptr;
    releaseText(ctx->url);
    releaseText(ctx->host);
    releaseText(ctx->path);
    releaseText(ctx->method);
    releaseText(ctx->reqContentType);
    releaseText(ctx->respContentType);
    if (ctx->socket >= 0)
        fnSC_Stack_CloseSocket(ctx->socket);
    fnSC_MemBuffer_Free(ctx->sendBuffer);
    fnSC_MemBuffer_Free(ctx->recvBuffer);
    std::free(ctx);
}

s32 fnSCStack_Http_getState(SCStackHttpCtx* ctx)
{
    return ctx ? ctx->state : -1;
}

void fnSCStack_Http_Stop(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return;
    ctx->state = SC_HTTP_STOPPED;
    gCtx = nullptr;
    if (ctx->socket > 0)
        fnSC_Stack_CloseSocket(ctx->socket);
    ctx->socket = -1;
}

s32 fnSCStack_Http_ParseURL(SCStackHttpCtx* ctx, const char* url)
{
    // Whatever the URL holds goes into the request line: no control
    // character and no blank may travel with it.
    if (!url || !ctx || !wapcore::isSafeHeaderText(url, false))
        return -1;
    const std::string scheme = wapcore::schemeOf(url);
    if (!scheme.empty() && scheme != "http")
        return -1;
    const char* rest = scheme.empty() ? url : url + scheme.size() + 3;
    s32 pos = 0;
    char* host = fnSCStack_StrArraySplit(rest, ":/?", &pos);
    if (!host || !*host) {
        std::free(host);
        return -1;
    }
    s32 port = 80;
    if (rest[pos] == ':') {
        ++pos;
        char* portText = fnSCStack_StrArraySplit(rest, "/?", &pos);
        if (portText)
            port = portOf(portText);
        std::free(portText);
    }
    char* path = wapcore::dup(rest[pos] ? rest + pos : "/");
    char* copy = wapcore::dup(url);
    if (!path || !copy) {
        std::free(host);
        std::free(path);
        std::free(copy);
        return -1;
    }
    releaseText(ctx->host);
    releaseText(ctx->path);
    releaseText(ctx->url); // after the copy: url may be the context's own
    ctx->host = host;
    ctx->port = port;
    ctx->path = path;
    ctx->url = copy;
    return 0;
}

s32 fnSCStack_Http_PrepareQuest(SCStackHttpCtx* ctx)
{
    if (!ctx || !ctx->method || !ctx->host || !ctx->path)
        return -1;
    std::string q;
    if (fnSCStack_Have_Proxy()) {
        q = std::string(ctx->method) + " http://" + ctx->host;
        if (ctx->port != 80)
            q += ":" + std::to_string(ctx->port);
        q += ctx->path;
    } else {
        q = std::string(ctx->method) + " " + ctx->path;
    }
    q += " HTTP/1.0\r\n";
    q += "Host: " + std::string(ctx->host) + ":" + std::to_string(ctx->port) + "\r\n";
    for (const char* name : {"Accept", "User-Agent", "Profile", "x-vrx-deviceid", "Accept-Language", "Connection"})
        if (const char* value = fnSCStack_Http_Head_Read(name))
            q += std::string(name) + ": " + value + "\r\n";
    const char* connection = fnSCStack_Http_Head_Read("Connection");
    wapcore::privateOf(ctx).askedKeepAlive = connection && fnSC_STRICMP(connection, "keep-alive") == 0;
    if (ctx->bodyLength > 0) {
        q += "Content-Type: " + std::string(ctx->reqContentType ? ctx->reqContentType : "") + "\r\n";
        if (isMethod(ctx, "PUT"))
            q += " Expect: 100-Continue\r\n";
        q += "Content-Length: " + std::to_string(ctx->bodyLength) + "\r\n";
    }
    q += "\r\n";
    append(ctx->sendBuffer, q);
    if (ctx->bodyLength > 0 && ctx->body)
        fnSC_MemBuffer_Write(ctx->sendBuffer, ctx->body, ctx->bodyLength);
    return 0;
}

s32 fnSCStack_Http_PrepareQuest_Connect(SCStackHttpCtx* ctx)
{
    if (!ctx || !ctx->host || !fnSCStack_Have_Proxy())
        return -1;
    append(ctx->sendBuffer, std::string(ctx->method) + " " + ctx->host + ":" + std::to_string(ctx->port) +
                                " HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    return 0;
}

s32 fnSCStack_Http_SendQuest(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return -1;
    SCMemBuffer* out = ctx->sendBuffer;
    const s32 unread = out->length - out->readPos;
    if (unread <= 0)
        return 0;
    const s32 n = wapcore::sendWithin(ctx->socket, out->data + out->readPos,
                                      unread < wapcore::kTransfer ? unread : wapcore::kTransfer, wapcore::kStepMs);
    if (n < 0) {
        ++ctx->idleCount;
        return n == -2 ? -2 : -1;
    }
    out->readPos += n;
    ctx->idleCount = 0;
    wapcore::privateOf(ctx).lastProgressMs = wapcore::nowMs();
    return -2;
}

s32 fnSCStack_Http_RecvConnectData(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return -1;
    SCMemBuffer* in = ctx->recvBuffer;
    if (in->length - in->readPos > wapcore::kFlowLimit)
        return -2;
    char* tail = wapcore::bufferTail(in, wapcore::kTransfer);
    const s32 n = tail ? wapcore::recvWithin(ctx->socket, tail, wapcore::kTransfer, wapcore::kStepMs) : -1;
    if (n > 0) {
        wapcore::bufferCommit(in, n);
        ctx->idleCount = 0;
    } else {
        ++ctx->idleCount;
    }
    return -2;
}

s32 fnSCStack_Http_Run(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return -1;
    if (ctx->state > SC_HTTP_RECEIVE || ctx->state < 0)
        return 0;
    if (ctx->idleCount > wapcore::kMaxIdle) {
        ctx->state = SC_HTTP_ERR_IDLE;
        return -1;
    }
    gCtx = ctx;
    s32 rc = 0;
    // Each step that ends well leaves the state of the next one (a kept
    // connection goes from resolving straight to preparing).
    if (ctx->state == SC_HTTP_RESOLVE && (rc = resolveStep(ctx)) != 0)
        return rc;
    if (ctx->state == SC_HTTP_CONNECT && (rc = connectStep(ctx)) != 0)
        return rc;
    if (ctx->state == SC_HTTP_PREPARE) {
        if (isMethod(ctx, "CONNECT"))
            fnSCStack_Http_PrepareQuest_Connect(ctx);
        else
            fnSCStack_Http_PrepareQuest(ctx);
        ctx->state = SC_HTTP_SEND;
        wapcore::privateOf(ctx).lastProgressMs = wapcore::nowMs();
    }
    if (ctx->state == SC_HTTP_SEND && (rc = sendStep(ctx)) != 0)
        return rc;
    if (ctx->state != SC_HTTP_RECEIVE) // started afresh
        return -2;
    return isMethod(ctx, "CONNECT") ? fnSCStack_Http_RecvConnectData(ctx) : receiveStep(ctx);
}

s32 fnSCStack_Http_Call_Run(SCStackHttpCtx* ctx)
{
    return fnSCStack_Http_Run(ctx);
}

s32 fnSCStack_Http_Socket_SendData(SCStackHttpCtx* ctx, const char* bytes, s32 n)
{
    return ctx ? fnSC_Stack_SendData(ctx->socket, bytes, n) : -1;
}

s32 fnSCStack_Http_Socket_Recvata(SCStackHttpCtx* ctx, char* bytes, s32 n)
{
    return ctx ? fnSC_Stack_RecvData(ctx->socket, bytes, n) : -1;
}

s32 fnSCStack_Http_LoadReponseFromFile(void)
{
    return -1;
}

s32 fnSCStack_Http_LoadHeadFromFile(void)
{
    return -1;
}

} // extern "C"
