// The response side of a request: the status line and headers parsed from the
// received bytes (each line and the whole head bounded), redirects followed
// (never to https), and the body handed to the caller as it arrives. An
// answer ends well only when it is whole: a status line of HTTP, the octets
// its Content-Length announces, a chunked body up to its last chunk.
#include "sc_stack_internal.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first blank-separated token after position at.
std::string tokenAfter(const char* line, size_t at)
{
    const char* p = line + at;
    while (isBlank(*p))
        ++p;
    const char* end = p;
    while (*end && !isBlank(*end))
        ++end;
    return std::string(p, end);
}

void replaceText(char*& field, const std::string& value)
{
    std::free(field);
    field = wapcore::dup(value);
}

// Ends the request in state (a receive failure unless told otherwise).
s32 failWith(SCStackHttpCtx* ctx, s32 state)
{
    if (ctx->socket > 0)
        fnSC_Stack_CloseSocket(ctx->socket);
    ctx->socket = -1;
    ctx->state = state;
    return -1;
}

// A response that cannot be taken apart ends the request as a receive failure.
s32 failReceive(SCStackHttpCtx* ctx)
{
    return failWith(ctx, SC_HTTP_ERR_RECEIVE);
}

bool digits(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(p[i])))
            return false;
    return true;
}

// "HTTP/" digit "." digit, a blank, three digits, then a blank or the end;
// the code, or -1 for any other line.
s32 statusCode(const char* line)
{
    if (std::strncmp(line, "HTTP/", 5) != 0 || !digits(line + 5, 1) || line[6] != '.' || !digits(line + 7, 1) ||
        line[8] != ' ' || !digits(line + 9, 3) || (line[12] != '\0' && line[12] != ' '))
        return -1;
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

void takeHeader(SCStackHttpCtx* ctx, const char* line)
{
    auto is = [line](const char* name) { return fnSCStack_StrCMPI(line, name) == 0; };
    if (is("Content-Length:")) {
        // Only a plain decimal number is a length; anything else is none.
        std::string value = tokenAfter(line, std::strlen("Content-Length:"));
        wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
        own.hasLength = !value.empty() && value.size() <= 9 && digits(value.data(), value.size());
        ctx->retCtxLen = own.hasLength ? std::atoi(value.c_str()) : -1;
    } else if (is("Content-Type:")) {
        replaceText(ctx->respContentType, tokenAfter(line, std::strlen("Content-Type:")));
    } else if (is("ContentType:")) {
        replaceText(ctx->respContentType, tokenAfter(line, std::strlen("ContentType:")));
    } else if (is("Location:")) {
        replaceText(ctx->url, tokenAfter(line, std::strlen("Location:")));
    } else if (is("Content-Location:")) {
        replaceText(ctx->url, tokenAfter(line, std::strlen("Content-Location:")));
    } else if (is("Content-Encoding:")) {
        ctx->contentEncoding = tokenAfter(line, std::strlen("Content-Encoding:")) == "gzip" ? -1 : 1;
    } else if (is("Connection:") || is("Proxy-Connection:")) {
        // A list of tokens: "keep-alive" and "close" are the ones that count.
        wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
        std::string tokens = line + std::strlen(is("Connection:") ? "Connection:" : "Proxy-Connection:");
        for (char& c : tokens)
            c = c == ',' || c == '\t' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (size_t at = 0; at < tokens.size();) {
            const std::string token = tokenAfter(tokens.c_str(), at);
            if (token.empty())
                break;
            own.peerKeepAlive = own.peerKeepAlive || token == "keep-alive";
            own.peerClose = own.peerClose || token == "close";
            at = tokens.find(token, at) + token.size();
        }
    } else if (is("Transfer-Encoding:")) {
        std::string coding = tokenAfter(line, std::strlen("Transfer-Encoding:"));
        for (char& c : coding)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ctx->chunked = coding == "chunked" ? 1 : -1;
    }
}

// A redirect target relative to the server ("/next") is taken on the same
// host and port.
std::string redirectTarget(const SCStackHttpCtx* ctx)
{
    std::string target = ctx->url ? ctx->url : "";
    if (!target.empty() && target[0] == '/' && ctx->host)
        target = "http://" + std::string(ctx->host) + ":" + std::to_string(ctx->port) + target;
    return target;
}

// Starts the request again as a GET of the Location just received.
s32 followRedirect(SCStackHttpCtx* ctx)
{
    const std::string target = redirectTarget(ctx);
    if (wapcore::schemeOf(target.c_str()) == "https")
        return failWith(ctx, SC_HTTP_ERR_HTTPS);
    std::free(ctx->host);
    std::free(ctx->path);
    std::free(ctx->method);
    std::free(ctx->reqContentType);
    std::free(ctx->respContentType);
    ctx->host = ctx->path = ctx->reqContentType = ctx->respContentType = nullptr;
    ctx->method = wapcore::dup("GET");
    fnSC_MemBufer_ClearContent(ctx->sendBuffer);
    fnSC_MemBufer_ClearContent(ctx->recvBuffer);
    ctx->headParsed = 0;
    ctx->retValue = 0;
    ctx->retCtxLen = 0;
    ctx->chunked = 0;
    {
        wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
        own.headBytes = 0;
        own.statusSeen = own.hasLength = false;
        own.bodyHanded = 0;
        own.chunk = wapcore::HttpCtxPrivate::Chunk::Size;
        own.chunkLeft = 0;
        own.http11 = own.peerKeepAlive = own.peerClose = own.reused = false;
    }
    ctx->contentEncoding = 0;
    ctx->bodyLength = 0;
    ctx->idleCount = 0;
    if (ctx->socket >= 0)
        fnSC_Stack_CloseSocket(ctx->socket);
    ctx->socket = -1;
    if (!ctx->method || fnSCStack_Http_ParseURL(ctx, target.c_str()) != 0)
        return failReceive(ctx);
    ctx->state = SC_HTTP_RESOLVE;
    return -2;
}

// One poll of the engine unless the whole answer is in; -1 or -2 when the
// caller cannot read yet.
s32 advance(SCStackHttpCtx* ctx)
{
    if (ctx->state != SC_HTTP_DONE) {
        fnSCStack_Http_Run(ctx);
        if (ctx->state < 0)
            return -1;
        if (ctx->state < SC_HTTP_RECEIVE)
            return -2;
    }
    return 0;
}


// The answer carries no body whatever its headers say.
bool bodiless(const SCStackHttpCtx* ctx)
{
    return (ctx->method && std::strcmp(ctx->method, "HEAD") == 0) || ctx->retValue == 204 || ctx->retValue == 304 ||
           (ctx->retValue >= 100 && ctx->retValue <= 199);
}

// The transfer is over: the connection is kept for the next request when
// both sides allow it, else closed with what is still on the line unread.
s32 finish(SCStackHttpCtx* ctx)
{
    wapcore::releaseConnection(ctx);
    ctx->state = SC_HTTP_DONE;
    return 0;
}

// A body of known length or one that ends with the connection: at most the
// octets still announced; short of them at the close is a failure. Once the
// bytes received with the head are handed on, the rest goes from the socket
// straight into the caller's buffer.
s32 readPlainBody(SCStackHttpCtx* ctx, char* out, s32 n)
{
    wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
    const bool bounded = own.hasLength || bodiless(ctx);
    const int64_t announced = bodiless(ctx) ? 0 : ctx->retCtxLen;
    if (bounded && own.bodyHanded >= announced)
        return ctx->state == SC_HTTP_DONE ? 0 : finish(ctx);
    const s32 want = bounded ? static_cast<s32>(std::min<int64_t>(n, announced - own.bodyHanded)) : n;
    if (want == 0) // a read of nothing tells nothing about the body's end
        return -2;
    SCMemBuffer* in = ctx->recvBuffer;
    s32 k;
    if (in->length - in->readPos > 0 || ctx->state != SC_HTTP_RECEIVE) {
        k = fnSC_MemBuffer_Read(in, out, want);
    } else {
        // The announced rest is certainly coming: a wait takes a block of it.
        k = wapcore::receiveWithinStep(
            ctx,
            [out, want](s32 got, s32& space) {
                space = want - got;
                return out + got;
            },
            bounded ? std::min(want, wapcore::kTransfer) : 1);
        if (k == -1 || k == -2)
            return k;
    }
    if (k < 0)
        return -1;
    own.bodyHanded += k;
    if (k > 0)
        return k;
    if (ctx->state == SC_HTTP_RECEIVE)
        return -2;
    return bounded ? failReceive(ctx) : 0; // closed before the announced end
}

// A chunk-size line: hexadecimal digits, then optional extensions after ";".
bool chunkSize(const char* line, int64_t& size)
{
    size = 0;
    const char* p = line;
    for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p) {
        if (size > (int64_t{1} << 40))
            return false;
        size = size * 16 + (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (std::tolower(*p) - 'a' + 10));
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return p != line && (*p == '\0' || *p == ';');
}

// A chunked body taken apart as it arrives; a body that ends before its last
// chunk and trailer is a failure, framing that is not chunked a protocol one.
s32 readChunkedBody(SCStackHttpCtx* ctx, char* out, s32 n)
{
    using Chunk = wapcore::HttpCtxPrivate::Chunk;
    wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
    SCMemBuffer* in = ctx->recvBuffer;
    s32 given = 0;
    while (own.chunk != Chunk::Done) {
        if (own.chunk == Chunk::Data) {
            if (given >= n)
                return given > 0 ? given : -2;
            const s32 k = fnSC_MemBuffer_Read(in, out + given, static_cast<s32>(std::min<int64_t>(n - given, own.chunkLeft)));
            if (k <= 0)
                break;
            given += k;
            own.chunkLeft -= k;
            own.bodyHanded += k;
            if (own.chunkLeft == 0)
                own.chunk = Chunk::DataEnd;
            continue;
        }
        if (given > 0) // the data first; the framing after it on the next read
            return given;
        char* line = fnSC_MemBuffer_ReadBySubstr(in, "\r\n");
        if (!line) {
            if (in->length - in->readPos > wapcore::kMaxHeadLine)
                return failWith(ctx, SC_HTTP_ERR_PROTOCOL);
            break;
        }
        bool good = true;
        if (own.chunk == Chunk::Size) {
            int64_t size = 0;
            good = chunkSize(line, size);
            own.chunkLeft = size;
            own.chunk = size > 0 ? Chunk::Data : Chunk::Trailer;
        } else if (own.chunk == Chunk::DataEnd) {
            good = *line == '\0';
            own.chunk = Chunk::Size;
        } else if (*line == '\0') { // the trailer's end
            own.chunk = Chunk::Done;
        }
        std::free(line);
        if (!good)
            return failWith(ctx, SC_HTTP_ERR_PROTOCOL);
    }
    if (given > 0)
        return given;
    if (own.chunk == Chunk::Done)
        return ctx->state == SC_HTTP_DONE ? 0 : finish(ctx);
    return ctx->state == SC_HTTP_RECEIVE ? -2 : failReceive(ctx);
}

} // namespace

extern "C" {

s32 fnSCStack_Http_ParseAnswer(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return -1;
    wapcore::HttpCtxPrivate& own = wapcore::privateOf(ctx);
    while (!ctx->headParsed) {
        SCMemBuffer* in = ctx->recvBuffer;
        char* line = fnSC_MemBuffer_ReadBySubstr(in, "\r\n");
        if (!line) {
            if (in->length - in->readPos > wapcore::kMaxHeadLine)
                return failReceive(ctx);
            if (!own.statusSeen && in->length - in->readPos >= 13 &&
                statusCode(std::string(in->data + in->readPos, 13).c_str()) < 0)
                return failWith(ctx, SC_HTTP_ERR_PROTOCOL); // no status line is coming
            if (ctx->state < SC_HTTP_DONE)
                return -2;
            return failReceive(ctx); // the peer closed inside the head
        }
        const size_t length = std::strlen(line);
        own.headBytes += static_cast<s32>(std::min<size_t>(length, wapcore::kMaxHeadLine + 1)) + 2;
        if (length > static_cast<size_t>(wapcore::kMaxHeadLine) || own.headBytes > wapcore::kMaxHeadBytes) {
            std::free(line);
            return failReceive(ctx);
        }
        if (!own.statusSeen) {
            // The first line must be HTTP's status line, whatever follows.
            ctx->retValue = statusCode(line);
            own.statusSeen = ctx->retValue >= 0;
            own.http11 = own.statusSeen && (line[5] > '1' || (line[5] == '1' && line[7] >= '1'));
            if (!own.statusSeen) {
                ctx->retValue = 0;
                std::free(line);
                return failWith(ctx, SC_HTTP_ERR_PROTOCOL);
            }
        } else if (!*line) {
            ctx->headParsed = 1;
        } else {
            takeHeader(ctx, line);
        }
        std::free(line);
    }
    return 0;
}

s32 fnSCStack_Http_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n)
{
    if (!ctx || ctx->state < 0)
        return -1;
    // Past the head of a plain answer the body is received as it is read.
    const bool plainBody = ctx->headParsed && ctx->chunked != 1 && (ctx->retValue < 300 || ctx->retValue > 399);
    if (!plainBody) {
        if (s32 rc = advance(ctx))
            return rc;
    }
    if (!ctx->headParsed) {
        if (s32 rc = fnSCStack_Http_ParseAnswer(ctx))
            return rc;
    }
    if (ctx->retValue >= 300 && ctx->retValue <= 399) {
        if (++ctx->redirectCount > wapcore::kMaxRedirects)
            return -1;
        return followRedirect(ctx);
    }
    if (n < 0 || (n > 0 && !out))
        return -1;
    return ctx->chunked == 1 ? readChunkedBody(ctx, out, n) : readPlainBody(ctx, out, n);
}

s32 fnSCStack_Http_ReadRecvData(SCStackHttpCtx* ctx, char* out, s32 n)
{
    if (!ctx || ctx->state < 0)
        return -1;
    if (s32 rc = advance(ctx))
        return rc == -1 ? -2 : rc;
    const s32 k = fnSC_MemBuffer_Read(ctx->recvBuffer, out, n);
    if (ctx->state == SC_HTTP_RECEIVE)
        return k == 0 ? -2 : k;
    return ctx->state == SC_HTTP_DONE ? k : -1;
}

} // extern "C"
