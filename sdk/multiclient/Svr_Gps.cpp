// Server handlers of the GPS service.
#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "services/Gps_Service.h"

namespace pem::mc::svr {

void ProcessReq_SetGpsFixRate(const u8* request, u8* response)
{
    u32 v[2]{};
    // A request that lacks either dword is refused, so the service never sees a half-filled pair.
    if (!TaskPack_ParsedwPara(request, v, 2)) return refuse(request, response);
    Outputs(request, response, KVS_SetGpsFixRate(v[0], v[1]));
}

void ProcessReq_GetGpsFixRate(const u8* request, u8* response)
{
    // Zeroed because both values are sent even when the call fails.
    s32 fixes = 0, interval = 0;
    const int rc = KVS_GetGpsFixRate(&fixes, &interval);
    Outputs(request, response, rc).dword(fixes).dword(interval);
}

void ProcessReq_SetGpsQOS(const u8* request, u8* response)
{
    u32 v[2]{};
    if (!TaskPack_ParsedwPara(request, v, 2)) return refuse(request, response);
    // The service takes the level as one byte, so only the low 8 bits of dword 2 count: 0x105
    // arrives as 0x05.
    Outputs(request, response, KVS_SetGpsQOS(v[0], static_cast<u8>(v[1] & 0xff)));
}

void ProcessReq_GetGpsQOS(const u8* request, u8* response)
{
    s32 accuracy = 0, level = 0;
    const int rc = KVS_GetGpsQOS(&accuracy, &level);
    Outputs(request, response, rc).dword(accuracy).dword(level);
}

} // namespace pem::mc::svr
