// Feeds arbitrary response bytes to the response-head parser and the body
// reader, as a finished answer or one still arriving, and checks that the
// parsed values come from the input and the body never exceeds it.
#include "pem/Wapcore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Nothing of the library may print; should anything, it goes nowhere.
    check(std::freopen("/dev/null", "w", stdout) != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    SCStackHttpCtx* ctx = fnSCStack_Http_NewCtx();
    check(ctx != nullptr);
    ctx->state = data[0] & 1 ? SC_HTTP_DONE : SC_HTTP_RECEIVE;
    ctx->host = fnSC_StrDup("origin.test");
    ctx->port = 80;
    fnSC_MemBuffer_Write(ctx->recvBuffer, data + 1, static_cast<s32>(size - 1));
    const s32 rc = fnSCStack_Http_ParseAnswer(ctx);
    check(rc == 0 || rc == -1 || rc == -2);
    if (ctx->respContentType)
        check(std::strlen(ctx->respContentType) < size);
    if (rc == 0 && ctx->state == SC_HTTP_DONE) {
        // Reading never runs the socket of a finished answer; a redirect only
        // prepares the next request.
        std::vector<char> out(size);
        s32 total = 0;
        for (int i = 0; i < 4 && ctx->state == SC_HTTP_DONE; ++i) {
            const s32 n = fnSCStack_Http_ReadRecvContext(ctx, out.data(), static_cast<s32>(out.size()));
            check(n >= -2 && n <= static_cast<s32>(out.size()));
            if (n <= 0)
                break;
            total += n;
        }
        check(total < static_cast<s32>(size));
    }
    fnSCStack_Http_FreeCtx(ctx);
    return 0;
}
