// Diag frames: check sequence, stuffing, builders and the parse of replies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "diag/DiagFrame.h"
#include "pem/PemErrors.h"

namespace {

using Bytes = std::vector<u8>;

Bytes frameBytes(const DIAG_FRAME_T& f) { return Bytes(f.bytes, f.bytes + f.length); }

// Encodes a payload on its own (check sequence, stuffing, flag).
Bytes encode(const Bytes& payload)
{
    DIAG_FRAME_T f{};
    std::memcpy(f.bytes, payload.data(), payload.size());
    f.length = static_cast<s32>(payload.size());
    // Works in place: length goes in as the payload size and comes out as the size on the wire.
    // EXPECT is used because an ASSERT can't stand in a function that returns a value.
    EXPECT_EQ(Encode_Special_CHAR(&f), 0);
    return frameBytes(f);
}

std::unique_ptr<AT_RES_T> reply() { return std::make_unique<AT_RES_T>(); }

TEST(DiagFrameTest, CheckSequenceIsX25)
{
    // Nine digits and two spare bytes, into which PacketCRCMake writes the check sequence; it
    // returns the new length, 11.
    u8 text[11] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(PacketCRCMake(text, 9), 11);
    EXPECT_EQ(text[9] | (text[10] << 8), 0x906E); // the standard check value, low byte first
    EXPECT_TRUE(PacketCRCCheck(text, 11));
    // Turns the '4' into a '5'; a single changed bit has to be caught.
    text[3] ^= 1;
    EXPECT_FALSE(PacketCRCCheck(text, 11));
    // The entry for byte 1 pins the table to the bit-reversed form of the polynomial, which X.25
    // uses.
    EXPECT_EQ(crc_table[1], 0x1189);
}

TEST(DiagFrameTest, CloseRequestIsFramedWithItsCheckBytesAndFlag)
{
    AT_CMD_T cmd{};
    cmd.id = DIAG_CMD_CLOSE;
    cmd.size = DIAG_CLOSE_BLOCK_SIZE;
    const s32 fd = 5;
    // The descriptor sits behind four header bytes. Those stay zero here, and the builder fills
    // them in, as the 4B 13 03 00 expected below shows.
    std::memcpy(cmd.parameters + 4, &fd, 4);
    DIAG_FRAME_T f{};
    ASSERT_EQ(Bk_Make_DIAG_Cmd(&f, &cmd), 0);
    const Bytes got = frameBytes(f);
    const Bytes payload = {0x4B, 0x13, 0x03, 0x00, 0x05, 0x00, 0x00, 0x00};
    // Eight payload bytes, two check bytes and the flag make 11. This holds because no byte of
    // this frame needs an escape, which is also why the check can run on the wire bytes directly.
    ASSERT_EQ(got.size(), payload.size() + 3);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), got.begin()));
    EXPECT_TRUE(PacketCRCCheck(got.data(), static_cast<int>(got.size()) - 1));
    EXPECT_EQ(got.back(), 0x7E);
}

// A flag or escape byte goes out as 0x7D followed by the byte with bit 0x20 flipped: 7E becomes 7D
// 5E and 7D becomes 7D 5D. Other bytes pass unchanged, including 0x20 and those above 0x7F.
TEST(DiagFrameTest, StuffingTable)
{
    struct Case {
        Bytes payload;
        Bytes stuffedStart; // what the payload part becomes on the wire
    } cases[] = {
        {{0x7E}, {0x7D, 0x5E}},
        {{0x7D}, {0x7D, 0x5D}},
        {{0x80, 0xFF, 0x20}, {0x80, 0xFF, 0x20}},
        {{0x01, 0x7E, 0x7D, 0x02}, {0x01, 0x7D, 0x5E, 0x7D, 0x5D, 0x02}},
    };
    for (const auto& c : cases) {
        const Bytes wire = encode(c.payload);
        // Only the start is compared, since the check bytes follow the payload and may be stuffed
        // themselves.
        EXPECT_TRUE(std::equal(c.stuffedStart.begin(), c.stuffedStart.end(), wire.begin()));
        EXPECT_EQ(std::count(wire.begin(), wire.end(), 0x7E), 1); // only the closing flag
        // Decoding gives back the payload and its check bytes.
        Bytes copy = wire;
        // Goes in as the wire size and comes back as the decoded size without the flag: for the
        // payload 7E that is 3, one byte and its check sequence.
        int n = static_cast<int>(copy.size());
        ASSERT_EQ(Decode_Special_CHAR(copy.data(), &n), 0);
        ASSERT_EQ(n, static_cast<int>(c.payload.size()) + 2);
        EXPECT_TRUE(std::equal(c.payload.begin(), c.payload.end(), copy.begin()));
        EXPECT_TRUE(PacketCRCCheck(copy.data(), n));
    }
}

TEST(DiagFrameTest, BuildersRefuseBlocksOfAnotherSize)
{
    AT_CMD_T cmd{};
    cmd.id = DIAG_CMD_OPEN;
    // Not the size of an open block. The mismatch shows in the frame and not in the return value,
    // which is still 0: the payload is empty, and the check sequence over no bytes is 0x0000.
    cmd.size = 100;
    DIAG_FRAME_T f{};
    ASSERT_EQ(Bk_Make_DIAG_Cmd(&f, &cmd), 0);
    EXPECT_EQ(frameBytes(f), (Bytes{0x00, 0x00, 0x7E})); // an empty payload's frame

    // An id without a builder is an error, unlike a wrong size.
    cmd.id = 0x1399;
    EXPECT_EQ(Bk_Make_DIAG_Cmd(&f, &cmd), PEM_ERROR_BK_FAIL);
    EXPECT_EQ(Bk_Make_DIAG_Cmd(nullptr, &cmd), PEM_ERROR_INVALID_PARAMETER);
}

TEST(DiagFrameTest, OpenSendsOnlyThePathItNeedsAndWriteOnlyItsData)
{
    AT_CMD_T open{};
    open.id = DIAG_CMD_OPEN;
    open.size = DIAG_OPEN_BLOCK_SIZE;
    std::strcpy(open.parameters + 12, "/a.txt");
    DIAG_FRAME_T f{};
    ASSERT_EQ(Make_DIAG_OPEN_Cmd(&f, &open), 0);
    // Twelve bytes before the path, then six characters and the terminator. The Make functions
    // give the bare payload, so no check bytes or flag are counted yet.
    EXPECT_EQ(f.length, 12 + 7);

    AT_CMD_T write{};
    write.id = DIAG_CMD_WRITE;
    write.size = DIAG_WRITE_BLOCK_SIZE;
    const s32 length = 100;
    // The length field lies behind the full data field, whatever amount of data is used.
    std::memcpy(write.parameters + 4 + 8 + DIAG_WRITE_DATA_SIZE, &length, 4);
    ASSERT_EQ(Make_DIAG_WRITE_Cmd(&f, &write), 0);
    EXPECT_EQ(f.length, 12 + 100);

    // One byte over the limit empties the payload rather than cutting the data to fit.
    const s32 tooLong = DIAG_WRITE_DATA_SIZE + 1; // never more than the data field
    std::memcpy(write.parameters + 4 + 8 + DIAG_WRITE_DATA_SIZE, &tooLong, 4);
    ASSERT_EQ(Make_DIAG_WRITE_Cmd(&f, &write), 0);
    EXPECT_EQ(f.length, 0);
}

TEST(DiagFrameTest, FramesThatStuffPastTheBufferAreRefused)
{
    // The raw payload fits the buffer; it is the doubling by escapes that takes it past the end,
    // so the limit has to be checked while stuffing.
    Bytes payload(600, 0x7E); // 1200 bytes once stuffed
    DIAG_FRAME_T f{};
    std::memcpy(f.bytes, payload.data(), payload.size());
    f.length = 600;
    EXPECT_EQ(Encode_Special_CHAR(&f), PEM_ERROR_BK_FAIL);
}

// The first byte alone doesn't mark an error reply. 0x14 in 19 bytes means bad parameters, but in
// 20 bytes it is an ordinary reply. The last case carries a flag and an escape in its payload, so
// the record must hold the decoded bytes, with the check sequence and flag left out.
TEST(DiagFrameTest, RepliesParseIntoRecordsByKind)
{
    struct Case {
        Bytes payload;
        u8 kind;
    } cases[] = {
        {Bytes(19, 0x00), AT_KIND_OK},
        {[] { Bytes b(19, 0); b[0] = 0x13; return b; }(), DIAG_KIND_BAD_COMMAND},
        {[] { Bytes b(19, 0); b[0] = 0x14; return b; }(), DIAG_KIND_BAD_PARAMETERS},
        {[] { Bytes b(19, 0); b[0] = 0x15; return b; }(), DIAG_KIND_BAD_LENGTH},
        {[] { Bytes b(20, 0); b[0] = 0x14; return b; }(), AT_KIND_OK},
        {{0x4B, 0x13, 0x02, 0x00, 0x7E, 0x7D, 0, 0}, AT_KIND_OK},
    };
    for (const auto& c : cases) {
        const Bytes wire = encode(c.payload);
        auto r = reply();
        ASSERT_EQ(Bk_Parse_DIAG_Rsp(wire.data(), static_cast<int>(wire.size()), r.get()), 0);
        EXPECT_EQ(r->kind, c.kind);
        ASSERT_EQ(r->length, c.payload.size());
        EXPECT_EQ(std::memcmp(r->text, c.payload.data(), c.payload.size()), 0);
    }
}

TEST(DiagFrameTest, DamagedOrShortFramesFailCleanly)
{
    Bytes wire = encode({0x4B, 0x13, 0x03, 0x00, 0, 0, 0, 0});
    auto r = reply();
    Bytes changed = wire;
    // Changes the 0x03 to 0x02 while the check bytes stay as they were.
    changed[2] ^= 0x01;
    EXPECT_EQ(Bk_Parse_DIAG_Rsp(changed.data(), static_cast<int>(changed.size()), r.get()), PEM_ERROR_BK_FAIL);
    // Too short to hold a check sequence. The next frame has an escape with nothing but the flag
    // after it.
    const Bytes flagOnly = {0x7E};
    EXPECT_EQ(Bk_Parse_DIAG_Rsp(flagOnly.data(), 1, r.get()), PEM_ERROR_BK_FAIL);
    const Bytes escapeOnly = {0x7D, 0x7E};
    EXPECT_EQ(Bk_Parse_DIAG_Rsp(escapeOnly.data(), 2, r.get()), PEM_ERROR_BK_FAIL);
    // Three kinds of failure keep their own codes: a missing or empty buffer, one over the receive
    // limit, and a frame whose content is damaged.
    EXPECT_EQ(Bk_Parse_DIAG_Rsp(wire.data(), 0, r.get()), PEM_ERROR_BK_INVALID_ARG);
    EXPECT_EQ(Bk_Parse_DIAG_Rsp(nullptr, 3, r.get()), PEM_ERROR_BK_INVALID_ARG);
    Bytes huge(DIAG_RECEIVE_FRAME_LIMIT + 1, 0x00);
    EXPECT_EQ(Bk_Parse_DIAG_Rsp(huge.data(), static_cast<int>(huge.size()), r.get()), PEM_ERROR_INVALID_PARAMETER);
}

} // namespace
