// The HTTP engine against a hostile peer (hostile.py): answers that never
// end, trickle, lie about their length or are not HTTP, and https. No poll
// holds the caller for long, each answer ends in its failure, nothing meant
// for https goes out, and the next request works normally.
#include "pem/Wapcore.h"
#include "sc_stack_internal.h"

#include "TempRoot.h"
#include "WapPeers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class WapHostile : public pemtest::TempRootTest {
protected:
    waptest::Hostile peer{root.path()};

    void SetUp() override
    {
        ASSERT_GT(peer.port(), 0);
        ASSERT_EQ(fnSCStack_Http_InitStack(), 0);
        fnSCStack_Http_SetProxy(nullptr, -1);
    }
    void TearDown() override { fnSCStack_Http_CloseStack(); }

    // Polls as a caller with an overall deadline does; notes the longest poll.
    struct Polled {
        int result = -2;
        size_t octets = 0;
        Clock::duration longest{};
    };
    static Polled poll(SCStackHttpCtx* ctx, std::chrono::milliseconds deadline, size_t enough = SIZE_MAX)
    {
        Polled p;
        char buf[4096];
        const auto end = Clock::now() + deadline;
        while (Clock::now() < end && p.octets < enough) {
            const auto before = Clock::now();
            const int n = fnSCStack_Http_ReadRecvContext(ctx, buf, sizeof buf);
            p.longest = std::max(p.longest, Clock::now() - before);
            if (n > 0)
                p.octets += static_cast<size_t>(n);
            else if (n != -2) {
                p.result = n;
                break;
            }
        }
        return p;
    }
    // A plain request right after works as it should.
    static void aNormalRequestWorks()
    {
        waptest::RawServer ok([](int fd, const std::string&, int) {
            waptest::sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
        });
        SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(ok.port()) + "/").c_str());
        const Polled p = poll(ctx, std::chrono::seconds(10));
        EXPECT_EQ(p.result, 0);
        EXPECT_EQ(p.octets, 2u);
        fnSCStack_Http_FreeCtx(ctx);
    }
};

TEST_F(WapHostile, AnswersThatAreNotWholeOrNotHttpFailInTheirStates)
{
    const struct {
        const char* kind;
        s32 state;
    } cases[] = {
        {"garbage", SC_HTTP_ERR_PROTOCOL},
        {"short", SC_HTTP_ERR_RECEIVE},
        {"chunked-cut", SC_HTTP_ERR_RECEIVE},
        {"endless-headers", SC_HTTP_ERR_RECEIVE},
        {"redirect-https", SC_HTTP_ERR_HTTPS},
    };
    for (const auto& c : cases) {
        SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(peer.url(c.kind).c_str());
        ASSERT_NE(ctx, nullptr) << c.kind;
        const Polled p = poll(ctx, std::chrono::seconds(20));
        EXPECT_EQ(p.result, -1) << c.kind;
        EXPECT_EQ(fnSCStack_Http_getState(ctx), c.state) << c.kind;
        EXPECT_LT(p.longest, std::chrono::seconds(1)) << c.kind;
        fnSCStack_Http_FreeCtx(ctx);
        aNormalRequestWorks();
    }
    // The redirect to https was not followed: one request per case reached the peer.
    EXPECT_EQ(peer.requests().size(), std::size(cases));
}

// Regression: https:// URLs went out as plain HTTP, a token in the URL in clear.
TEST_F(WapHostile, HttpsIsRefusedBeforeAnythingIsSent)
{
    const std::string url = "https://127.0.0.1:" + std::to_string(peer.port()) + "/secret?token=s3cr3t";
    for (const std::string& u : {url, "HTTPS://127.0.0.1:" + std::to_string(peer.port()) + "/x"}) {
        SCStackHttpCtx* ctx = fnSCStack_Http_Open_Post(u.c_str(), "pdu", 3, nullptr);
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_ERR_HTTPS);
        EXPECT_EQ(poll(ctx, std::chrono::seconds(5)).result, -1);
        fnSCStack_Http_FreeCtx(ctx);
    }
    SCStackHttpCtx* proxied = nullptr;
    fnSCStack_Http_SetProxy("127.0.0.1", peer.port());
    proxied = fnSCStack_Http_Open_Get(url.c_str());
    EXPECT_EQ(poll(proxied, std::chrono::seconds(5)).result, -1);
    EXPECT_EQ(fnSCStack_Http_getState(proxied), SC_HTTP_ERR_HTTPS);
    fnSCStack_Http_FreeCtx(proxied);
    fnSCStack_Http_SetProxy(nullptr, -1);
    EXPECT_TRUE(peer.requests().empty());
    // A scheme inside the query is no scheme of the URL.
    SCStackHttpCtx* plain = fnSCStack_Http_Open_Get(("127.0.0.1:" + std::to_string(peer.port()) + "/short?next=https://x").c_str());
    EXPECT_EQ(fnSCStack_Http_getState(plain), SC_HTTP_RESOLVE);
    fnSCStack_Http_FreeCtx(plain);
    aNormalRequestWorks();
}

// An endless body keeps coming and a trickle keeps waiting, but no poll
// holds the caller: the caller's own deadline ends them.
TEST_F(WapHostile, EndlessAndTricklingAnswersNeverHoldAPoll)
{
    SCStackHttpCtx* endless = fnSCStack_Http_Open_Get(peer.url("endless-body").c_str());
    const Polled body = poll(endless, std::chrono::seconds(20), 4u << 20);
    EXPECT_EQ(body.result, -2);
    EXPECT_GE(body.octets, 4u << 20);
    EXPECT_LT(body.longest, std::chrono::seconds(1));
    fnSCStack_Http_FreeCtx(endless);
    aNormalRequestWorks();

    SCStackHttpCtx* trickle = fnSCStack_Http_Open_Get(peer.url("trickle").c_str());
    const Polled slow = poll(trickle, std::chrono::milliseconds(2500));
    EXPECT_EQ(slow.result, -2);
    EXPECT_EQ(fnSCStack_Http_getState(trickle), SC_HTTP_RECEIVE);
    EXPECT_LT(slow.longest, std::chrono::seconds(1));
    fnSCStack_Http_FreeCtx(trickle);
    aNormalRequestWorks();
}

// A peer that takes no part of a large request: the send gives the caller
// its thread back every step and fails after the time-out.
TEST_F(WapHostile, APeerThatTakesNothingFailsTheSendByTheTimeOut)
{
    wapcore::setIoTimeoutMs(500);
    const int deaf = waptest::listenLoopback(); // connections wait in its backlog, never read
    const std::string body(16 << 20, 'b');
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Post(("http://127.0.0.1:" + std::to_string(waptest::portOf(deaf)) + "/").c_str(),
                                                   body.data(), static_cast<s32>(body.size()), nullptr);
    const Polled p = poll(ctx, std::chrono::seconds(20));
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_ERR_SEND);
    // No call waits long for a peer that takes nothing (without the time-out one sat
    // out the whole 20 s); the bound leaves room for a sanitizer build on a busy machine.
    EXPECT_LT(p.longest, std::chrono::seconds(5));
    fnSCStack_Http_FreeCtx(ctx);
    ::close(deaf);
    wapcore::setIoTimeoutMs(0);
    aNormalRequestWorks();
}

} // namespace
