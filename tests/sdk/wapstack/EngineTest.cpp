// The HTTP engine against a raw listener: the exact bytes of each request,
// and how answers of every shape end (redirects, closes, stalls, long lines).
#include "pem/Wapcore.h"
#include "sc_stack_internal.h"

#include "WapPeers.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string kHeaders = "Accept: */*,application/vnd.wap.mms-message,text/html\r\n"
                             "User-Agent: KIV-WIN N574/WAP2.0 Profile/MIDP-2.0 Configuration/CLDC-1.1\r\n"
                             "Profile: http://uaprof.invalid/pemdash/wap2.xml\r\n"
                             "Accept-Language: en\r\n";

void answer(int fd, const std::string& bytes)
{
    waptest::sendAll(fd, bytes);
}

// The plain good answer: its body is the "ok" that sent() expects back.
const waptest::RawServer::Script kOk = [](int fd, const std::string&, int) {
    answer(fd, "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
};

// Each test gets a freshly initialised stack. Contexts are freed by the tests themselves, and only
// after their fields have been checked.
class WapEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(fnSCStack_Http_InitStack(), 0);
        // A null host turns the proxy off, so requests go straight to the host in the URL.
        fnSCStack_Http_SetProxy(nullptr, -1);
    }
    void TearDown() override
    {
        fnSCStack_Http_CloseStack();
        // One test shortens the time-out for the whole process; this takes it back for the tests
        // that follow.
        wapcore::setIoTimeoutMs(0);
    }
    // Reads in blocks of chunk bytes until the transfer ends. A small chunk makes the engine hand
    // over a body in many pieces.
    static waptest::Fetched fetch(SCStackHttpCtx* ctx, int chunk = 4096)
    {
        return waptest::drain([ctx](char* b, int n) { return fnSCStack_Http_ReadRecvContext(ctx, b, n); }, chunk);
    }
    // The bytes the listener received for one request.
    static std::string sent(SCStackHttpCtx* ctx, waptest::RawServer& server)
    {
        // EXPECT_NE does not leave the function, so the null check below it is needed before the
        // context is used.
        EXPECT_NE(ctx, nullptr);
        if (!ctx)
            return "";
        // Read before the transfer and before the context is freed.
        const bool head = ctx->method && std::string(ctx->method) == "HEAD";
        auto f = fetch(ctx);
        EXPECT_EQ(f.result, 0);
        EXPECT_EQ(f.body, head ? "" : "ok") << "an answer to HEAD has no body";
        fnSCStack_Http_FreeCtx(ctx);
        auto requests = server.requests();
        // One listener serves several cases in turn, so the request just made is the last one
        // recorded.
        return requests.empty() ? "" : requests.back();
    }
};

// Straight to the host the request line has only the path; through a proxy it has the whole URL.
// Host always names the port, 80 if the URL has none.
TEST_F(WapEngine, RequestBytes)
{
    waptest::RawServer server(kOk);
    const std::string local = "127.0.0.1:" + std::to_string(server.port());
    const std::string body(300, 'b');
    struct Case {
        bool proxy;
        std::function<SCStackHttpCtx*()> open;
        std::string bytes;
    } cases[] = {
        {false, [&] { return fnSCStack_Http_Open_Get(("http://" + local + "/x?y=1").c_str()); },
         "GET /x?y=1 HTTP/1.0\r\nHost: " + local + "\r\n" + kHeaders + "\r\n"},
        {true, [] { return fnSCStack_Http_Open_Get("http://mms.example.net/x?y=1"); },
         "GET http://mms.example.net/x?y=1 HTTP/1.0\r\nHost: mms.example.net:80\r\n" + kHeaders + "\r\n"},
        {true, [] { return fnSCStack_Http_Open_Get("http://mms.example.net:8080/x?y=1"); },
         "GET http://mms.example.net:8080/x?y=1 HTTP/1.0\r\nHost: mms.example.net:8080\r\n" + kHeaders + "\r\n"},
        {true, [] { return fnSCStack_Http_Open_Get("mms.example.net?m=1"); },
         "GET http://mms.example.net?m=1 HTTP/1.0\r\nHost: mms.example.net:80\r\n" + kHeaders + "\r\n"},
        {true, [] { return fnSCStack_Http_Open_Head("http://mms.example.net:99x"); },
         "HEAD http://mms.example.net/ HTTP/1.0\r\nHost: mms.example.net:80\r\n" + kHeaders + "\r\n"},
        {false, [&] { return fnSCStack_Http_Open_Post(("http://" + local).c_str(), body.data(), 300, "application/vnd.wap.mms-message"); },
         "POST / HTTP/1.0\r\nHost: " + local + "\r\n" + kHeaders +
             "Content-Type: application/vnd.wap.mms-message\r\nContent-Length: 300\r\n\r\n" + body},
        {true, [&] { return fnSCStack_Http_Open_Post("http://mms.example.net:8002/s", body.data(), 0, nullptr); },
         "POST http://mms.example.net:8002/s HTTP/1.0\r\nHost: mms.example.net:8002\r\n" + kHeaders + "\r\n"},
        {true, [&] { return fnSCStack_Http_Open_Put("http://mms.example.net/up", "abc", 3, nullptr); },
         "PUT http://mms.example.net/up HTTP/1.0\r\nHost: mms.example.net:80\r\n" + kHeaders +
             "Content-Type: application/x-www-form-urlencoded\r\n Expect: 100-Continue\r\nContent-Length: 3\r\n\r\nabc"},
    };
    for (auto& c : cases) {
        // The listener plays the proxy as well, which is why names that do not exist can be used
        // in the proxy cases.
        fnSCStack_Http_SetProxy(c.proxy ? "127.0.0.1" : nullptr, server.port());
        EXPECT_EQ(sent(c.open(), server), c.bytes);
    }
}

TEST_F(WapEngine, HeaderListOrderAndOverrides)
{
    waptest::RawServer server(kOk);
    const std::string local = "127.0.0.1:" + std::to_string(server.port());
    // A name of its own is added to the list; it goes out after Profile and before
    // Accept-Language.
    EXPECT_EQ(fnSCStack_Http_Head_Write("x-vrx-deviceid", "1234"), 0);
    // A name that the engine sends anyway replaces the built-in value and keeps its place in the
    // order.
    EXPECT_EQ(fnSCStack_Http_Head_Write("User-Agent", "Ours/1.0"), 0);
    EXPECT_EQ(fnSCStack_Http_Head_Write("Cache-Control", "max-age=0"), 0); // kept, never sent
    // Values that would add lines of their own are refused.
    EXPECT_EQ(fnSCStack_Http_Head_Write("User-Agent", "x\r\nInjected: 1"), -1);
    EXPECT_EQ(fnSCStack_Http_Head_Write("Bad Name", "x"), -1);
    EXPECT_EQ(fnSCStack_Http_Head_Write("Accept-Language", "en\n"), -1);
    // The refused write a few lines above must not have touched the value stored before.
    EXPECT_EQ(std::string(fnSCStack_Http_Head_Read("User-Agent")), "Ours/1.0");
    EXPECT_EQ(sent(fnSCStack_Http_Open_Get(("http://" + local + "/h").c_str()), server),
              "GET /h HTTP/1.0\r\nHost: " + local +
                  "\r\nAccept: */*,application/vnd.wap.mms-message,text/html\r\nUser-Agent: Ours/1.0\r\n"
                  "Profile: http://uaprof.invalid/pemdash/wap2.xml\r\nx-vrx-deviceid: 1234\r\nAccept-Language: en\r\n\r\n");
}

TEST_F(WapEngine, UrlsThatCouldSplitTheRequestAreRefused)
{
    // Line breaks, a blank and control bytes could end the request line early; the last two have
    // no host to connect to. Each is refused at opening with a null context, so there is nothing
    // to free.
    const char* urls[] = {"http://h/a\r\nX-Injected: 1", "http://h/a\nb", "http://h/a b", "http://h/\x01", "http://h/\x7f",
                          "http:///nohost", ""};
    for (const char* url : urls)
        EXPECT_EQ(fnSCStack_Http_Open_Get(url), nullptr) << url;
    EXPECT_EQ(fnSCStack_Http_Open_Post("http://h/a\r\n", "x", 1, nullptr), nullptr);
    EXPECT_EQ(fnSCStack_Http_Open_Post("http://h/a", "x", 1, "text/plain\r\nX: 1"), nullptr);
    // A length without a body to go with it is refused before anything is read from the null
    // pointer.
    EXPECT_EQ(fnSCStack_Http_Open_Post("http://h/a", nullptr, 5, nullptr), nullptr);
    EXPECT_EQ(fnSCStack_Http_Open_Connect("h\r\n:1", 443), nullptr);
    EXPECT_EQ(fnSCStack_Http_Open_Get(nullptr), nullptr);
}

TEST_F(WapEngine, TunnelRequest)
{
    waptest::RawServer server([](int fd, const std::string&, int) { answer(fd, "HTTP/1.0 200 Connection established\r\n\r\n"); });
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Connect("mms.example.net", 443);
    ASSERT_NE(ctx, nullptr);
    // Set after the context was opened and still used, as the connection is made only when the
    // context runs.
    fnSCStack_Http_SetProxy("127.0.0.1", server.port());
    // Each run does one step and returns -2 while the exchange is open. The loop stops as soon as
    // bytes are there and gives up after 50 steps.
    for (int i = 0; i < 50 && ctx->recvBuffer->length == 0; ++i)
        EXPECT_EQ(fnSCStack_Http_Run(ctx), -2);
    // An answered tunnel stays in the receiving state, since what follows belongs to the caller.
    EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_RECEIVE);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "CONNECT mms.example.net:443 HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n\r\n");
    // The answer's head stays in the buffer unparsed and ends in a zero.
    EXPECT_STREQ(ctx->recvBuffer->data, "HTTP/1.0 200 Connection established\r\n\r\n");
    fnSCStack_Http_FreeCtx(ctx);
}

TEST_F(WapEngine, RedirectsAreFollowedAsGetsUpToTen)
{
    std::string port;
    // Even requests are sent to /rel and odd ones to the absolute /abs. Request 0 is therefore
    // followed by GET /rel and request 1 by GET /abs, which is the pattern checked below.
    waptest::RawServer server([&port](int fd, const std::string&, int index) {
        answer(fd, "HTTP/1.0 302 Found\r\nLocation: " + (index % 2 ? "http://127.0.0.1:" + port + "/abs" : std::string("/rel")) +
                       "\r\nContent-Type: text/html\r\n\r\nmoved");
    }, false);
    // The listener is created without starting, because its answers contain its own port. The port
    // has to be filled in before the first connection.
    port = std::to_string(server.port());
    server.start();
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Post(("http://127.0.0.1:" + port + "/first").c_str(), "body", 4, "text/plain");
    auto f = fetch(ctx);
    EXPECT_EQ(f.result, -1);
    EXPECT_EQ(f.body, "");
    // The count reaches 11 because the redirect that goes over the limit is counted but not
    // followed: the first request and ten followed ones make 11 on the wire.
    EXPECT_EQ(ctx->redirectCount, 11);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 11u);
    EXPECT_EQ(requests[0].substr(0, 17), "POST /first HTTP/");
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].substr(0, 13), i % 2 ? "GET /rel HTTP" : "GET /abs HTTP") << i;
        // A followed POST becomes a GET and drops its body, so its length must go as well.
        EXPECT_EQ(requests[i].find("Content-Length"), std::string::npos);
    }
    // The status of the last answer is kept although the read failed.
    EXPECT_EQ(ctx->retValue, 302);
    fnSCStack_Http_FreeCtx(ctx);
}

TEST_F(WapEngine, LongHeaderValuesAreKeptWhole)
{
    const std::string type = "application/vnd.wap.multipart.related;type=" + std::string(120, 't');
    std::string target;
    waptest::RawServer server([&](int fd, const std::string&, int index) {
        if (index == 0)
            answer(fd, "HTTP/1.0 301 Moved\r\nLocation: " + target + "\r\n\r\n");
        else
            answer(fd, "HTTP/1.0 200 OK\r\ncontent-length: 4\r\nContent-Type: " + type + "\r\n\r\nfine");
    }, false);
    // The script holds a reference to target, which needs the port and so is filled between
    // creating and starting the listener.
    target = "http://127.0.0.1:" + std::to_string(server.port()) + "/" + std::string(200, 'p');
    server.start();
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
    auto f = fetch(ctx);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.body, "fine");
    EXPECT_EQ(std::string(ctx->url), target);
    EXPECT_EQ(std::string(ctx->respContentType), type);
    // The answer spells content-length in lower case, so this also shows that header names match
    // in any case.
    EXPECT_EQ(ctx->retCtxLen, 4);
    // "GET /" is 5 characters, the path 200 and " HTTP" 5, together 210.
    EXPECT_EQ(server.requests().at(1).substr(0, 210), "GET /" + std::string(200, 'p') + " HTTP");
    fnSCStack_Http_FreeCtx(ctx);
}

// A line over the limit ends the transfer instead of being cut, and a Location with a line break
// or a control byte is held to the same rule as a URL from the caller.
TEST_F(WapEngine, BadAnswersFailTheRead)
{
    struct Case {
        const char* what;
        std::string answer;
    } cases[] = {
        {"a header line beyond the limit", "HTTP/1.0 200 OK\r\nX-Long: " + std::string(9000, 'v') + "\r\n\r\nbody"},
        {"a head that never ends its line", "HTTP/1.0 200 OK" + std::string(9000, ' ')},
        {"a Location that adds a header", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/a\nSet-Cookie:x\r\n\r\n"},
        {"a Location with a control byte", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1/\x01\r\n\r\n"},
    };
    for (const auto& c : cases) {
        waptest::RawServer server([&c](int fd, const std::string&, int) { answer(fd, c.answer); });
        SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
        auto f = fetch(ctx);
        EXPECT_EQ(f.result, -1) << c.what;
        EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_ERR_RECEIVE) << c.what;
        // One request only: the refused Location must not be followed.
        EXPECT_EQ(server.requests().size(), 1u) << c.what;
        fnSCStack_Http_FreeCtx(ctx);
    }
}

// Regression: a close inside the head or the body ended the read as done,
// so a cut answer was handed on as the whole one.
TEST_F(WapEngine, AnAnswerEndsWellOnlyWhenWhole)
{
    // status and length are what the context reports after the end, and body is what the reader
    // got before it. A cut answer still hands over the bytes that came, so only result and state
    // tell it from a whole one. ERR_RECEIVE stands for an answer that stops early and ERR_PROTOCOL
    // for one that is malformed. Without a usable Content-Length or chunks, the close is the
    // proper end; bytes beyond the length are dropped.
    struct Case {
        std::string answer;
        s32 result, state, status, length;
        std::string body;
    } cases[] = {
        {"", -1, SC_HTTP_ERR_RECEIVE, 0, 0, ""},
        {"HTTP/1.0 200 OK\r\nContent-Le", -1, SC_HTTP_ERR_RECEIVE, 200, 0, ""},
        {"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n", -1, SC_HTTP_ERR_RECEIVE, 200, 10, ""},
        {"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789", -1, SC_HTTP_ERR_RECEIVE, 200, 1000, "0123456789"},
        {"HTTP/1.0 404 Not Found\r\nContent-Length\r\n\r\ngone", 0, SC_HTTP_DONE, 404, 0, "gone"},
        {"HTTP/1.0 200 OK\r\n\r\nto the close", 0, SC_HTTP_DONE, 200, 0, "to the close"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nokAND MORE", 0, SC_HTTP_DONE, 200, 2, "ok"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", 0, SC_HTTP_DONE, 200, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n0\r\nT: 1\r\n\r\n",
         0, SC_HTTP_DONE, 200, 0, "hello world"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n", -1, SC_HTTP_ERR_RECEIVE, 200, 0,
         "hello"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n", -1, SC_HTTP_ERR_PROTOCOL, 200, 0, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXX0\r\n\r\n", -1, SC_HTTP_ERR_PROTOCOL, 200, 0,
         "hello"},
        {std::string("\0\xff\xfeHTTP/9 -99999999999\r\n\r\nbody", 30), -1, SC_HTTP_ERR_PROTOCOL, 0, 0, ""},
        {"HTTP/1.0 20 OK\r\n\r\nbody", -1, SC_HTTP_ERR_PROTOCOL, 0, 0, ""},
        {"ICY 200 OK\r\n\r\nbody", -1, SC_HTTP_ERR_PROTOCOL, 0, 0, ""},
    };
    for (const auto& c : cases) {
        waptest::RawServer server([&c](int fd, const std::string&, int) { answer(fd, c.answer); });
        SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
        // Blocks of 3 bytes are smaller than the bodies, so "hello world" takes at least four
        // reads and the end must not be reported while bytes are left.
        auto f = fetch(ctx, 3);
        EXPECT_EQ(f.result, c.result) << c.answer;
        EXPECT_EQ(f.body, c.body) << c.answer;
        EXPECT_EQ(ctx->retValue, c.status) << c.answer;
        EXPECT_EQ(ctx->retCtxLen, c.length) << c.answer;
        EXPECT_EQ(fnSCStack_Http_getState(ctx), c.state) << c.answer;
        fnSCStack_Http_FreeCtx(ctx);
    }
}

TEST_F(WapEngine, AReaderThatDoesNotReadHoldsTheTransfer)
{
    std::string body(1000000, '\0');
    // The pattern repeats every 251 bytes, so a block that is lost, doubled or moved shows up
    // unless the shift is a multiple of 251.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i % 251);
    waptest::RawServer server([&body](int fd, const std::string&, int) {
        answer(fd, "HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n\r\n" + body);
    });
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
    char none[1];
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(fnSCStack_Http_ReadRecvContext(ctx, none, 0), -2);
    EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_RECEIVE);
    EXPECT_EQ(ctx->headParsed, 1);
    const s32 waiting = ctx->recvBuffer->length - ctx->recvBuffer->readPos;
    // Receiving pauses once the waiting bytes reach the limit. The block that crosses it may still
    // be added whole, hence the limit plus one transfer.
    EXPECT_LE(waiting, wapcore::kFlowLimit + wapcore::kTransfer);
    // The held transfer must go on once somebody reads, and lose nothing.
    auto f = fetch(ctx, 100000);
    EXPECT_EQ(f.result, 0);
    // Compared inside EXPECT_TRUE so that a mismatch does not print a million bytes.
    EXPECT_TRUE(f.body == body);
    fnSCStack_Http_FreeCtx(ctx);
}

// A reader with room for a large block still gets a small piece of the body
// as soon as a step ends: waiting for a whole block would hold the piece (and
// the caller's progress) until the peer sends more, which this peer does only
// once the caller has the piece.
TEST_F(WapEngine, APieceOfTheBodyIsHandedOnWithoutWaitingForMore)
{
    const size_t length = 200000, piece = 3000;
    std::string body(length, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i % 253);
    // Set by the reader and awaited by the listener's thread.
    std::atomic<bool> pieceSeen{false};
    waptest::RawServer server([&](int fd, const std::string&, int) {
        answer(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n");
        std::this_thread::sleep_for(150ms); // the head is read alone
        answer(fd, body.substr(0, piece));
        // Holds the rest back until the reader has the piece, or for about 5 seconds, so that the
        // test ends even if the piece is never handed on.
        for (int i = 0; i < 500 && !pieceSeen; ++i)
            std::this_thread::sleep_for(10ms);
        answer(fd, body.substr(piece));
    });
    SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
    std::string got;
    std::vector<char> buffer(wapcore::kTransfer);
    const auto start = std::chrono::steady_clock::now();
    // Starts as "nothing yet" to enter the loop; 0 and -1 are the two ends, and the clock stops it
    // after 20 s.
    s32 n = -2;
    while (n != 0 && n != -1 && std::chrono::steady_clock::now() - start < 20s) {
        n = fnSCStack_Http_ReadRecvContext(ctx, buffer.data(), static_cast<s32>(buffer.size()));
        if (n > 0)
            got.append(buffer.data(), static_cast<size_t>(n));
        if (!pieceSeen && got.size() >= piece) {
            // The 2 s are well below the listener's 5 s wait, so a piece that was held until more
            // data came would be found out here.
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "the piece waited for the rest";
            // Exactly the piece: the listener has not sent more at this point.
            EXPECT_EQ(got.size(), piece);
            pieceSeen = true;
        }
    }
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(got == body) << got.size() << " octets";
    fnSCStack_Http_FreeCtx(ctx);
}

TEST_F(WapEngine, AStalledPeerEndsByTheTimeOut)
{
    // Short, so that a stall ends quickly; TearDown() takes it back.
    wapcore::setIoTimeoutMs(300);
    struct Case {
        const char* what;
        std::string before;
    } cases[] = {{"silent", ""}, {"inside the body", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabcde"}};
    for (const auto& c : cases) {
        std::atomic<bool> done{false};
        // The script keeps the connection open for up to 3 s, or until done is set. If it returned
        // at once, the read could end by the close and not by the time-out.
        waptest::RawServer server([&](int fd, const std::string&, int) {
            answer(fd, c.before);
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(10ms);
        });
        SCStackHttpCtx* ctx = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(server.port()) + "/").c_str());
        auto f = fetch(ctx);
        done = true;
        EXPECT_EQ(f.result, -1) << c.what;
        // A stall ends in the same state as an answer that was cut off.
        EXPECT_EQ(fnSCStack_Http_getState(ctx), SC_HTTP_ERR_RECEIVE) << c.what;
        fnSCStack_Http_FreeCtx(ctx);
    }
}

TEST_F(WapEngine, FailuresEndInTheirStates)
{
    // Nobody listens on the free port, so connecting fails at once.
    SCStackHttpCtx* refused = fnSCStack_Http_Open_Get(("http://127.0.0.1:" + std::to_string(waptest::freePort()) + "/").c_str());
    EXPECT_EQ(fetch(refused).result, -1);
    EXPECT_EQ(fnSCStack_Http_getState(refused), SC_HTTP_ERR_CONNECT);
    fnSCStack_Http_FreeCtx(refused);

    // An empty host is still a proxy, unlike null, and it cannot be resolved.
    fnSCStack_Http_SetProxy("", 8080);
    SCStackHttpCtx* unresolved = fnSCStack_Http_Open_Get("http://mms.example.net/");
    EXPECT_EQ(fnSCStack_Http_Run(unresolved), -1);
    EXPECT_EQ(fnSCStack_Http_getState(unresolved), SC_HTTP_ERR_RESOLVE);
    EXPECT_EQ(fnSCStack_Http_Run(unresolved), 0); // a failed context does nothing more
    fnSCStack_Http_FreeCtx(unresolved);

    SCStackHttpCtx* idle = fnSCStack_Http_NewCtx();
    // Set by hand just above the idle limit, which saves going through thousands of idle runs.
    idle->idleCount = 3001;
    EXPECT_EQ(fnSCStack_Http_Run(idle), -1);
    EXPECT_EQ(fnSCStack_Http_getState(idle), SC_HTTP_ERR_IDLE);
    fnSCStack_Http_FreeCtx(idle);

    SCStackHttpCtx* stopped = fnSCStack_Http_Open_Get("http://mms.example.net/");
    fnSCStack_Http_Stop(stopped);
    EXPECT_EQ(fnSCStack_Http_getState(stopped), SC_HTTP_STOPPED);
    // Stopping also clears the global pointer to the current context, so the context can be freed
    // without leaving a stale pointer there.
    EXPECT_EQ(gCtx, nullptr);
    fnSCStack_Http_FreeCtx(stopped);
    EXPECT_EQ(fnSCStack_Http_getState(nullptr), -1);
    EXPECT_EQ(fnSCStack_Http_ReadRecvContext(nullptr, nullptr, 0), -1);
}

} // namespace

// The second request shows whether the connection was kept: it arrives either on the first
// connection, where onKept counts it, or on a new one.
TEST_F(WapEngine, AConnectionIsKeptForTheNextRequestOnlyWhereBothSidesAllowIt)
{
    // Keeping takes both sides. The request must ask for it, and the answer must allow it:
    // HTTP/1.0 by naming keep-alive, HTTP/1.1 by not naming close. It must also end exactly where
    // its length or chunks say, as the extra bytes in the last row would be read as the start of
    // the next answer.
    const struct {
        const char* answer;
        bool asked;
        bool kept;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nok", true, true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true, true},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n", true, true},
        {"HTTP/1.1 200 OK\r\nConnection: keep-alive, close\r\nContent-Length: 2\r\n\r\nok", true, false},
        {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", true, false},
        {"HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nok", false, false},
        {"HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nokEXTRA", true, false},
    };
    for (const auto& c : cases) {
        std::atomic<int> onKept{0};
        const std::string next = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nnext";
        waptest::RawServer server([&](int fd, const std::string&, int index) {
            // An index above 0 is a second connection, so the first one was not kept.
            if (index > 0)
                return answer(fd, next);
            answer(fd, c.answer);
            // A second request on this connection is answered too.
            pollfd p{fd, POLLIN, 0};
            // Waits long for a request that must come and only briefly for one that must not.
            if (::poll(&p, 1, c.kept ? 5000 : 300) > 0 && !waptest::readRequest(fd).empty()) {
                ++onKept;
                answer(fd, next);
            }
        });
        fnSCStack_Http_Head_Write("Connection", c.asked ? "keep-alive" : "close");
        const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
        SCStackHttpCtx* first = fnSCStack_Http_Open_Get(url.c_str());
        auto f = fetch(first);
        EXPECT_EQ(f.result, 0) << c.answer;
        fnSCStack_Http_FreeCtx(first);
        const std::string ack = "ack";
        SCStackHttpCtx* second = fnSCStack_Http_Open_Post(url.c_str(), ack.data(), 3, "application/octet-stream");
        f = fetch(second);
        EXPECT_EQ(f.result, 0) << c.answer;
        EXPECT_EQ(f.body, "next") << c.answer;
        fnSCStack_Http_FreeCtx(second);
        EXPECT_EQ(onKept.load(), c.kept ? 1 : 0) << c.answer;
        // requests() has the first request of each connection. One that comes over a kept
        // connection is read by the script itself and counted in onKept instead.
        EXPECT_EQ(server.requests().size(), c.kept ? 1u : 2u) << c.answer;
        if (!c.kept)
            EXPECT_NE(server.requests().back().find("POST / HTTP/1.0"), std::string::npos) << c.answer;
    }
}

TEST_F(WapEngine, AKeptConnectionThePeerClosedIsReplacedByANewOne)
{
    // The answer allows keeping, but the script returns at once, so the client holds a connection
    // that the peer has already closed.
    waptest::RawServer server([](int fd, const std::string&, int index) {
        answer(fd, index == 0 ? "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"
                              : "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nnext");
        // then closes the connection the client keeps
    });
    fnSCStack_Http_Head_Write("Connection", "keep-alive");
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    SCStackHttpCtx* first = fnSCStack_Http_Open_Get(url.c_str());
    EXPECT_EQ(fetch(first).result, 0);
    fnSCStack_Http_FreeCtx(first);
    std::this_thread::sleep_for(50ms); // the close has arrived
    // The engine has to notice the close and connect again by itself; the caller sees an ordinary
    // answer.
    SCStackHttpCtx* second = fnSCStack_Http_Open_Get(url.c_str());
    auto f = fetch(second);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.body, "next");
    fnSCStack_Http_FreeCtx(second);
    // Two connections for two requests: the stale one cost the caller nothing, and no request was
    // sent twice.
    EXPECT_EQ(server.requests().size(), 2u);
}
