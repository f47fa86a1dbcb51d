// The response side of a request: the status line and headers parsed from the
// received bytes (at any length up to a line limit), redirects followed, and
// the body handed to the caller as it arrives.
#include "sc_stack_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A response that cannot be taken apart ends the request as a receive failure.
s32 failReceive(SCStackHttpCtx* ctx)
{
    if (ctx->socket > 0)
        fnSC_Stack_CloseSocket(ctx->socket);
    ctx->socket = -1;
    ctx->state = SC_HTTP_ERR_RECEIVE;
    return -1;
}

void takeHeader(SCStackHttpCtx* ctx, const char* line)
{
    auto is = [line](const char* name) { return fnSCStack_StrCMPI(line, name) == 0; };
    if (is("HTTP/")) {
        if (const char* blank = std::strchr(line, ' '))
            ctx->retValue = fnSC_ATOI(blank + 1);
        std::printf(" Ctx->retValue %d\n", ctx->retValue);
    } else if (is("Content-Length:")) {
        const char* colon = std::strchr(line, ':');
        ctx->retCtxLen = colon ? fnSC_ATOI(colon + 1) : -1;
        std::printf("Ctx->retCtxLen %d\n", ctx->retCtxLen);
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
    } else if (is("Transfer-Encoding:")) {
        ctx->chunked = tokenAfter(line, std::strlen("Transfer-Encoding:")) == "chunked" ? 1 : -1;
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

} // namespace

extern "C" {

s32 fnSCStack_Http_ParseAnswer(SCStackHttpCtx* ctx)
{
    if (!ctx)
        return -1;
    while (!ctx->headParsed) {
        SCMemBuffer* in = ctx->recvBuffer;
        char* line = fnSC_MemBuffer_ReadBySubstr(in, "\r\n");
        if (!line) {
            if (in->length - in->readPos > wapcore::kMaxHeadLine)
                return failReceive(ctx);
            if (ctx->state < SC_HTTP_DONE)
                return -2;
            ctx->headParsed = 1; // the peer closed inside the head
            return 0;
        }
        if (std::strlen(line) > static_cast<size_t>(wapcore::kMaxHeadLine)) {
            std::free(line);
            return failReceive(ctx);
        }
        std::printf("ParseAnswer %s\n", line);
        if (!*line)
            ctx->headParsed = 1;
        else
            takeHeader(ctx, line);
        std::free(line);
    }
    return 0;
}

s32 fnSCStack_Http_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n)
{
    if (!ctx || ctx->state < 0)
        return -1;
    if (s32 rc = advance(ctx))
        return rc;
    if (!ctx->headParsed) {
        if (s32 rc = fnSCStack_Http_ParseAnswer(ctx))
            return rc;
    }
    if (ctx->retValue >= 300 && ctx->retValue <= 399) {
        if (++ctx->redirectCount > wapcore::kMaxRedirects)
            return -1;
        return followRedirect(ctx);
    }
    const s32 k = fnSC_MemBuffer_Read(ctx->recvBuffer, out, n);
    if (k < 0)
        return -1;
    return ctx->state == SC_HTTP_RECEIVE && k == 0 ? -2 : k;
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
