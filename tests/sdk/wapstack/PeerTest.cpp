// The engine against real peers on 127.0.0.1: Python's http.server as the
// origin and tinyproxy as the WAP proxy, each started here with its own port.
#include "pem/Wapcore.h"
#include "sc_stack_internal.h"

#include "TempRoot.h"
#include "WapPeers.h"

#include <gtest/gtest.h>

namespace {

// Byte i is i % 251. As 251 is prime, a lost or repeated block of 4096 bytes shifts everything
// after it out of step, so the comparison of bodies fails. The origin's /size/N has to serve this
// same sequence.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(i % 251);
    return s;
}

class WapPeers : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        // Origin reads its port with atoi, which gives 0 when the script's first line holds no
        // number, so a failed start ends the test here, before the stack is set up.
        ASSERT_GT(origin.port(), 0) << "the origin did not start";
        ASSERT_EQ(fnSCStack_Http_InitStack(), 0);
    }
    void TearDown() override
    {
        fnSCStack_Http_CloseStack();
        // AStalledOriginEndsByTheTimeOut sets 500 ms; without this reset that value would carry
        // over into the tests after it.
        wapcore::setIoTimeoutMs(0);
    }
    void viaProxy()
    {
        // Held in a member so that tinyproxy outlives this call and serves the requests the test
        // opens next.
        proxy = std::make_unique<waptest::Proxy>(root.path());
        ASSERT_TRUE(proxy->up()) << "tinyproxy did not start";
        fnSCStack_Http_SetProxy("127.0.0.1", proxy->port());
    }
    struct Result {
        waptest::Fetched got;
        s32 state, status, length;
    };
    static Result run(SCStackHttpCtx* ctx)
    {
        // A function that returns a value cannot use ASSERT, so a null context is recorded as a
        // failure and answered with an all-zero Result.
        EXPECT_NE(ctx, nullptr);
        if (!ctx)
            return {};
        // Braced initialisers run from left to right: drain first polls the request to its end,
        // and only then are state, status and length read. The context is freed after that, so
        // nothing may touch ctx once run has returned.
        Result r{waptest::drain([ctx](char* b, int n) { return fnSCStack_Http_ReadRecvContext(ctx, b, n); }),
                 fnSCStack_Http_getState(ctx), ctx->retValue, ctx->retCtxLen};
        fnSCStack_Http_FreeCtx(ctx);
        return r;
    }
    waptest::Origin origin;
    std::unique_ptr<waptest::Proxy> proxy;
};

TEST_F(WapPeers, GetAndPostDirectlyAndThroughTheProxy)
{
    const std::string body = pattern(300 * 1024);
    long sum = 0;
    // The unsigned type counts bytes above 127 as positive, and the origin's sum has to do the
    // same.
    for (unsigned char c : body)
        sum += c;
    // The direct round comes first because nothing in this test takes the proxy off again once
    // viaProxy has set it.
    for (bool throughProxy : {false, true}) {
        if (throughProxy)
            viaProxy();
        auto get = run(fnSCStack_Http_Open_Get(origin.url("/size/307200").c_str()));
        EXPECT_EQ(get.got.result, 0) << throughProxy;
        EXPECT_EQ(get.status, 200);
        EXPECT_EQ(get.length, 307200);
        EXPECT_TRUE(get.got.body == body) << "GET body differs, proxy " << throughProxy;

        auto post = run(fnSCStack_Http_Open_Post(origin.url("/echo").c_str(), body.data(), static_cast<s32>(body.size()),
                                                 "application/vnd.wap.mms-message"));
        EXPECT_EQ(post.got.result, 0);
        EXPECT_EQ(post.got.body, "307200 " + std::to_string(sum)) << throughProxy;

        // Ten redirects are followed to the final body. With eleven the read fails, and the status
        // stays at the 302 that was not followed.
        auto chain = run(fnSCStack_Http_Open_Get(origin.url("/redirect/10").c_str()));
        EXPECT_EQ(chain.got.result, 0);
        EXPECT_EQ(chain.got.body, "done");
        auto tooLong = run(fnSCStack_Http_Open_Get(origin.url("/redirect/11").c_str()));
        EXPECT_EQ(tooLong.got.result, -1);
        EXPECT_EQ(tooLong.status, 302);

        // An HTTP error is still a complete answer: the read ends with 0, the body arrives, and
        // only the status tells of the 404.
        auto missing = run(fnSCStack_Http_Open_Get(origin.url("/missing").c_str()));
        EXPECT_EQ(missing.got.result, 0);
        EXPECT_EQ(missing.status, 404);
        EXPECT_EQ(missing.got.body, "missing");

        auto longLocation = run(fnSCStack_Http_Open_Get(origin.url("/longloc/200").c_str()));
        EXPECT_EQ(longLocation.got.result, 0);
        EXPECT_EQ(longLocation.got.body, "long ok");
    }
}

// Regression: an origin that closed early ended the read as done.
TEST_F(WapPeers, OriginsThatEndEarlyFailTheRead)
{
    // The expected values follow how far each answer got: no status at all, a status without a
    // length, then both. The state is the same receive error in each case.
    struct Case {
        const char* path;
        s32 status, length;
        const char* body;
    } cases[] = {
        {"/close-before", 0, 0, ""},
        {"/close-inside", 200, 0, ""},
        {"/close-after", 200, 10, ""},
        {"/short", 200, 1000, "0123456789"}, // what came is handed on, then the read fails
    };
    for (const auto& c : cases) {
        auto r = run(fnSCStack_Http_Open_Get(origin.url(c.path).c_str()));
        EXPECT_EQ(r.got.result, -1) << c.path;
        EXPECT_EQ(r.state, SC_HTTP_ERR_RECEIVE) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.length, c.length) << c.path;
        EXPECT_EQ(r.got.body, c.body) << c.path;
    }
}

TEST_F(WapPeers, FlowControlWaitsForTheReader)
{
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(origin.url("/size/1048576").c_str());
    // Polling without a buffer takes no bytes out; -2 means the request is still under way, and
    // drain polls on when it sees it.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(fnSCStack_Http_ReadRecvContext(ctx, nullptr, 0), -2);
    EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_RECEIVE);
    // total counts all bytes ever written to the buffer, so it shows how much was received before
    // the stack stopped reading from the socket.
    EXPECT_LT(ctx->recvBuffer->total, wapcore::kFlowLimit + wapcore::kTransfer + 512); // far from all of it
    // Taking the data lets the held transfer go on, and the complete body proves that nothing was
    // lost in the pause.
    auto r = run(ctx);
    EXPECT_EQ(r.got.result, 0);
    EXPECT_TRUE(r.got.body == pattern(1048576));
}

TEST_F(WapPeers, AStalledOriginEndsByTheTimeOut)
{
    // Set before the request is opened. If the time-out never came, drain would give up after its
    // maximum of polls with -2, not -1.
    wapcore::setIoTimeoutMs(500);
    viaProxy();
    auto r = run(fnSCStack_Http_Open_Get(origin.url("/stall").c_str()));
    EXPECT_EQ(r.got.result, -1);
    EXPECT_EQ(r.state, SC_HTTP_ERR_RECEIVE);
}

} // namespace
