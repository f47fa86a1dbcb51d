// The WAP facade: nothing reaches the engine before stack version 2 is
// chosen; raw reads hand out the answer as received.
#include "pem/Wapcore.h"

#include "WapPeers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Versions 1 and 3 lie on either side of the accepted 2. After each refusal the opens must give
// nullptr and the integer calls -1.
TEST(WapFacade, EverythingFailsBeforeVersionTwo)
{
    char buf[8];
    // The context comes from the HTTP layer because the facade's own opens return nullptr here.
    SCStackHttpCtx* ctx = fnSCStack_Http_NewCtx();
    for (s32 version : {1, 3}) {
        EXPECT_EQ(fnSCStack_Wap_InitStack(version), -1);
        EXPECT_EQ(fnSCStack_Wap_Open_Get("http://127.0.0.1/"), nullptr);
        EXPECT_EQ(fnSCStack_Wap_Open_Head("http://127.0.0.1/"), nullptr);
        EXPECT_EQ(fnSCStack_Wap_Open_Post("http://127.0.0.1/", "x", 1, nullptr), nullptr);
        EXPECT_EQ(fnSCStack_Wap_Open_Put("http://127.0.0.1/", "x", 1, nullptr), nullptr);
        EXPECT_EQ(fnSCStack_Wap_Open_Connect("127.0.0.1", 443), nullptr);
        EXPECT_EQ(fnSCStack_Wap_ReadRecvContext(ctx, buf, 8), -1);
        EXPECT_EQ(fnSCStack_Wap_ReadRecvData(ctx, buf, 8), -1);
        EXPECT_EQ(fnSCStack_Wap_getState(ctx), -1);
        EXPECT_EQ(fnSCStack_Wap_Socket_SendData(ctx, buf, 8), -1);
        EXPECT_EQ(fnSCStack_Wap_Socket_Recvata(ctx, buf, 8), -1);
        EXPECT_EQ(fnSCStack_Wap_CloseStack(), -1);
        // SetProxy and Stop return nothing, so each is checked by what it leaves behind: still no
        // proxy, and a context state still at 0.
        fnSCStack_Wap_SetProxy("127.0.0.1", 8080);
        EXPECT_EQ(fnSCStack_Have_Proxy(), 0);
        fnSCStack_Wap_Stop(ctx);
        EXPECT_EQ(ctx->state, 0);
    }
    fnSCStack_Http_FreeCtx(ctx);
}

TEST(WapFacade, InitWritesTheDefaultsOverEarlierHeaders)
{
    // Init overwrites by name and does not clear the list: User-Agent takes the default, while
    // x-vrx-deviceid keeps 42.
    fnSCStack_Http_Head_Write("User-Agent", "early");
    fnSCStack_Http_Head_Write("x-vrx-deviceid", "42");
    ASSERT_EQ(fnSCStack_Wap_InitStack(2), 0);
    EXPECT_STREQ(fnSCStack_Http_Head_Read("User-Agent"), "KIV-WIN N574/WAP2.0 Profile/MIDP-2.0 Configuration/CLDC-1.1");
    EXPECT_STREQ(fnSCStack_Http_Head_Read("x-vrx-deviceid"), "42");
    EXPECT_EQ(fnSCStack_Wap_CloseStack(), 0);
    // The test never writes Accept, so this asks that close leaves no default of that name behind.
    EXPECT_EQ(fnSCStack_Http_Head_Read("Accept"), nullptr);
    EXPECT_EQ(fnSCStack_Wap_CloseStack(), 0); // closing keeps the version
}

TEST(WapFacade, RawReadsKeepTheHead)
{
    // With no Content-Length, an HTTP/1.0 body ends where the connection ends.
    waptest::RawServer server([](int fd, const std::string&, int) {
        waptest::sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\nbody");
    });
    ASSERT_EQ(fnSCStack_Wap_InitStack(2), 0);
    SCStackHttpCtx* ctx = fnSCStack_Wap_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
    // What is collected starts at the status line, so a caller of ReadRecvData has to split head
    // from body itself.
    auto f = waptest::drain([ctx](char* b, int n) { return fnSCStack_Wap_ReadRecvData(ctx, b, n); });
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.body, "HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\nbody"); // no redirect followed
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(fnSCStack_Wap_getState(ctx), SC_HTTP_DONE);
    fnSCStack_Wap_FreeCtx(ctx);
    fnSCStack_Wap_CloseStack();
}

} // namespace
