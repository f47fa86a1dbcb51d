// Building and reading task packets. All access to a packet goes through the
// bounded helpers at the top, which never touch a byte at or past 1024.
#include "TaskManagerTools/TaskPackage.h"

#include <algorithm>
#include <cstring>

namespace pem::mc {
namespace {

// Offsets of the head's fields on the wire.
constexpr std::size_t kOffId = 4, kOffLength = 6, kOffKind = 8, kOffCount = 10, kOffPriority = 11, kOffResult = 12,
                      kOffSlot = 16, kOffReserved = 18;
// A dword parameter is 8 bytes on the wire: the 4-byte parameter head, then the 4-byte value. walk
// refuses a dword of any other length.
constexpr std::size_t kDwordParaLength = kParaHeadSize + 4;

// Reads and writes of a range that must end at or before byte 1024.
bool inPacket(std::size_t offset, std::size_t size) { return offset <= kPacketSize && size <= kPacketSize - offset; }

// Copies with memcpy because a string of odd length can leave the parameters after it at unaligned
// offsets. A range that leaves the packet yields zero rather than an error, so callers that must
// tell the two apart check bounds first.
template <class T>
T get(const u8* packet, std::size_t offset)
{
    T value{};
    if (inPacket(offset, sizeof(T))) std::memcpy(&value, packet + offset, sizeof(T));
    return value;
}

// Drops a write that would leave the packet without telling the caller, which is why append tests
// the whole parameter before its first put.
template <class T>
void put(u8* packet, std::size_t offset, T value)
{
    if (inPacket(offset, sizeof(T))) std::memcpy(packet + offset, &value, sizeof(T));
}

// Walks the parameters inside `limit` bytes (the head's length, or less).
// Empty when a parameter is malformed or leaves the limit.
std::vector<TaskPara> walk(const u8* packet, std::size_t limit)
{
    std::vector<TaskPara> paras;
    const std::size_t count = get<u8>(packet, kOffCount);
    // Parameters lie back to back from byte 20. With one dword and a limit of 28, at starts at 20,
    // the length 8 equals the 8 bytes left, and at ends at 28.
    std::size_t at = kHeadSize;
    for (std::size_t i = 0; i < count; ++i) {
        // Must come before the length test below: once at + 4 fits, limit - at cannot wrap around
        // as an unsigned value.
        if (at + kParaHeadSize > limit) return {};
        TaskPara p;
        p.length = get<u16>(packet, at);
        p.type = get<u16>(packet, at + 2);
        // A length under 4 would make payloadSize wrap, and a length of 0 would keep at from
        // moving forward.
        if (p.length < kParaHeadSize || p.length > limit - at) return {};
        if (p.type == TASK_PARA_DWORD) {
            if (p.length != kDwordParaLength) return {};
            p.value = get<u32>(packet, at + kParaHeadSize);
        } else if (p.type == TASK_PARA_STRING || p.type == TASK_PARA_BUFFER) {
            // Points into the packet, so the result is usable only while the packet's buffer lives
            // and stays unchanged.
            p.data = packet + at + kParaHeadSize;
        } else {
            return {};
        }
        paras.push_back(p);
        at += p.length;
    }
    return paras;
}

std::size_t headLength(const u8* packet)
{
    // Clamped to 20..1024 so that walk can take any stored length as its limit. A stored 0 becomes
    // 20, which leaves no room for a parameter, and a count above 0 then gives an empty result.
    const std::size_t length = get<u16>(packet, kOffLength);
    return std::clamp<std::size_t>(length, kHeadSize, kPacketSize);
}

bool append(u8* packet, const TaskPara& para)
{
    // Takes the stored length as it is, not through headLength: a value under 20 means no head was
    // written, and clamping it would hide that.
    const std::size_t at = get<u16>(packet, kOffLength);
    const u8 count = get<u8>(packet, kOffCount);
    // A count of 255 is the most the one-byte field holds; one more would wrap to 0 and hide every
    // parameter. All refusals happen here, before any byte is written.
    if (count == 255 || at < kHeadSize || !inPacket(at, para.length)) return false;
    put<u16>(packet, at, para.length);
    put<u16>(packet, at + 2, para.type);
    if (para.type == TASK_PARA_DWORD) {
        put<u32>(packet, at + kParaHeadSize, para.value);
    } else if (para.payloadSize() > 0) {
        std::memcpy(packet + at + kParaHeadSize, para.data, para.payloadSize());
    }
    // The head is updated after the parameter's bytes. The new length is also the offset at which
    // the next parameter goes: 20 becomes 28 after a dword.
    put<u16>(packet, kOffLength, static_cast<u16>(at + para.length));
    put<u8>(packet, kOffCount, static_cast<u8>(count + 1));
    return true;
}

TaskPara bytesPara(u16 type, const void* bytes, std::size_t size)
{
    TaskPara p;
    p.type = type;
    // No bytes gives a parameter of the right type with length 4, which append writes as a bare
    // parameter head.
    if (bytes == nullptr || size == 0) return p;
    // Longer than any packet can hold: refused when appended.
    p.length = static_cast<u16>(std::min(size + kParaHeadSize, kPacketSize + 1));
    p.data = static_cast<const u8*>(bytes);
    return p;
}

} // namespace

TaskHead TaskPack_InitReqHead(u16 id)
{
    // The defaults of TaskHead supply the rest: length 20, no parameters, priority 1.
    TaskHead h;
    h.id = id;
    h.kind = TASK_KIND_REQUEST;
    return h;
}

TaskHead TaskPack_InitRespHead(const u8* request, u32 result)
{
    TaskHead h;
    // The default head has kind 0, which TaskPack_CheckPacket refuses.
    if (request == nullptr) return h;
    // sock, id and slot are echoed from the request, so the response carries the same identifying
    // fields. The priority is not copied and stays at 1.
    h.sock = get<u32>(request, 0);
    h.id = get<u16>(request, kOffId);
    h.slot = get<u16>(request, kOffSlot);
    h.kind = TASK_KIND_RESPONSE;
    h.result = result;
    return h;
}

TaskHead TaskPack_InitIndicationHead(u16 id)
{
    TaskHead h;
    h.id = id;
    h.kind = TASK_KIND_INDICATION;
    return h;
}

void TaskPack_PutTaskHead(u8* packet, const TaskHead& head)
{
    // Fields are written one by one at their wire offsets. The head's own length and count go in
    // as given, which lets TaskPack_AddTaskPara use this call to undo appended parameters.
    if (packet == nullptr) return;
    put<u32>(packet, 0, head.sock);
    put<u16>(packet, kOffId, head.id);
    put<u16>(packet, kOffLength, head.length);
    put<u16>(packet, kOffKind, head.kind);
    put<u8>(packet, kOffCount, head.paraCount);
    put<u8>(packet, kOffPriority, head.priority);
    put<u32>(packet, kOffResult, head.result);
    put<u16>(packet, kOffSlot, head.slot);
    put<u16>(packet, kOffReserved, head.reserved);
}

TaskHead TaskPack_GetTaskHead(const u8* packet)
{
    TaskHead h;
    h.sock = get<u32>(packet, 0);
    h.id = get<u16>(packet, kOffId);
    h.length = get<u16>(packet, kOffLength);
    h.kind = get<u16>(packet, kOffKind);
    h.paraCount = get<u8>(packet, kOffCount);
    h.priority = get<u8>(packet, kOffPriority);
    h.result = get<u32>(packet, kOffResult);
    h.slot = get<u16>(packet, kOffSlot);
    h.reserved = get<u16>(packet, kOffReserved);
    return h;
}

void TaskPack_InitReqTask(u8* packet, u16 id) { TaskPack_PutTaskHead(packet, TaskPack_InitReqHead(id)); }
// A request without input is complete once its head is written, since that already says length 20
// and count 0.
void TaskPack_MakeNoInputReq(u8* packet, u16 id) { TaskPack_InitReqTask(packet, id); }
void TaskPack_InitRespTask(const u8* request, u8* response, u32 result)
{
    // Without a request the response buffer is left untouched, rather than filled with a head of
    // kind 0.
    if (request == nullptr) return;
    TaskPack_PutTaskHead(response, TaskPack_InitRespHead(request, result));
}
void TaskPack_MakeNoOutputResp(const u8* request, u8* response, u32 result)
{
    TaskPack_InitRespTask(request, response, result);
}
void TaskPack_InitIndiTask(u8* packet, u16 id) { TaskPack_PutTaskHead(packet, TaskPack_InitIndicationHead(id)); }

TaskPara TaskPack_MakeDwordPara(u32 value)
{
    TaskPara p;
    p.length = kDwordParaLength;
    p.type = TASK_PARA_DWORD;
    p.value = value;
    return p;
}
// Only the address is kept, so the text must stay alive until the parameter has been appended. The
// size is the caller's and no terminator is added.
TaskPara TaskPack_MakeStringPara(const char* text, std::size_t size) { return bytesPara(TASK_PARA_STRING, text, size); }
TaskPara TaskPack_MakeBufferPara(const void* bytes, std::size_t size) { return bytesPara(TASK_PARA_BUFFER, bytes, size); }

bool TaskPack_AddDwordPara(u8* packet, u32 value)
{
    return packet != nullptr && append(packet, TaskPack_MakeDwordPara(value));
}
bool TaskPack_AddStringPara(u8* packet, const char* text, std::size_t size)
{
    return packet != nullptr && append(packet, TaskPack_MakeStringPara(text, size));
}
bool TaskPack_AddBufferPara(u8* packet, const void* bytes, std::size_t size)
{
    return packet != nullptr && append(packet, TaskPack_MakeBufferPara(bytes, size));
}
// Leaves the NUL out of the count, so a string added with this size travels without a terminator.
std::size_t TaskPack_GetStringSize(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

bool TaskPack_AddTaskPara(u8* packet, const TaskPara* paras, std::size_t count)
{
    if (packet == nullptr || (paras == nullptr && count > 0)) return false;
    // All or nothing: the head is restored when one does not fit.
    const TaskHead before = TaskPack_GetTaskHead(packet);
    // On a refusal, bytes of earlier parameters stay in the buffer, but the restored length and
    // count put them out of readers' reach.
    for (std::size_t i = 0; i < count; ++i) {
        if (!append(packet, paras[i])) {
            TaskPack_PutTaskHead(packet, before);
            return false;
        }
    }
    return true;
}

bool TaskPack_MakeTask(u8* packet, TaskHead head, const TaskPara* paras, std::size_t count)
{
    if (packet == nullptr) return false;
    // Whatever length and count the caller's head carries are reset, because append builds both up
    // from an empty packet. If the parameters do not fit, the packet is left as a valid head
    // without any.
    head.length = kHeadSize;
    head.paraCount = 0;
    TaskPack_PutTaskHead(packet, head);
    return TaskPack_AddTaskPara(packet, paras, count);
}

bool TaskPack_MakeStringResp(const u8* request, u8* response, const TaskPara* paras, std::size_t count, u32 result)
{
    if (request == nullptr) return false;
    return TaskPack_MakeTask(response, TaskPack_InitRespHead(request, result), paras, count);
}

bool TaskPack_MakedwParaReq(u8* packet, u16 id, const u32* values, std::size_t count)
{
    if (packet == nullptr) return false;
    TaskPack_InitReqTask(packet, id);
    // Values are added one at a time, so those that fit before a refusal stay in the packet,
    // unlike in TaskPack_MakeTask. At 8 bytes each, 125 fit: 20 + 125 * 8 = 1020.
    for (std::size_t i = 0; i < count; ++i)
        if (!TaskPack_AddDwordPara(packet, values[i])) return false;
    return true;
}

bool TaskPack_MakedwParaResp(const u8* request, u8* response, const u32* values, std::size_t count, u32 result)
{
    if (request == nullptr || response == nullptr) return false;
    TaskPack_InitRespTask(request, response, result);
    for (std::size_t i = 0; i < count; ++i)
        if (!TaskPack_AddDwordPara(response, values[i])) return false;
    return true;
}

bool TaskPack_CheckPacket(const u8* bytes, std::size_t count)
{
    // The block must hold a full head before the head is read.
    if (bytes == nullptr || count < kHeadSize) return false;
    const TaskHead h = TaskPack_GetTaskHead(bytes);
    if (h.kind < TASK_KIND_REQUEST || h.kind > TASK_KIND_INDICATION) return false;
    // The block may be longer than the packet, but not shorter. This also keeps walk inside the
    // received bytes, since h.length is its limit.
    if (h.length < kHeadSize || h.length > kPacketSize || h.length > count) return false;
    // walk returns nothing for a malformed packet, so the sizes differ when the count is above 0.
    // A packet without parameters passes as 0 == 0.
    return walk(bytes, h.length).size() == h.paraCount;
}

std::vector<TaskPara> TaskPack_GetParaContent(const u8* packet)
{
    if (packet == nullptr) return {};
    return walk(packet, headLength(packet));
}

std::optional<TaskPara> TaskPack_GetPara(const u8* packet, std::size_t index)
{
    const auto paras = TaskPack_GetParaContent(packet);
    // Index 0 is tested on its own because index - 1 would wrap. Each call walks the packet
    // afresh, so one bad parameter makes every index come back empty.
    if (index == 0 || index > paras.size()) return std::nullopt;
    return paras[index - 1];
}

bool TaskPack_GetDwordPara(const u8* packet, u32* out, std::size_t index)
{
    const auto p = TaskPack_GetPara(packet, index);
    // A missing parameter leaves *out as it was, while one of another type sets it to 0; both
    // return false.
    if (!p || out == nullptr) return false;
    *out = p->type == TASK_PARA_DWORD ? p->value : 0;
    return p->type == TASK_PARA_DWORD;
}

std::optional<std::string_view> TaskPack_GetBytes(const u8* packet, std::size_t index)
{
    const auto p = TaskPack_GetPara(packet, index);
    if (!p || p->type == TASK_PARA_DWORD) return std::nullopt;
    // The view refers to the packet's own bytes and is not NUL-terminated. A parameter with no
    // payload gives an empty view, not nullopt.
    return std::string_view(reinterpret_cast<const char*>(p->data), p->payloadSize());
}

char* TaskPack_GetStringPara(const u8* packet, char* dest, std::size_t max, std::size_t index)
{
    const auto bytes = TaskPack_GetBytes(packet, index);
    if (!bytes || dest == nullptr) return nullptr;
    const std::size_t n = std::min(max, bytes->size());
    if (n == 0) return nullptr;
    // With max 16 and an 8-byte payload holding "abc" and a NUL, n is 8 and text is 3: three bytes
    // are copied and five cleared. If the n bytes hold no NUL, dest gets none either.
    const std::size_t text = strnlen(bytes->data(), n);
    std::memcpy(dest, bytes->data(), text);
    std::memset(dest + text, 0, n - text);
    return dest;
}

void* TaskPack_GetBufferPara(const u8* packet, void* dest, std::size_t max, std::size_t index)
{
    const auto bytes = TaskPack_GetBytes(packet, index);
    if (!bytes || dest == nullptr) return nullptr;
    const std::size_t n = std::min(max, bytes->size());
    if (n == 0) return nullptr;
    // Copies exactly n bytes and clears nothing after them; the count is not returned, so a caller
    // that needs it asks TaskPack_GetBytes.
    std::memcpy(dest, bytes->data(), n);
    return dest;
}

bool TaskPack_ParsedwPara(const u8* packet, u32* dest, std::size_t count)
{
    const auto paras = TaskPack_GetParaContent(packet);
    // The loop goes on after a miss so that every slot of dest is set. A packet with the single
    // dword 7 and a count of 2 gives 7, 0 and false.
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        const bool have = i < paras.size() && paras[i].type == TASK_PARA_DWORD;
        dest[i] = have ? paras[i].value : 0;
        all = all && have;
    }
    return all;
}

bool TaskPack_ParseTwodwParaResp(const u8* packet, u32* first, u32* second, u32* result)
{
    u32 values[2]{};
    const bool ok = TaskPack_ParsedwPara(packet, values, 2);
    *first = values[0];
    *second = values[1];
    // The result is read even when the dwords are missing, so a response that carries only a
    // result code still delivers it.
    TaskPack_GetResult(packet, result);
    return ok;
}

void TaskPack_GetResult(const u8* packet, u32* out)
{
    if (packet != nullptr && out != nullptr) *out = get<u32>(packet, kOffResult);
}

} // namespace pem::mc
