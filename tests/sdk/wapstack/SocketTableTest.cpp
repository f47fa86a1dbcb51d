// The socket table: handles 1 to 19, reuse of freed entries, and what a
// failed or finished connection answers.
#include "pem/Wapcore.h"

#include "WapPeers.h"

#include <gtest/gtest.h>

namespace {

TEST(WapSocketTable, NineteenHandlesThenFull)
{
    std::vector<s32> handles;
    for (int i = 0; i < 19; ++i)
        handles.push_back(fnSC_Stack_CreateSocket());
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 19);
    // 0 is not a handle, so it can mean that the table is full.
    EXPECT_EQ(fnSC_Stack_CreateSocket(), 0);
    fnSC_Stack_CloseSocket(3);
    EXPECT_EQ(socket_list[3].ISocket, 0);
    // The freed entry is handed out again under the same number, so the handles collected above
    // still name every open entry for the closing loop.
    EXPECT_EQ(fnSC_Stack_CreateSocket(), 3);
    fnSC_Stack_CloseSocket(0); // outside the table: nothing
    fnSC_Stack_CloseSocket(20);
    for (s32 h : handles)
        fnSC_Stack_CloseSocket(h);
    // With all entries freed the search starts again at 1; the tests after this one rely on
    // finding the table empty.
    EXPECT_EQ(fnSC_Stack_CreateSocket(), 1);
    fnSC_Stack_CloseSocket(1);
}

TEST(WapSocketTable, ResolvesIntoTheEntry)
{
    const s32 h = fnSC_Stack_CreateSocket();
    EXPECT_EQ(fnSC_Stack_GetHostByName(h, "127.0.0.1", 8080), 1);
    // Address and port are kept in network byte order, ready for a sockaddr_in.
    EXPECT_EQ(socket_list[h].nAddr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(socket_list[h].nPort, htons(8080));
    EXPECT_EQ(fnSC_Stack_GetHostByName(h, "localhost", 80), 1);
    EXPECT_EQ(fnSC_Stack_GetHostByName(h, "", 80), -1);
    EXPECT_EQ(fnSC_Stack_GetHostByName(h, nullptr, 80), -1);
    EXPECT_EQ(fnSC_Stack_GetHostByName(20, "127.0.0.1", 80), -1);
    fnSC_Stack_CloseSocket(h);
}

TEST(WapSocketTable, ConnectedAndFailedEntries)
{
    int listener = waptest::listenLoopback();
    const s32 h = fnSC_Stack_CreateSocket();
    fnSC_Stack_GetHostByName(h, "127.0.0.1", waptest::portOf(listener));
    // Nobody accepts on the listener: the kernel completes the handshake from its backlog and
    // takes the four bytes sent.
    EXPECT_EQ(fnSC_Stack_Connect(h), 1);
    EXPECT_EQ(fnSC_Stack_Connect(h), 1); // already connected: no second attempt
    EXPECT_EQ(fnSC_Stack_SendData(h, "ping", 4), 4);
    EXPECT_EQ(fnSC_Stack_SendData(h, nullptr, 4), -3);
    fnSC_Stack_CloseSocket(h);
    ::close(listener);

    const s32 refused = fnSC_Stack_CreateSocket();
    // freePort has closed its own listener again, so the connection is refused.
    fnSC_Stack_GetHostByName(refused, "127.0.0.1", waptest::freePort());
    EXPECT_EQ(fnSC_Stack_Connect(refused), -1);
    EXPECT_EQ(socket_list[refused].state, -1);
    // The first failure answers -1 and stays in the entry's state; a further call answers 0
    // without success.
    EXPECT_EQ(fnSC_Stack_Connect(refused), 0);
    char buf[8];
    EXPECT_EQ(fnSC_Stack_RecvData(refused, buf, sizeof buf), -1);
    EXPECT_EQ(fnSC_Stack_RecvData(refused, nullptr, 8), -3);
    EXPECT_EQ(fnSC_Stack_RecvData(0, buf, 8), -1);
    EXPECT_EQ(fnSC_Stack_Connect(25), 0);
    fnSC_Stack_CloseSocket(refused);
}

} // namespace
