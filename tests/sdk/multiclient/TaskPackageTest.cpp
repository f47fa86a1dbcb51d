// Task packets, the framing of the stream and the server's sharing rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TaskManagerTools/PacketStream.h"
#include "TaskManagerTools/SharingRules.h"
#include "TaskManagerTools/TaskPackage.h"
#include "pem/PemErrors.h"

namespace {

using namespace pem::mc;
using Packet = std::vector<u8>;

// Builds an empty request. The adders get only a pointer and refuse by kPacketSize, so the buffer
// must have that full size from the start, however little of it is used.
Packet request(u16 id)
{
    Packet p(kPacketSize, 0);
    TaskPack_InitReqTask(p.data(), id);
    return p;
}

// The used length as the head states it; the vector's own size stays kPacketSize.
u16 length(const Packet& p) { return TaskPack_GetTaskHead(p.data()).length; }

TEST(TaskPackage, HeadsAndParametersGrowTheLengthAsWritten)
{
    Packet p = request(0x17);
    TaskHead h = TaskPack_GetTaskHead(p.data());
    EXPECT_EQ(h.length, 20);
    EXPECT_EQ(h.paraCount, 0);
    EXPECT_EQ(h.priority, 1);
    EXPECT_EQ(h.kind, TASK_KIND_REQUEST);

    ASSERT_TRUE(TaskPack_AddDwordPara(p.data(), 0xdeadbeef));
    // The head's 20 bytes plus a parameter of 8: 4 for its own head and 4 for the value.
    EXPECT_EQ(length(p), 28);
    ASSERT_TRUE(TaskPack_AddStringPara(p.data(), "hello", 5));
    // 28 + 4 + 5 = 37: the text is stored without a terminator or padding, and starts at 28 + 4 =
    // 32.
    EXPECT_EQ(length(p), 37);
    EXPECT_EQ(std::memcmp(p.data() + 32, "hello", 5), 0);
    EXPECT_EQ(TaskPack_GetTaskHead(p.data()).paraCount, 2);

    u32 v = 0;
    // Parameter positions count from 1.
    ASSERT_TRUE(TaskPack_GetDwordPara(p.data(), &v, 1));
    EXPECT_EQ(v, 0xdeadbeefu);
    EXPECT_TRUE(TaskPack_CheckPacket(p.data(), length(p)));

    // A new head drops what was added.
    TaskPack_InitReqTask(p.data(), 0x17);
    EXPECT_EQ(length(p), 20);
    EXPECT_FALSE(TaskPack_GetPara(p.data(), 1));
}

TEST(TaskPackage, StringsAreCopiedBoundedAndTerminatedOnlyWhenThereIsRoom)
{
    Packet p = request(1);
    ASSERT_TRUE(TaskPack_AddStringPara(p.data(), "0123456789", 10));
    ASSERT_TRUE(TaskPack_AddStringPara(p.data(), nullptr, 0));
    // The first string takes 4 + 10 bytes; the empty one is still a parameter, made of its 4-byte
    // head alone.
    EXPECT_EQ(length(p), 20 + 14 + 4);

    char small[4] = {'x', 'x', 'x', 'x'};
    // Four characters fill the buffer and leave no room for a terminator, so the check below
    // builds its string with an explicit size.
    ASSERT_EQ(TaskPack_GetStringPara(p.data(), small, sizeof small, 1), small);
    EXPECT_EQ(std::string(small, 4), "0123");
    char big[20] = {};
    ASSERT_NE(TaskPack_GetStringPara(p.data(), big, sizeof big, 1), nullptr);
    EXPECT_STREQ(big, "0123456789");

    char untouched[4] = {'x', 'x', 'x', 0};
    // An empty string gives nullptr, as a missing position does, and the caller's buffer keeps its
    // content.
    EXPECT_EQ(TaskPack_GetStringPara(p.data(), untouched, sizeof untouched, 2), nullptr);
    EXPECT_STREQ(untouched, "xxx");
    // Positions the packet does not have.
    EXPECT_EQ(TaskPack_GetStringPara(p.data(), big, sizeof big, 0), nullptr);
    EXPECT_EQ(TaskPack_GetStringPara(p.data(), big, sizeof big, 3), nullptr);
}

TEST(TaskPackage, AParameterThatWouldPassTheBufferIsRefused)
{
    Packet p = request(1);
    // The largest single parameter: what remains after the packet's head (20) and the parameter's
    // head (4). One byte more must be refused whole, with length and count unchanged.
    const std::string fits(kPacketSize - 20 - 4, 'a');
    const std::string over(fits.size() + 1, 'a');
    EXPECT_FALSE(TaskPack_AddBufferPara(p.data(), over.data(), over.size()));
    EXPECT_EQ(length(p), 20);
    ASSERT_TRUE(TaskPack_AddBufferPara(p.data(), fits.data(), fits.size()));
    EXPECT_EQ(length(p), kPacketSize);
    EXPECT_FALSE(TaskPack_AddDwordPara(p.data(), 1));
    EXPECT_EQ(TaskPack_GetTaskHead(p.data()).paraCount, 1);
}

TEST(TaskPackage, AResponseCarriesTheRequestsSocketIdAndSlot)
{
    Packet req = request(0x1f);
    TaskHead h = TaskPack_GetTaskHead(req.data());
    h.sock = 42;
    h.slot = 7;
    // GetTaskHead returns a copy, so the changed socket and slot count only once they are written
    // back.
    TaskPack_PutTaskHead(req.data(), h);
    // Gives the request a parameter, so that the response's length of 20 shows that parameters are
    // not carried over.
    TaskPack_AddDwordPara(req.data(), 9);
    Packet resp(kPacketSize, 0);
    TaskPack_InitRespTask(req.data(), resp.data(), 814);
    const TaskHead r = TaskPack_GetTaskHead(resp.data());
    EXPECT_EQ(r.sock, 42u);
    EXPECT_EQ(r.id, 0x1f);
    EXPECT_EQ(r.slot, 7);
    EXPECT_EQ(r.kind, TASK_KIND_RESPONSE);
    EXPECT_EQ(r.length, 20);
    EXPECT_EQ(r.result, 814u);
}

// A packet edited after it was built: each case breaks one rule.
struct Broken {
    const char* what;
    std::size_t offset;
    // Written over the packet from offset on; two-byte fields have their low byte first, so {0x01,
    // 0x04} is 1025.
    std::vector<u8> bytes;
    std::size_t received; // 0: the head's length
};

TEST(TaskPackage, ReceivedPacketsWhoseHeadOrParametersDoNotHoldAreRefused)
{
    Packet good = request(0x34);
    TaskPack_AddDwordPara(good.data(), 1);
    TaskPack_AddStringPara(good.data(), "abc", 3);
    ASSERT_TRUE(TaskPack_CheckPacket(good.data(), length(good)));
    // The good packet is 35 bytes: head 0-19, dword parameter 20-27, string parameter 28-34. In
    // the head, the length is at 6, the kind at 8 and the parameter count at 10; a parameter has
    // its length at 0 and its type at 2. A string length of 8 therefore ends at 36, one past the
    // packet.
    const std::vector<Broken> cases = {
        {"kind 0", 8, {0, 0}, 0},
        {"kind 4", 8, {4, 0}, 0},
        {"length below the head", 6, {19, 0}, 19},
        {"length above 1024", 6, {0x01, 0x04}, kPacketSize},
        {"length past what came", 0, {}, 30},
        {"dword of length 9", 20, {9, 0}, 0},
        {"parameter shorter than its head", 28, {3, 0}, 0},
        {"parameter past the length", 28, {8, 0}, 0},
        {"unknown parameter type", 30, {7, 0}, 0},
        {"more parameters than there are", 10, {3}, 0},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that only one rule is broken at a time.
        Packet p = good;
        std::copy(c.bytes.begin(), c.bytes.end(), p.begin() + c.offset);
        // The second argument is the number of bytes received. With 30, the untouched packet fails
        // because its head claims 35.
        EXPECT_FALSE(TaskPack_CheckPacket(p.data(), c.received ? c.received : length(good))) << c.what;
    }
}

TEST(PacketStream, CutsTheStreamByTheHeadsLength)
{
    Packet a = request(1), b = request(2);
    TaskPack_AddStringPara(a.data(), "first", 5);
    TaskPack_AddDwordPara(b.data(), 5);
    std::string wire(reinterpret_cast<char*>(a.data()), length(a));
    wire.append(reinterpret_cast<char*>(b.data()), length(b));

    // The packets are 29 and 28 bytes, 57 together. The chunks cover both in one feed, byte by
    // byte, cuts inside heads and parameters (7), and a cut exactly between the packets (29).
    for (std::size_t chunk : {wire.size(), std::size_t{1}, std::size_t{7}, std::size_t{29}}) {
        PacketStream stream;
        std::vector<u16> ids;
        for (std::size_t at = 0; at < wire.size(); at += chunk) {
            const std::size_t n = std::min(chunk, wire.size() - at);
            ASSERT_TRUE(stream.feed(reinterpret_cast<const u8*>(wire.data() + at), n,
                                    [&](const u8* p, std::size_t) { ids.push_back(TaskPack_GetTaskHead(p).id); }));
        }
        EXPECT_EQ(ids, (std::vector<u16>{1, 2})) << "chunk " << chunk;
        // Nothing may be left over once the last packet has been handed out.
        EXPECT_EQ(stream.pending(), 0u);
    }
}

TEST(PacketStream, ABrokenHeadBreaksTheStreamForGood)
{
    Packet a = request(1);
    Packet bad = request(2);
    // Only the low byte needs changing, as the high byte of 20 is already 0. Ten is less than the
    // head itself, so no packet boundary can be derived from it.
    bad[6] = 10; // length 10
    int seen = 0;
    PacketStream stream;
    const auto sink = [&](const u8*, std::size_t) { ++seen; };
    EXPECT_FALSE(stream.feed(bad.data(), 20, sink));
    // A sound packet is refused too: after a bad length the stream has no known place to start
    // again.
    EXPECT_FALSE(stream.feed(a.data(), 20, sink));
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(stream.broken());
}

TEST(SharingRules, DeviceRequestsNeedOneClientAndVoiceHasOneOwner)
{
    SharingRules rules;
    // Tells handled() whether a socket is still connected when its request has been carried out.
    const auto connected = [](u32) { return true; };
    struct Case {
        u16 id;
        u32 sock;
        std::size_t clients;
        bool refused;
    };
    // Runs before voice has an owner, so 0x4c from socket 2 passes here and is refused further
    // down. 0x03 is refused with two clients and accepted with one, while 0x17 is open to both.
    for (const Case& c : std::vector<Case>{{0x03, 1, 2, true},
                                           {0x01, 1, 2, true},
                                           {0x03, 1, 1, false},
                                           {0x4c, 2, 2, false},
                                           {0x17, 2, 2, false}})
        EXPECT_EQ(rules.refuses(c.id, c.sock, c.clients), c.refused) << c.id;

    // A failed 0x41 gives no ownership; only its success does.
    rules.handled(0x41, 1, PEM_ERROR_FALSE, connected);
    EXPECT_FALSE(rules.voiceOwner());
    rules.handled(0x41, 1, PEM_ERROR_SUCCESS, connected);
    EXPECT_EQ(rules.voiceOwner(), 1u);
    // While socket 1 owns voice, these ids are refused to socket 2 and still open to the owner;
    // 0x50 lies outside the group.
    for (u16 id : {0x41, 0x42, 0x43, 0x4c, 0x4f}) {
        EXPECT_TRUE(rules.refuses(id, 2, 2)) << id;
        EXPECT_FALSE(rules.refuses(id, 1, 2)) << id;
    }
    EXPECT_FALSE(rules.refuses(0x50, 2, 2));
    // A successful 0x42 from the owner gives voice back.
    rules.handled(0x42, 1, PEM_ERROR_SUCCESS, connected);
    EXPECT_FALSE(rules.voiceOwner());

    // Released when the owner leaves; never given to one that already left.
    rules.handled(0x41, 1, PEM_ERROR_SUCCESS, connected);
    rules.clientGone(1);
    EXPECT_FALSE(rules.voiceOwner());
    // Socket 3 succeeded but is gone by the time the result is handled. Owning voice then would
    // block the others, with no later departure to release it.
    rules.handled(0x41, 3, PEM_ERROR_SUCCESS, [](u32) { return false; });
    EXPECT_FALSE(rules.voiceOwner());
}

} // namespace
