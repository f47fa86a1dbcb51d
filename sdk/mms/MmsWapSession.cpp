/*
 * Carries one PDU to a URL through the bound WAP stack and sorts the outcome into a single
 * Failure. The constructor starts the stack and the destructor closes it, so the binding must
 * outlive the session. Entry points may be unbound, so each is tested before use. post reads until
 * the end, an error, the cap or the deadline, and only then decides which failure to report.
 */
#include "mms/MmsWapSession.h"

#include <algorithm>
#include <cstdlib>

#include "mms/MmsWait.h"
#include "pem/Wapcore.h"

namespace pem::mms {
namespace {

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
        // A port outside 1 to 65535 becomes 0: "70000" gives 0, "8080" gives 8080.
        proxy.port = end != settings->sWAPPort && port > 0 && port <= 65535 ? static_cast<int32_t>(port) : 0;
    }
    return proxy;
}

WapSession::WapSession(WapcoreBinding& wap) : wap_(wap)
{
    // A missing entry point counts as a failed start; post then returns without opening anything.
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

void WapSession::askKeepAlive()
{
    if (wap_.headWrite)
        wap_.headWrite("Connection", "keep-alive");
}

void WapSession::setProxy(const WapProxy& proxy)
{
    // An empty host leaves the stack's proxy setting untouched.
    if (wap_.setProxy && !proxy.host.empty())
        wap_.setProxy(proxy.host.c_str(), proxy.port);
}

WapSession::Answer WapSession::post(const std::string& url, const uint8_t* pdu, int32_t length, size_t cap,
                                    int idleWaitMs, const Deadline& deadline)
{
    Answer answer;
    // A fresh Answer already says NotOpened with last = -1, so the early returns need set nothing.
    if (!ready_ || !wap_.openPost || !wap_.read || !wap_.freeCtx)
        return answer;
    SCStackHttpCtx* ctx = wap_.openPost(url.c_str(), reinterpret_cast<const char*>(pdu), length, kMmsContentType);
    if (!ctx)
        return answer;
    answer.opened = true;
    bool tooLong = false;
    bool late = false;
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        // Tested before each read, so a steady trickle of octets cannot outlast the deadline; a
        // read already under way is not cut short by it.
        if (deadline.passed()) {
            late = true;
            answer.last = -1;
            break;
        }
        const int32_t n = wap_.read(ctx, chunk.data(), kReadChunk);
        answer.last = n;
        if (n > 0) {
            // The min keeps the unsigned subtraction from wrapping. With cap 100, 90 octets held
            // and 20 read, room is 10: 10 are kept, tooLong is set and the loop ends.
            const size_t room = cap - std::min(cap, answer.body.size());
            tooLong = tooLong || static_cast<size_t>(n) > room;
            const size_t keep = std::min(static_cast<size_t>(n), room);
            answer.body.insert(answer.body.end(), chunk.begin(), chunk.begin() + static_cast<long>(keep));
            if (tooLong) {
                answer.last = -1;
                break;
            }
            continue;
        }
        // Only -2 means nothing has come yet; 0 ends the answer and other negative values are
        // failures.
        if (n != -2)
            break;
        // The stack waits a step for the peer itself; the pause between
        // polls is for an answer that is slow to come.
        if (ctx->state == SC_HTTP_RECEIVE)
            mmsWaitWithin(idleWaitMs, deadline);
    }
    // Status, state and announced length must be taken from the context before freeCtx releases
    // it.
    answer.status = ctx->retValue;
    answer.state = ctx->state;
    // The answer counts only at its announced length.
    const bool lengthDiffers = answer.last == 0 && ctx->retCtxLen > 0 &&
                               answer.body.size() != static_cast<size_t>(ctx->retCtxLen);
    wap_.freeCtx(ctx);
    // The order matters: a passed deadline and an overlong answer both set last to -1, so they are
    // tested before the general Transfer case, as is Https. Status comes last, so a cut answer is
    // never judged by its status.
    if (late)
        answer.failure = Failure::Deadline;
    else if (tooLong)
        answer.failure = Failure::TooLong;
    else if (answer.state == SC_HTTP_ERR_HTTPS)
        answer.failure = Failure::Https;
    else if (answer.last != 0)
        answer.failure = Failure::Transfer;
    else if (lengthDiffers)
        answer.failure = Failure::LengthDiffers;
    else if (answer.status < 200 || answer.status > 299)
        answer.failure = Failure::Status;
    else
        answer.failure = Failure::None;
    return answer;
}

const char* failureText(WapSession::Failure failure)
{
    switch (failure) {
    case WapSession::Failure::None: return "answered";
    case WapSession::Failure::NotOpened: return "the URL cannot be requested";
    case WapSession::Failure::Https: return "https is not supported: nothing sent";
    case WapSession::Failure::Deadline: return "no whole answer before the deadline";
    case WapSession::Failure::Transfer: return "the transfer failed";
    case WapSession::Failure::Status: return "the centre refused";
    case WapSession::Failure::TooLong: return "the answer is longer than allowed";
    case WapSession::Failure::LengthDiffers: return "the answer is not of its announced length";
    }
    return "";
}

} // namespace pem::mms
