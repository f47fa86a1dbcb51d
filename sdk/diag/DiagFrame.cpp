// Diag frames: request payloads, frame check sequence, stuffing and parsing.
// Every read stays inside the given length; every write inside the fixed
// frame and record sizes.
#include "diag/DiagFrame.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "Public/PemVariant.h"
#include "pem/PemErrors.h"

namespace {

constexpr u8 kFlag = 0x7E;
constexpr u8 kEscape = 0x7D;
constexpr u8 kEscapeXor = 0x20;
constexpr u16 kFcsInit = 0xFFFF;
constexpr u16 kFcsGood = 0xF0B8;
// Stuffed bytes may fill 1151 of the 1152 places, so Encode_Special_CHAR can store the closing
// flag at index n without another check.
constexpr int kStuffedLimit = DIAG_FRAME_SIZE - 1; // leaves room for the flag

// The reflected CRC-16 table of polynomial 0x1021 (0x8408 reflected).
constexpr std::array<u16, 256> makeCrcTable()
{
    // Each entry is its index shifted right eight times, with 0x8408 folded in whenever a 1 drops
    // out. Index 1 goes 0x8408, 0x4204, 0x2102, 0x1081, 0x8C48, 0x4624, 0x2312 and ends at 0x1189,
    // the value asserted below.
    std::array<u16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned reg = i;
        for (int bit = 0; bit < 8; ++bit) reg = (reg & 1u) ? (reg >> 1) ^ 0x8408u : reg >> 1;
        table[i] = static_cast<u16>(reg);
    }
    return table;
}
constexpr std::array<u16, 256> kCrcTable = makeCrcTable();
static_assert(kCrcTable[1] == 0x1189);

// Returns the raw register. PacketCRCMake complements it before sending, while PacketCRCCheck
// compares it as it is with the residue, so a complement added here would break both.
u16 fcsOver(const u8* bytes, int length)
{
    u16 reg = kFcsInit;
    for (int i = 0; i < length; ++i) reg = static_cast<u16>((reg >> 8) ^ kCrcTable[(reg ^ bytes[i]) & 0xFF]);
    return reg;
}

u16 getLe16(const u8* at) { return static_cast<u16>(at[0] | (at[1] << 8)); }

u32 getLe32(const u8* at)
{
    // Each byte is widened to u32 before its shift; a promoted int shifted by 24 could run into
    // the sign bit.
    return static_cast<u32>(at[0]) | (static_cast<u32>(at[1]) << 8) | (static_cast<u32>(at[2]) << 16) |
           (static_cast<u32>(at[3]) << 24);
}

// The general request 0x0E00: its length is a fixed part plus the 16-bit
// and the 32-bit value at these packet offsets.
constexpr u16 kEfsListRequest = 0x0E00;
// The fixed part is 64 bits wide so that the whole sum is. Two large length fields would wrap a
// 32-bit sum to a small number, which would then pass the limit check in General_Make_DIAG_CMD.
constexpr std::uint64_t kEfsListFixed = 39;
constexpr std::size_t kEfsListFirst = 23;
constexpr std::size_t kEfsListSecond = 25;

void putLe16(u8* at, u16 value)
{
    at[0] = static_cast<u8>(value & 0xFF);
    at[1] = static_cast<u8>(value >> 8);
}

// The request header every file-system request starts with.
void writeHeader(AT_CMD_T* command)
{
    // Overwrites the first four bytes of the caller's parameter block. For id 0x1302 they become
    // 4B 13 02 00: just the low byte of the id is sent, as a 16-bit little-endian command code.
    auto* block = reinterpret_cast<u8*>(command->parameters);
    block[0] = 0x4B; // subsystem dispatch
    block[1] = 0x13; // file system
    putLe16(block + 2, command->id & 0xFF);
}

// Does not check for room. The builders bound `count` before calling, and the length must have
// been reset to 0 for this request first.
void append(DIAG_FRAME_T* frame, const void* bytes, std::size_t count)
{
    std::memcpy(frame->bytes + frame->length, bytes, count);
    frame->length += static_cast<s32>(count);
}

// Common start of every builder: empty payload; false when the block size
// does not match (the payload then stays empty).
bool startPayload(DIAG_FRAME_T* frame, AT_CMD_T* command, u16 blockSize)
{
    frame->length = 0;
    if (command->size != blockSize) return false;
    writeHeader(command);
    return true;
}

} // namespace

extern "C" {

// A copy of the same table for C callers. The extern declaration in the header gives this const
// array external linkage; in C++ it would otherwise be local to the file.
const u16 crc_table[256] = {
#define PEM_ROW(i) kCrcTable[i], kCrcTable[i + 1], kCrcTable[i + 2], kCrcTable[i + 3]
#define PEM_ROW16(i) PEM_ROW(i), PEM_ROW(i + 4), PEM_ROW(i + 8), PEM_ROW(i + 12)
    PEM_ROW16(0),   PEM_ROW16(16),  PEM_ROW16(32),  PEM_ROW16(48),  PEM_ROW16(64),  PEM_ROW16(80),
    PEM_ROW16(96),  PEM_ROW16(112), PEM_ROW16(128), PEM_ROW16(144), PEM_ROW16(160), PEM_ROW16(176),
    PEM_ROW16(192), PEM_ROW16(208), PEM_ROW16(224), PEM_ROW16(240),
#undef PEM_ROW16
#undef PEM_ROW
};

// A new command needs a row here, and the count 6 raised in the header, in this definition and in
// the loop of Find_Diag_Cmd_By_ID.
const DIAG_CMD_ROW_T DiagCmdTableBase[6] = {
    {DIAG_CMD_GENERAL, General_Make_DIAG_CMD}, {DIAG_CMD_OPEN, Make_DIAG_OPEN_Cmd},
    {DIAG_CMD_CLOSE, Make_DIAG_CLOSE_Cmd},     {DIAG_CMD_READ, Make_DIAG_READ_Cmd},
    {DIAG_CMD_WRITE, Make_DIAG_WRITE_Cmd},     {DIAG_CMD_RMDIR, Make_DIAG_RMDIR_Cmd},
};

int Find_Diag_Cmd_By_ID(int* rowIndex, u16 id)
{
    if (rowIndex == nullptr) return 0;
    for (int i = 0; i < 6; ++i) {
        if (DiagCmdTableBase[i].id == id) {
            *rowIndex = i;
            return 1;
        }
    }
    return 0;
}

int General_Make_DIAG_CMD(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    if constexpr (!pem::variant::kMms) return 0; // the full build sends no general requests
    if (frame == nullptr || command == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    frame->length = 0;
    const u8 subsystem = static_cast<u8>(command->id >> 8);
    if (!pem::variant::diagGeneralSubsystem(subsystem)) return 0;
    auto* packet = reinterpret_cast<u8*>(command->parameters);
    std::uint64_t length = command->size;
    // With 10 in the 16-bit field and 20 in the 32-bit field the length is 39 + 10 + 20 = 69, and
    // the frame's prefix becomes 45 00 00 00. The size given in the request is not used for this
    // id.
    if (command->id == kEfsListRequest) {
        // The listing request carries two lengths of its own after a fixed part.
        length = kEfsListFixed + getLe16(packet + kEfsListFirst) + getLe32(packet + kEfsListSecond);
    }
    // The length never reaches past the request's packet or the frame.
    if (length > sizeof command->parameters || length + 4 > DIAG_FRAME_SIZE) return PEM_ERROR_BK_FAIL;
    // The header goes in after the limit check, so a request refused for its length keeps its
    // parameter block unchanged.
    packet[0] = 0x4B; // subsystem dispatch
    packet[1] = subsystem;
    packet[2] = static_cast<u8>(command->id & 0xFF);
    packet[3] = 0x00;
    const u32 n = static_cast<u32>(length);
    const u8 prefix[4] = {static_cast<u8>(n), static_cast<u8>(n >> 8), static_cast<u8>(n >> 16),
                          static_cast<u8>(n >> 24)};
    append(frame, prefix, sizeof prefix);
    append(frame, packet, n);
    return 0;
}

// The path is the one part sent at its real length: "/a" gives 12 bytes of header, flags and mode
// plus 3 for the path with its 0, 15 in all, out of a 268-byte block.
int Make_DIAG_OPEN_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    if (!startPayload(frame, command, DIAG_OPEN_BLOCK_SIZE)) return 0;
    const auto* block = reinterpret_cast<const u8*>(command->parameters);
    append(frame, block, DIAG_HEADER_SIZE + 8); // header, flags, mode
    const char* path = command->parameters + DIAG_HEADER_SIZE + 8;
    // At most 255 characters are counted and one more byte is taken for the terminator, so the
    // copy stays inside the 256-byte field even when that holds no 0.
    append(frame, path, strnlen(path, DIAG_PATH_SIZE - 1) + 1);
    frame->bytes[frame->length - 1] = 0; // the terminator, even for a full field
    return 0;
}

int Make_DIAG_CLOSE_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    if (startPayload(frame, command, DIAG_CLOSE_BLOCK_SIZE)) append(frame, command->parameters, DIAG_CLOSE_BLOCK_SIZE);
    return 0;
}

int Make_DIAG_READ_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    if (startPayload(frame, command, DIAG_READ_BLOCK_SIZE)) append(frame, command->parameters, DIAG_READ_BLOCK_SIZE);
    return 0;
}

int Make_DIAG_WRITE_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    // Header, descriptor and offset, then as many data bytes as the length
    // field says: never more than the data field holds.
    frame->length = 0;
    writeHeader(command);
    const auto* block = reinterpret_cast<const u8*>(command->parameters);
    s32 dataLength = 0;
    // The data field has a fixed 512 bytes, so the length sits behind it at offset 524 whatever
    // its value. It steers the copy and is not sent itself: a length of 100 gives a payload of 112
    // bytes.
    std::memcpy(&dataLength, block + DIAG_HEADER_SIZE + 8 + DIAG_WRITE_DATA_SIZE, sizeof dataLength);
    // The sign is tested before the cast to size_t below, where a negative length would turn into
    // a huge count. A refused length leaves the payload empty.
    if (dataLength < 0 || dataLength > DIAG_WRITE_DATA_SIZE) return 0;
    append(frame, block, DIAG_HEADER_SIZE + 8 + static_cast<std::size_t>(dataLength));
    return 0;
}

// Unlike the open request, this sends the whole 260-byte block, including the part of the path
// field behind the terminator.
int Make_DIAG_RMDIR_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    if (startPayload(frame, command, DIAG_RMDIR_BLOCK_SIZE)) append(frame, command->parameters, DIAG_RMDIR_BLOCK_SIZE);
    return 0;
}

int PacketCRCMake(u8* bytes, int length)
{
    // The complement is stored low byte first; the check relies on both. For an empty payload the
    // register is still 0xFFFF, so 00 00 is stored, and running over those two bytes gives 0x0F87
    // and then 0xF0B8.
    putLe16(bytes + length, static_cast<u16>(~fcsOver(bytes, length)));
    return length + 2;
}

int PacketCRCCheck(const u8* bytes, int length)
{
    return length >= 2 && fcsOver(bytes, length) == kFcsGood;
}

int Encode_Special_CHAR(DIAG_FRAME_T* frame)
{
    // The limit of 1150 keeps two bytes free for the sequence that PacketCRCMake writes behind the
    // payload.
    if (frame == nullptr || frame->length < 0 || frame->length > DIAG_FRAME_SIZE - 2) return PEM_ERROR_BK_FAIL;
    const int withFcs = PacketCRCMake(frame->bytes, frame->length);
    // Stuffing can double a byte, so working in place would overwrite input not yet read. The
    // sequence is stuffed along with the payload, since its bytes may equal the flag or the escape
    // too: 7E becomes 7D 5E and 7D becomes 7D 5D.
    u8 stuffed[DIAG_FRAME_SIZE];
    int n = 0;
    for (int i = 0; i < withFcs; ++i) {
        const u8 b = frame->bytes[i];
        const bool special = b == kFlag || b == kEscape;
        if (n + (special ? 2 : 1) > kStuffedLimit) return PEM_ERROR_BK_FAIL;
        if (special) {
            stuffed[n++] = kEscape;
            stuffed[n++] = static_cast<u8>(b ^ kEscapeXor);
        } else {
            stuffed[n++] = b;
        }
    }
    std::memcpy(frame->bytes, stuffed, static_cast<std::size_t>(n));
    frame->bytes[n] = kFlag;
    frame->length = n + 1;
    return 0;
}

int Decode_Special_CHAR(u8* bytes, int* length)
{
    if (bytes == nullptr || length == nullptr || *length < 0) return PEM_ERROR_INVALID_PARAMETER;
    if (*length > DIAG_RECEIVE_FRAME_LIMIT) return PEM_ERROR_INVALID_PARAMETER;
    int out = 0;
    const int end = *length > 0 ? *length - 1 : 0; // the last byte is the flag
    for (int i = 0; i < end; ++i) {
        // Working in place is possible because `out` does not overtake `i`. The bytes 01 7D 5E 7E
        // become 01 7E with length 2. An escape with nothing after it but the flag is dropped.
        if (bytes[i] == kEscape && i + 1 < end) {
            bytes[out++] = static_cast<u8>(bytes[++i] ^ kEscapeXor);
        } else if (bytes[i] != kEscape) {
            bytes[out++] = bytes[i];
        }
    }
    *length = out;
    return 0;
}

int Bk_Make_DIAG_Cmd(DIAG_FRAME_T* frame, AT_CMD_T* command)
{
    if (frame == nullptr || command == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    int row = 0;
    // The id must be in the table even for a general request. The chosen builder leaves a plain
    // payload in the frame, and the encoder then turns it into the bytes for the port.
    if (!Find_Diag_Cmd_By_ID(&row, command->id) || DiagCmdTableBase[row].builder == nullptr) return PEM_ERROR_BK_FAIL;
    DiagCmdTableBase[row].builder(frame, command);
    return Encode_Special_CHAR(frame);
}

int Bk_Parse_DIAG_Rsp(const u8* bytes, int length, AT_RES_T* response)
{
    if (bytes == nullptr || response == nullptr || length <= 0) return PEM_ERROR_BK_INVALID_ARG;
    if (length > DIAG_RECEIVE_FRAME_LIMIT) return PEM_ERROR_INVALID_PARAMETER;
    // Unstuffing rewrites its buffer, so it runs on a copy and the caller's bytes stay as
    // received. The length check above must come first, as it bounds this copy.
    u8 frame[DIAG_RECEIVE_FRAME_LIMIT];
    std::memcpy(frame, bytes, static_cast<std::size_t>(length));
    int n = length;
    Decode_Special_CHAR(frame, &n);
    // The response is first written after this check, so a damaged frame leaves the record as it
    // was. Passing it also means n is at least 2, which keeps the payload length below from going
    // negative.
    if (!PacketCRCCheck(frame, n)) return PEM_ERROR_BK_FAIL;
    const int payload = n - 2;
    std::memcpy(response->text, frame, static_cast<std::size_t>(payload));
    response->length = static_cast<u16>(payload);
    response->kind = AT_KIND_OK;
    // The first byte marks an error reply just when the payload is exactly 19 bytes long. Other
    // lengths keep AT_KIND_OK even if they start with 0x13, 0x14 or 0x15.
    if (payload == 19) {
        switch (frame[0]) {
        case 0x13: response->kind = DIAG_KIND_BAD_COMMAND; break;
        case 0x14: response->kind = DIAG_KIND_BAD_PARAMETERS; break;
        case 0x15: response->kind = DIAG_KIND_BAD_LENGTH; break;
        default: break;
        }
    }
    return 0;
}

} // extern "C"
