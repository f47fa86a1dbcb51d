// Feeds arbitrary URLs to the URL parser and formats the request with and
// without a proxy: whatever the URL holds, the request line stays one line of
// three parts and the port stays a port.
#include "pem/Wapcore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check(std::freopen("/dev/null", "w", stdout) != nullptr);
    check(fnSCStack_Http_InitStack() == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const std::string url(reinterpret_cast<const char*>(data) + 1, size - 1);
    fnSCStack_Http_SetProxy(data[0] & 1 ? "127.0.0.1" : nullptr, 8080);
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(url.c_str());
    if (!ctx)
        return 0;
    // An https:// URL opens a context that has already failed, so its caller
    // learns why; nothing of it is parsed or sent.
    if (ctx->state == SC_HTTP_ERR_HTTPS) {
        check(fnSCStack_Http_PrepareQuest(ctx) != 0);
        fnSCStack_Http_FreeCtx(ctx);
        return 0;
    }
    check(ctx->port >= 1 && ctx->port <= 65535);
    check(ctx->host && *ctx->host && ctx->path && (ctx->path[0] == '/' || ctx->path[0] == '?'));
    check(fnSCStack_Http_PrepareQuest(ctx) == 0);
    const std::string request(ctx->sendBuffer->data, static_cast<size_t>(ctx->sendBuffer->length));
    const size_t lineEnd = request.find("\r\n");
    check(lineEnd != std::string::npos);
    const std::string line = request.substr(0, lineEnd);
    check(line.find_first_of("\r\n") == std::string::npos);
    size_t blanks = 0;
    for (char c : line)
        blanks += c == ' ';
    check(blanks == 2);
    // Every header line is one the engine wrote: nothing of the URL starts a line.
    check(request.find("\r\n\r\n") == request.size() - 4);
    fnSCStack_Http_FreeCtx(ctx);
    return 0;
}
