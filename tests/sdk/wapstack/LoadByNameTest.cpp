// Wapcore.so loaded by name with the dynamic loader and driven only through
// its nine entry points, in the order the MMS build calls them.
#include "pem/Wapcore.h"

#include "TempRoot.h"
#include "WapPeers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The entry points, bound by name as the MMS build binds them.
struct Stack {
    // Must stay the first member: members initialise in declaration order, and each bind below
    // reads handle. RTLD_NOW makes unresolved symbols fail here and not at a later call.
    void* handle = dlopen("Wapcore.so", RTLD_NOW | RTLD_LOCAL);
    template <typename F>
    F bind(const char* name)
    {
        // A null handle must not reach dlsym, where it can mean the default search scope and find
        // a symbol elsewhere.
        void* f = handle ? dlsym(handle, name) : nullptr;
        EXPECT_NE(f, nullptr) << name;
        return reinterpret_cast<F>(f);
    }
    // The header supplies only the type. decltype does not evaluate its operand, so the test needs
    // no link-time reference to the library.
    decltype(&MMS_fnSCStack_Wap_InitStack) init = bind<decltype(init)>("MMS_fnSCStack_Wap_InitStack");
    decltype(&MMS_fnSCStack_Wap_SetProxy) setProxy = bind<decltype(setProxy)>("MMS_fnSCStack_Wap_SetProxy");
    decltype(&MMS_fnSCStack_Wap_Open_Get) openGet = bind<decltype(openGet)>("MMS_fnSCStack_Wap_Open_Get");
    decltype(&MMS_fnSCStack_Wap_Open_Post) openPost = bind<decltype(openPost)>("MMS_fnSCStack_Wap_Open_Post");
    decltype(&MMS_fnSCStack_Wap_ReadRecvContext) read = bind<decltype(read)>("MMS_fnSCStack_Wap_ReadRecvContext");
    decltype(&MMS_fnSCStack_Wap_getState) getState = bind<decltype(getState)>("MMS_fnSCStack_Wap_getState");
    decltype(&MMS_fnSCStack_Wap_FreeCtx) freeCtx = bind<decltype(freeCtx)>("MMS_fnSCStack_Wap_FreeCtx");
    decltype(&MMS_fnSCStack_Wap_CloseStack) close = bind<decltype(close)>("MMS_fnSCStack_Wap_CloseStack");
    decltype(&MMS_fnSCStack_Http_Head_Write) headWrite = bind<decltype(headWrite)>("MMS_fnSCStack_Http_Head_Write");

    // Runs after the binds. They skip dlsym when the handle is null, so dlerror still holds the
    // message from dlopen.
    Stack() { EXPECT_NE(handle, nullptr) << dlerror(); }
    ~Stack()
    {
        if (handle)
            dlclose(handle);
    }
    // Reads the request to its end as the MMS build does; the context is freed.
    waptest::Fetched fetch(SCStackHttpCtx* ctx, s32* status = nullptr)
    {
        EXPECT_NE(ctx, nullptr);
        // EXPECT_NE records the failure but does not return, so a null context has to be turned
        // away here.
        if (!ctx)
            return {};
        auto f = waptest::drain([this, ctx](char* b, int n) { return read(ctx, b, n); });
        // The status lives in the context, so it is copied out before freeCtx.
        if (status)
            *status = ctx->retValue;
        EXPECT_EQ(getState(ctx), f.result == 0 ? SC_HTTP_DONE : getState(ctx));
        freeCtx(ctx);
        return f;
    }
};

const waptest::RawServer::Script kOk = [](int fd, const std::string&, int) {
    waptest::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nok");
};

TEST(WapcoreByName, VersionOneIsRefused)
{
    Stack s;
    ASSERT_NE(s.handle, nullptr);
    EXPECT_EQ(s.init(1), -1);
    EXPECT_EQ(s.openGet("http://127.0.0.1/"), nullptr);
    EXPECT_EQ(s.close(), -1);
    EXPECT_EQ(s.getState(nullptr), -1);
}

TEST(WapcoreByName, HeadersWrittenAfterInitReachEveryRequest)
{
    waptest::RawServer server(kOk);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/m";
    {
        // The inner scope matters: its end runs dlclose before the second Stack loads the library.
        Stack s;
        testing::internal::CaptureStdout();
        EXPECT_EQ(s.init(2), 0);

        // Written after init, this replaces the default User-Agent; written before, the first init
        // would overwrite it.
        s.headWrite("User-Agent", "HostAgent/3.1");
        EXPECT_EQ(s.init(2), 0); // a second init leaves the list as it was
        s.setProxy(nullptr, 0);
        EXPECT_EQ(s.fetch(s.openGet(url.c_str())).body, "ok");
        EXPECT_EQ(s.fetch(s.openPost(url.c_str(), "abc", 3, nullptr)).body, "ok");
        // Pushes out text still held in the stdio buffer, which the capture would otherwise miss.
        fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a library writes nothing to its host's output";
        EXPECT_EQ(s.close(), 0);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) {
        // The line breaks on both sides pin a complete header line, not a fragment of another.
        EXPECT_NE(r.find("\r\nUser-Agent: HostAgent/3.1\r\n"), std::string::npos) << r;
        EXPECT_EQ(r.find("KIV-WIN"), std::string::npos);
    }
    // Unloaded and loaded again: the defaults are back.
    Stack again;
    // Close alone keeps the chosen version, so nullptr here shows that the reload started from
    // fresh state.
    EXPECT_EQ(again.openGet(url.c_str()), nullptr);
    EXPECT_EQ(again.init(2), 0);
    EXPECT_EQ(again.fetch(again.openGet(url.c_str())).body, "ok");
    again.close();
    // The last request is the third, sent by the reloaded library without any headWrite.
    EXPECT_NE(server.requests().back().find("User-Agent: KIV-WIN"), std::string::npos);
}

TEST(WapcoreByName, DownloadAndSendThroughTheProxy)
{
    // Declared before the proxy that uses its path, so it is destroyed after it.
    pemtest::TempRoot root;
    waptest::Origin origin;
    waptest::Proxy proxy(root.path());
    ASSERT_TRUE(proxy.up());
    Stack s;
    ASSERT_EQ(s.init(2), 0);
    s.headWrite("x-vrx-deviceid", "356000000000001");
    s.setProxy("127.0.0.1", proxy.port());
    s32 status = 0;
    auto got = s.fetch(s.openGet(origin.url("/size/100000").c_str()), &status);
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(got.body.size(), 100000u);
    // The length is passed separately because the body is binary. Its octets 1, 2 and 3 number
    // three and add up to 6, in line with the expected answer.
    EXPECT_EQ(s.fetch(s.openPost(origin.url("/echo").c_str(), "\x01\x02\x03", 3, "application/vnd.wap.mms-message")).body,
              "3 6");
    // An HTTP error still yields a context to read, with 404 arriving through the status.
    auto missing = s.fetch(s.openGet(origin.url("/missing").c_str()), &status);
    EXPECT_EQ(status, 404);
    EXPECT_EQ(s.close(), 0);
}

} // namespace
