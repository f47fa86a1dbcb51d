#pragma once
// Task packets of the multi-client protocol: a 20-byte head and typed
// parameters addressed from 1. Pure data handling, no state, no lock: every
// write stays inside the 1024-byte packet buffer (a parameter that would not
// fit is refused and the packet left as it was), every read stays inside the
// head's length and refuses a packet whose head or parameters do not hold.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "pem/PemTypes.h"

namespace pem::mc {

constexpr std::size_t kPacketSize = 1024;
constexpr std::size_t kHeadSize = 20;
constexpr std::size_t kParaHeadSize = 4;

enum TaskKind : u16 { TASK_KIND_REQUEST = 1, TASK_KIND_RESPONSE = 2, TASK_KIND_INDICATION = 3 };
enum TaskParaType : u16 { TASK_PARA_DWORD = 1, TASK_PARA_STRING = 2, TASK_PARA_BUFFER = 3 };

struct TaskHead {
    u32 sock = 0;
    u16 id = 0;
    u16 length = kHeadSize;
    u16 kind = 0;
    u8 paraCount = 0;
    u8 priority = 1;
    u32 result = 0;
    u16 slot = 0;
    u16 reserved = 0;
};
static_assert(sizeof(TaskHead) == kHeadSize, "TaskHead is the 20-byte wire head");

// A parameter in memory: a dword's value, or the address of a string's or
// buffer's bytes (the caller's when building, the packet's when reading).
struct TaskPara {
    u16 length = kParaHeadSize; // payload + 4, as on the wire
    u16 type = TASK_PARA_DWORD;
    u32 value = 0;
    const u8* data = nullptr;

    std::size_t payloadSize() const { return length - kParaHeadSize; }
};

// Heads. Writing a head drops any parameters added before.
TaskHead TaskPack_InitReqHead(u16 id);
TaskHead TaskPack_InitRespHead(const u8* request, u32 result);
TaskHead TaskPack_InitIndicationHead(u16 id);
void TaskPack_PutTaskHead(u8* packet, const TaskHead& head);
// The head as stored (no check); the packet holds at least 20 bytes.
TaskHead TaskPack_GetTaskHead(const u8* packet);

void TaskPack_InitReqTask(u8* packet, u16 id);
void TaskPack_MakeNoInputReq(u8* packet, u16 id);
void TaskPack_InitRespTask(const u8* request, u8* response, u32 result);
void TaskPack_MakeNoOutputResp(const u8* request, u8* response, u32 result);
void TaskPack_InitIndiTask(u8* packet, u16 id);

// Parameters, appended at the head's length. False (packet unchanged) when
// the parameter would end past byte 1024 or the count would pass 255.
bool TaskPack_AddDwordPara(u8* packet, u32 value);
bool TaskPack_AddStringPara(u8* packet, const char* text, std::size_t size);
bool TaskPack_AddBufferPara(u8* packet, const void* bytes, std::size_t size);
bool TaskPack_AddTaskPara(u8* packet, const TaskPara* paras, std::size_t count);
std::size_t TaskPack_GetStringSize(const char* text);

TaskPara TaskPack_MakeDwordPara(u32 value);
TaskPara TaskPack_MakeStringPara(const char* text, std::size_t size);
TaskPara TaskPack_MakeBufferPara(const void* bytes, std::size_t size);

bool TaskPack_MakeTask(u8* packet, TaskHead head, const TaskPara* paras, std::size_t count);
bool TaskPack_MakeStringResp(const u8* request, u8* response, const TaskPara* paras, std::size_t count, u32 result);
bool TaskPack_MakedwParaReq(u8* packet, u16 id, const u32* values, std::size_t count);
bool TaskPack_MakedwParaResp(const u8* request, u8* response, const u32* values, std::size_t count, u32 result);

// Checks a received block: kind 1 to 3, 20 <= length <= 1024, length within
// the block, every parameter of known type inside length, dwords 8 long.
bool TaskPack_CheckPacket(const u8* bytes, std::size_t count);

// The parameters of a packet whose head holds; empty when the packet has
// none or does not hold.
std::vector<TaskPara> TaskPack_GetParaContent(const u8* packet);
// Parameter `index` (from 1), or nothing when the packet has no such one.
std::optional<TaskPara> TaskPack_GetPara(const u8* packet, std::size_t index);

bool TaskPack_GetDwordPara(const u8* packet, u32* out, std::size_t index);
// Bounded string copy of n = min(max, payload) bytes (stops at a NUL, pads
// with NUL, writes nothing past n); dest, or null when n is 0.
char* TaskPack_GetStringPara(const u8* packet, char* dest, std::size_t max, std::size_t index);
void* TaskPack_GetBufferPara(const u8* packet, void* dest, std::size_t max, std::size_t index);
// The payload of a string or buffer parameter as it stands in the packet.
std::optional<std::string_view> TaskPack_GetBytes(const u8* packet, std::size_t index);
// Values of the first `count` parameters (0 for any missing); false when
// one is missing.
bool TaskPack_ParsedwPara(const u8* packet, u32* dest, std::size_t count);
bool TaskPack_ParseTwodwParaResp(const u8* packet, u32* first, u32* second, u32* result);
void TaskPack_GetResult(const u8* packet, u32* out);

} // namespace pem::mc
