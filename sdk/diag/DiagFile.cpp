// The file commands: one parameter block, one diag transaction, the reply's
// error number checked.
#include "diag/DiagFile.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

#include "diag/DiagEngine.h"
#include "diag/DiagFrame.h"

namespace {

constexpr u32 kOpenTimeout = 2;
constexpr u32 kWriteTimeout = 15;
constexpr u32 kCloseTimeout = 2;
constexpr u32 kRmdirTimeout = 3;

s32 readI32(const AT_RES_T& reply, std::size_t at)
{
    s32 v = 0;
    if (reply.length >= at + sizeof v) std::memcpy(&v, reply.text + at, sizeof v);
    return v;
}

void putI32(char* block, std::size_t at, s32 value) { std::memcpy(block + at, &value, sizeof value); }

// The records of one transaction; the reply record is large, so on the heap.
// Only its head is cleared: a reply is read within its length alone.
struct Exchange {
    AT_CMD_T command{};
    std::unique_ptr<AT_RES_T> reply = std::make_unique_for_overwrite<AT_RES_T>();

    Exchange(u16 id, u16 blockSize)
    {
        pem::at::clearResponseHead(*reply);
        command.id = id;
        command.form = 0;
        command.size = blockSize;
    }
    char* block() { return command.parameters; }

    // True when the reply came, is a normal reply, and its payload holds at
    // least `fields` numbers after the header.
    bool run(u32 timeout, std::size_t fields)
    {
        if (SendDiagCmdToBack(&command, reply.get(), timeout) != 0) return false;
        return reply->kind == AT_KIND_OK && reply->length >= DIAG_HEADER_SIZE + 4 * fields;
    }
    s32 field(std::size_t index) const { return readI32(*reply, DIAG_HEADER_SIZE + 4 * index); }
};

void putPath(char* field, const char* path) { std::snprintf(field, DIAG_PATH_SIZE, "%s", path); }

int writePacket(s32 descriptor, u32 offset, s32 length, const u8* data)
{
    Exchange x(DIAG_CMD_WRITE, DIAG_WRITE_BLOCK_SIZE);
    putI32(x.block(), DIAG_HEADER_SIZE, descriptor);
    std::memcpy(x.block() + DIAG_HEADER_SIZE + 4, &offset, sizeof offset);
    std::memcpy(x.block() + DIAG_HEADER_SIZE + 8, data, static_cast<std::size_t>(length));
    putI32(x.block(), DIAG_HEADER_SIZE + 8 + DIAG_WRITE_DATA_SIZE, length);
    // Reply: descriptor, offset, bytes written, error number.
    if (!x.run(kWriteTimeout, 4)) return 1;
    return x.field(3) == 0 && x.field(2) == length ? 0 : 1;
}

} // namespace

extern "C" {

int File_Open(s32* descriptor, s32 flags, s32 mode, const char* path)
{
    if (descriptor == nullptr || path == nullptr) return 1;
    Exchange x(DIAG_CMD_OPEN, DIAG_OPEN_BLOCK_SIZE);
    putI32(x.block(), DIAG_HEADER_SIZE, flags);
    putI32(x.block(), DIAG_HEADER_SIZE + 4, mode);
    putPath(x.block() + DIAG_HEADER_SIZE + 8, path);
    // Reply: descriptor, error number.
    if (!x.run(kOpenTimeout, 2) || x.field(1) != 0) return 1;
    *descriptor = x.field(0);
    return 0;
}

int File_Write(s32 descriptor, u32* offset, s32 length, const u8* data)
{
    if (offset == nullptr || length < 0 || (data == nullptr && length > 0)) return 1;
    u32 at = *offset;
    s32 done = 0;
    do {
        const s32 chunk = length - done < DIAG_WRITE_DATA_SIZE ? length - done : DIAG_WRITE_DATA_SIZE;
        if (writePacket(descriptor, at, chunk, data + done) != 0) return 1;
        at += static_cast<u32>(chunk);
        done += chunk;
    } while (done < length);
    *offset = at;
    return 0;
}

int File_Close(s32 descriptor)
{
    Exchange x(DIAG_CMD_CLOSE, DIAG_CLOSE_BLOCK_SIZE);
    putI32(x.block(), DIAG_HEADER_SIZE, descriptor);
    return x.run(kCloseTimeout, 1) && x.field(0) == 0 ? 0 : 1;
}

int Delete_Directory(const char* path)
{
    if (path == nullptr) return 1;
    Exchange x(DIAG_CMD_RMDIR, DIAG_RMDIR_BLOCK_SIZE);
    putPath(x.block() + DIAG_HEADER_SIZE, path);
    return x.run(kRmdirTimeout, 1) && x.field(0) == 0 ? 0 : 1;
}

} // extern "C"
