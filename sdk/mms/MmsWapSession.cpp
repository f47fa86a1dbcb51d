#include "mms/MmsWapSession.h"

#include <algorithm>
#include <cstdlib>

#include "mms/MmsWait.h"

namespace pem::mms {
namespace {

// Passes without a single octet after which a request is given up (the
// stack's own idle limit usually ends it first).
constexpr int kMaxIdlePasses = 3000;
constexpr int32_t kReadChunk = 20480;

} // namespace

WapProxy proxyOf(const MMSSetting* settings)
{
    WapProxy proxy;
    if (!settings || !settings->sWAPAddress || !*settings->sWAPAddress)
        return proxy;
    proxy.host = settings->sWAPAddress;
    if (settings->sWAPPort) {
        char* end = nullptr;
        const long port = std::strtol(settings->sWAPPort, &end, 10);
        proxy.port = end != settings->sWAPPort && port > 0 && port <= 65535 ? static_cast<int32_t>(port) : 0;
    }
    return proxy;
}

WapSession::WapSession(WapcoreBinding& wap) : wap_(wap)
{
    ready_ = wap_.initStack && wap_.initStack(2) == 0;
}

WapSession::~WapSession()
{
    if (wap_.closeStack)
        wap_.closeStack();
}

void WapSession::writeHandsetHeaders()
{
    if (!wap_.headWrite)
        return;
    wap_.headWrite("User-Agent", kUserAgent);
    wap_.headWrite("Profile", kUserAgentProfile);
}

void WapSession::setProxy(const WapProxy& proxy)
{
    if (wap_.setProxy && !proxy.host.empty())
        wap_.setProxy(proxy.host.c_str(), proxy.port);
}

WapSession::Answer WapSession::post(const std::string& url, const uint8_t* pdu, int32_t length, size_t cap,
                                    int idleWaitMs)
{
    Answer answer;
    if (!ready_ || !wap_.openPost || !wap_.read || !wap_.freeCtx)
        return answer;
    SCStackHttpCtx* ctx = wap_.openPost(url.c_str(), reinterpret_cast<const char*>(pdu), length, kMmsContentType);
    if (!ctx)
        return answer;
    answer.opened = true;
    std::vector<char> chunk(kReadChunk);
    for (int idle = 0; idle < kMaxIdlePasses;) {
        const int32_t n = wap_.read(ctx, chunk.data(), kReadChunk);
        answer.last = n;
        if (n > 0) {
            const size_t keep = std::min(static_cast<size_t>(n), cap - std::min(cap, answer.body.size()));
            answer.body.insert(answer.body.end(), chunk.begin(), chunk.begin() + static_cast<long>(keep));
            idle = 0;
            continue;
        }
        if (n != -2)
            break;
        ++idle;
        mmsWait(idleWaitMs);
    }
    answer.status = ctx->retValue;
    wap_.freeCtx(ctx);
    return answer;
}

} // namespace pem::mms
