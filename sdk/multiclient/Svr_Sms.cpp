// Server handlers of the SMS service. Messages travel as PDU texts of at
// most 499 characters (a 500-byte buffer with its terminator).
#include <algorithm>
#include <cstdio>

#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "pem/PemSms.h"
#include "services/Sms_Service.h"

namespace pem::mc::svr {
namespace {

constexpr s32 kIndexListCapacity = 200;
constexpr std::size_t kAddress = 20, kAddressType = 12;
// The status a message written by a client gets: stored, not sent.
constexpr s32 kSavedTag = 2;

// The length the modem is told for a PDU (its TPDU in octets): dword 3 when
// the client sent it, else worked out from the text (its octets less the
// service-centre part that the first octet measures).
s32 tpduLength(const Inputs& in, std::size_t index, const char* pdu)
{
    if (const auto given = in.dword(index)) return static_cast<s32>(*given);
    const std::size_t octets = strnlen(pdu, kMessage) / 2;
    unsigned sca = 0;
    if (octets == 0 || std::sscanf(pdu, "%2x", &sca) != 1 || sca + 1 > octets) return static_cast<s32>(octets);
    return static_cast<s32>(octets - 1 - sca);
}

} // namespace

void ProcessReq_DeleteSMS(const u8* request, u8* response)
{
    u32 v[3]{};
    if (!TaskPack_ParsedwPara(request, v, 3)) return refuse(request, response);
    Outputs(request, response, KVS_DeleteSMS(v[0], v[1], v[2]));
}

void ProcessReq_GetSMSIndexList(const u8* request, u8* response)
{
    const auto storage = Inputs(request).dword(1);
    if (!storage) return refuse(request, response);
    s32 list[kIndexListCapacity]{};
    s32 count = kIndexListCapacity;
    const int rc = KVS_GetSMSIndexList(*storage, &count, list);
    count = std::clamp(count, 0, kIndexListCapacity);
    Outputs(request, response, rc).dword(count).bytes(list, count * sizeof(s32));
}

void ProcessReq_GetSMS(const u8* request, u8* response)
{
    u32 v[2]{};
    if (!TaskPack_ParsedwPara(request, v, 2)) return refuse(request, response);
    s32 tag = 0, format = 0, size = kMessage;
    char message[KV_SMS_READ_PDU_SIZE]{};
    const int rc = KVS_GetSMS(v[0], v[1], &tag, &format, &size, message);
    const std::size_t length = strnlen(message, sizeof message);
    Outputs(request, response, rc).dword(tag).dword(format).dword(length).text(message, sizeof message);
}

void ProcessReq_ModifySMSStatus(const u8* request, u8* response)
{
    u32 v[3]{};
    if (!TaskPack_ParsedwPara(request, v, 3)) return refuse(request, response);
    s32 index = v[1];
    const int rc = KVS_ModifySMSStatus(v[0], &index, v[2]);
    Outputs(request, response, rc).dword(index);
}

void ProcessReq_SaveSMS(const u8* request, u8* response)
{
    const Inputs in(request);
    char message[kMessage]{};
    const auto storage = in.dword(1), format = in.dword(2);
    if (!storage || !format || !in.text(3, message, sizeof message)) return refuse(request, response);
    s32 index = 0;
    const int rc = KVS_SaveSMS(*storage, *format, kSavedTag, tpduLength(in, 4, message), message, &index);
    Outputs(request, response, rc).dword(index);
}

void ProcessReq_SendSMS(const u8* request, u8* response)
{
    const Inputs in(request);
    char message[kMessage]{};
    const auto format = in.dword(1);
    if (!format || !in.text(2, message, sizeof message)) return refuse(request, response);
    Outputs(request, response, KVS_SendSMS(*format, tpduLength(in, 3, message), message));
}

void ProcessReq_GetSMSCAddress(const u8* request, u8* response)
{
    char address[kAddress + 1]{}, type[kAddressType + 1]{};
    const int rc = KVS_GetSMSCAddress(kAddress, address, kAddressType, type);
    Outputs(request, response, rc).text(address, sizeof address).text(type, sizeof type);
}

void ProcessReq_SetSMSCAddress(const u8* request, u8* response)
{
    const Inputs in(request);
    char address[kAddress]{}, type[kAddressType]{};
    if (!in.text(1, address, sizeof address) || !in.text(2, type, sizeof type)) return refuse(request, response);
    Outputs(request, response, KVS_SetSMSCAddress(address, type));
}

} // namespace pem::mc::svr
