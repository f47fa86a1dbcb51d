/*
 * Edits a pending modem answer in place in three passes: first it drops one zero byte before a
 * 0x1A, then it looks for signs of UCS-2, then it finds the body's bounds and swaps in UTF-8. The
 * erase comes first because the trailer search needs a bare 0x1A and its zero byte would otherwise
 * count as body. An early return in a later pass leaves that erase in place.
 */
#include "at/AtHcmgrRewrite.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "at/AtText.h"

namespace {

constexpr std::size_t kMaxHeader = 150;
constexpr std::size_t kMaxBody = 150;
constexpr char kCtrlZ = 0x1A;

void eraseByte(AT_RES_BUFFER_T& buffer, std::size_t at)
{
    // Needs at < buffer.length, or the unsigned count wraps.
    std::memmove(buffer.data + at, buffer.data + at + 1, buffer.length - at - 1);
    --buffer.length;
    buffer.data[buffer.length] = 0;
}

} // namespace

void _DisposeSpecialHcmgr(u32 chunkLength, AT_RES_BUFFER_T* buffer)
{
    if (buffer == nullptr) return;
    std::size_t n = std::min<std::size_t>(chunkLength, std::min<u32>(buffer->length, AT_RES_BUFFER_SIZE));
    char* d = buffer->data;

    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (d[i] == 0 && d[i + 1] == kCtrlZ) {
            eraseByte(*buffer, i);
            --n;
            break;
        }
    }

    bool ucs2 = false;
    for (std::size_t i = 0; i + 1 < n && !ucs2; ++i) ucs2 = d[i] == 0 && d[i + 1] != 0;
    if (!ucs2) return;

    // The header ends at the last line end followed by a UCS-2 unit; the
    // trailer starts at the first 0x1A CR LF.
    std::size_t headerEnd = std::string_view::npos;
    std::size_t trailer = std::string_view::npos;
    // Starts at 1 because d[i - 1] is read.
    for (std::size_t i = 1; i < n; ++i) {
        if (d[i] == '\r' && i + 3 < n && d[i + 1] == '\n' && d[i + 3] != 0 && d[i - 1] != kCtrlZ &&
            i + 2 <= kMaxHeader) {
            headerEnd = i + 2;
        }
        if (d[i] == kCtrlZ && i + 2 < n && d[i + 1] == '\r' && d[i + 2] == '\n') {
            trailer = i;
            break;
        }
    }
    if (headerEnd == std::string_view::npos || trailer == std::string_view::npos || headerEnd > trailer) return;

    const std::size_t bodyLength = std::min(trailer - headerEnd, kMaxBody);
    const std::string text = pem::at::ucs2BeToUtf8(std::string_view(d + headerEnd, bodyLength));
    // Counts from the full buffer length, not n, so bytes past the chunk move along too.
    const std::size_t restLength = buffer->length - trailer;
    const std::size_t newLength = headerEnd + text.size() + restLength;
    if (newLength > AT_RES_BUFFER_SIZE) return;

    // Move the tail first: UTF-8 can outgrow the body (4F 60 becomes three bytes) and would
    // overwrite the trailer.
    std::memmove(d + headerEnd + text.size(), d + trailer, restLength);
    std::memcpy(d + headerEnd, text.data(), text.size());
    buffer->length = static_cast<u32>(newLength);
    d[newLength] = 0;
}
