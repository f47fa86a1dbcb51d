// SCMemBuffer: a growable byte buffer written at its end and read from its
// front. data[length] is always 0, so the unread part reads as a C string.
#include "pem/Wapcore.h"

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
    compact(buffer);
    if (buffer->capacity - buffer->length < n) {
        if (n > INT_MAX - buffer->capacity - kSlack)
            return -1;
        const s32 capacity = buffer->capacity + n;
        auto* data = static_cast<char*>(fnSC_Realloc_Local(buffer->data, static_cast<size_t>(capacity) + kSlack));
        if (!data)
            return -1;
        std::memset(data + buffer->capacity + kSlack, 0, static_cast<size_t>(n));
        buffer->data = data;
        buffer->capacity = capacity;
    }
    if (n)
        std::memcpy(buffer->data + buffer->length, bytes, static_cast<size_t>(n));
    buffer->length += n;
    buffer->data[buffer->length] = 0;
    buffer->total += n;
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
