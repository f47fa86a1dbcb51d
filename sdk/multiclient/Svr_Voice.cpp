// Server handlers of the voice service (its ownership is kept by the task
// manager's sharing rules).
#include <algorithm>

#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "services/Voice_Service.h"

namespace pem::mc::svr {
namespace {

constexpr u8 kEmergencyCapacity = 16;

} // namespace

void ProcessReq_SetNumWhenCall(const u8* request, u8* response)
{
    char text[kText]{};
    if (!Inputs(request).text(1, text, sizeof text)) return refuse(request, response);
    Outputs(request, response, KVS_SetNumWhenCall(text[0]));
}

void ProcessReq_GetEmergencyCall(const u8* request, u8* response)
{
    char numbers[kEmergencyCapacity][KV_EMERGENCY_NUMBER_SIZE]{};
    u8 count = kEmergencyCapacity;
    const int rc = KVS_GetEmergencyCall(&count, numbers);
    count = std::min(count, kEmergencyCapacity);
    // As many numbers as the packet holds; the count says how many came.
    TaskPack_InitRespTask(request, response, static_cast<u32>(rc));
    TaskPack_AddDwordPara(response, 0);
    u32 sent = 0;
    for (u8 i = 0; i < count; ++i) {
        if (!TaskPack_AddStringPara(response, numbers[i], strnlen(numbers[i], KV_EMERGENCY_NUMBER_SIZE))) break;
        ++sent;
    }
    std::memcpy(response + kHeadSize + kParaHeadSize, &sent, sizeof sent);
}

} // namespace pem::mc::svr
