// SCMemBuffer: a growable byte buffer written at its end and read from its
// front. data[length] is always 0, so the unread part reads as a C string.
// It grows geometrically, and reading only advances the read position.
#include "sc_stack_internal.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

constexpr s32 kSlack = 10;
constexpr size_t kPrintfArea = 2048;

// Moves the unread bytes to the front so the write end has room.
void compact(SCMemBuffer* b)
{
    if (b->readPos <= 0)
        return;
    const s32 unread = b->length - b->readPos;
    std::memmove(b->data, b->data + b->readPos, static_cast<size_t>(unread));
    b->length = unread;
    b->readPos = 0;
    b->data[b->length] = 0;
}

} // namespace

namespace wapcore {

// Room for n more bytes at the write end. The unread bytes move to the front
// only when what was read before them is at least as long as they are, so
// each byte is moved at most once for every byte read; otherwise the buffer
// at least doubles. Reading consumes by moving the read position alone.
char* bufferTail(SCMemBuffer* b, s32 n)
{
    if (!b || n < 0)
        return nullptr;
    if (b->capacity - b->length >= n)
        return b->data + b->length;
    const s32 unread = b->length - b->readPos;
    if (b->readPos > 0 && b->readPos >= unread) {
        compact(b);
        if (b->capacity - b->length >= n)
            return b->data + b->length;
    }
    if (n > INT_MAX - b->length - kSlack)
        return nullptr;
    const s32 needed = b->length + n;
    const s32 doubled = b->capacity > (INT_MAX - kSlack) / 2 ? INT_MAX - kSlack : 2 * b->capacity;
    const s32 capacity = needed > doubled ? needed : doubled;
    auto* data = static_cast<char*>(fnSC_Realloc_Local(b->data, static_cast<size_t>(capacity) + kSlack));
    if (!data)
        return nullptr;
    b->data = data;
    b->capacity = capacity;
    return b->data + b->length;
}

void bufferCommit(SCMemBuffer* b, s32 n)
{
    b->length += n;
    b->data[b->length] = 0;
    b->total += n;
}

} // namespace

extern "C" {

SCMemBuffer* fnSC_MemBuffer_New(s32 capacity)
{
    if (capacity < 0)
        return nullptr;
    auto* b = static_cast<SCMemBuffer*>(fnSC_Malloc_Local(sizeof(SCMemBuffer)));
    if (!b)
        return nullptr;
    b->data = static_cast<char*>(fnSC_Malloc_Local(static_cast<size_t>(capacity) + kSlack));
    if (!b->data) {
        std::free(b);
        return nullptr;
    }
    b->capacity = capacity;
    return b;
}

void fnSC_MemBuffer_Free(SCMemBuffer* buffer)
{
    if (!buffer)
        return;
    std::free(buffer->data);
    std::free(buffer);
}

void fnSC_MemBufer_ClearContent(SCMemBuffer* buffer)
{
    if (!buffer)
        return;
    buffer->length = buffer->readPos = buffer->total = 0;
    std::memset(buffer->data, 0, static_cast<size_t>(buffer->capacity));
}

s32 fnSC_MemBuffer_Write(SCMemBuffer* buffer, const void* bytes, s32 n)
{
    if (!buffer || n < 0 || (n > 0 && !bytes))
        return -1;
    char* tail = wapcore::bufferTail(buffer, n);
    if (!tail)
        return -1;
    if (n)
        std::memcpy(tail, bytes, static_cast<size_t>(n));
    wapcore::bufferCommit(buffer, n);
    return n;
}

void fnSC_MemBuffer_WriteItem(SCMemBuffer* buffer, const char* name, const char* value)
{
    if (!buffer || !name || !value)
        return;
    fnSC_MemBuffer_Write(buffer, name, static_cast<s32>(std::strlen(name)));
    fnSC_MemBuffer_Write(buffer, value, static_cast<s32>(std::strlen(value)));
    fnSC_MemBuffer_Write(buffer, "\r\n", 2);
}

s32 fnSC_MemBuffer_Printf(SCMemBuffer* buffer, const char* format, ...)
{
    auto* area = static_cast<char*>(fnSC_Malloc_Local(kPrintfArea));
    if (!area)
        return -1;
    va_list arguments;
    va_start(arguments, format);
    const s32 count = fnSCRTL_vsnprintf(area, kPrintfArea, format, arguments);
    va_end(arguments);
    fnSC_MemBuffer_Write(buffer, area, static_cast<s32>(std::strlen(area)));
    std::free(area);
    return count;
}

s32 fnSC_MemBuffer_Read(SCMemBuffer* buffer, void* out, s32 n)
{
    if (!buffer || n < 0)
        return -1;
    const s32 unread = buffer->length - buffer->readPos;
    const s32 k = n < unread ? n : unread;
    if (k > 0) {
        if (!out)
            return -1;
        std::memcpy(out, buffer->data + buffer->readPos, static_cast<size_t>(k));
    }
    buffer->readPos += k;
    return k;
}

void fnSC_MemBuffer_unRead(SCMemBuffer* buffer, s32 n)
{
    if (buffer && n >= 0 && n <= buffer->readPos)
        buffer->readPos -= n;
}

char* fnSC_MemBuffer_ReadBySubstr(SCMemBuffer* buffer, const char* separator)
{
    if (!buffer || !separator || !*separator)
        return nullptr;
    const char* start = buffer->data + buffer->readPos;
    const size_t unread = static_cast<size_t>(buffer->length - buffer->readPos);
    const char* at = fnSC_MEMSTR(start, separator, unread);
    if (!at)
        return nullptr;
    const size_t d = static_cast<size_t>(at - start);
    auto* line = static_cast<char*>(fnSC_Malloc_Local(d + 1));
    if (!line)
        return nullptr;
    std::memcpy(line, start, d);
    buffer->readPos += static_cast<s32>(d + std::strlen(separator));
    return line;
}

} // extern "C"
