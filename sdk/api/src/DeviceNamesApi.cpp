// Port counts and names by kind, answered from the port monitor.
#include <cstring>

#include "Public/KV_LOG.h"
#include "pem/PemDeviceNames.h"
#include "ports/AtPortManager.h"

namespace {

// One kind of port: its prefix in the port monitor's tables and how to ask
// the port monitor for its count and slots.
struct PortKind {
    // Only the leading characters are compared, so "/dev/at" accepts "/dev/at0" as well as the
    // bare prefix.
    const char* prefix;
    s32 (*count)();
    // Returns 0 when the slot gives no name. The name argument carries no size, so namePort passes
    // a buffer of PORTMONIT_NAME_SIZE bytes.
    s32 (*slot)(s32 index, char* name);
};

// AT ports have a count function of their own, while the other kinds are counted by role. These
// wrappers give all four the no-argument form that PortKind::count needs.
s32 atCount() { return PortMonit_GetAtPortCount(); }
s32 modemCount() { return PortMonit_GetPortCount(PORTMONIT_ROLE_MODEM); }
s32 diagCount() { return PortMonit_GetPortCount(PORTMONIT_ROLE_DIAG); }
s32 voiceCount() { return PortMonit_GetPortCount(PORTMONIT_ROLE_VOICE); }

// The three members of an entry must describe the same kind: namePort checks the index against
// count, reads with slot, then tests the name against prefix.
constexpr PortKind kAtPorts{"/dev/at", atCount, PortMonit_GetAtPort};
constexpr PortKind kModemPorts{"/dev/modem", modemCount, PortMonit_GetModemName};
constexpr PortKind kDiagPorts{"/dev/diag", diagCount, PortMonit_GetDiagPort};
constexpr PortKind kVoicePorts{"/dev/voice", voiceCount, PortMonit_GetVoiceComPort};

s32 countPorts(const char* function, const PortKind& kind, u32* pDeviceCount)
{
    pem::log::Trace trace(function);
    trace.inPointer("pDeviceCount", pDeviceCount);
    // Having no ports is not an error: the call then succeeds with a count of 0. Only a null
    // output pointer fails.
    if (pDeviceCount == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pDeviceCount = static_cast<u32>(kind.count());
    trace.out("DeviceCount", *pDeviceCount);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Success does not prove that a name was written: with no ports, or a slot that has since emptied,
// pDevName is left untouched. A caller can set it to an empty string beforehand to tell the cases
// apart.
s32 namePort(const char* function, const PortKind& kind, u32 index, char* pDevName, s32 nameSize)
{
    pem::log::Trace trace(function);
    trace.in("sDevIndex", index);
    trace.in("NameSize", nameSize);
    if (pDevName == nullptr || nameSize < 1) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const s32 count = kind.count();
    // This has to come before the range test, since with no ports index 0 would fail it as 0 >= 0.
    if (count == 0) return trace.result(PEM_ERROR_SUCCESS);
    // With three ports, indexes 0 to 2 pass and 3 is rejected.
    if (index >= static_cast<u32>(count)) return trace.result(PEM_ERROR_INVALID_PARAMETER);

    char slot[PORTMONIT_NAME_SIZE] = {};
    // The ports may have changed since the count: a slot that no longer
    // holds a port of the kind writes nothing.
    if (kind.slot(static_cast<s32>(index), slot) == 0 ||
        std::strncmp(slot, kind.prefix, std::strlen(kind.prefix)) != 0)
        return trace.result(PEM_ERROR_SUCCESS);
    const std::size_t length = strnlen(slot, sizeof(slot) - 1);
    // The terminator needs a byte too: "/dev/at0" has 8 characters, so nameSize 9 fits and 8
    // returns this error with nothing copied.
    if (length >= static_cast<std::size_t>(nameSize)) return trace.result(PEM_ERROR_STRING_SIZE_TOO_SMALL);
    std::memcpy(pDevName, slot, length + 1);
    trace.out("pDevName", pDevName);
    return trace.result(PEM_ERROR_SUCCESS);
}

} // namespace

s32 KV_GetDeviceCount(u32* pDeviceCount) { return countPorts("KV_GetDeviceCount", kAtPorts, pDeviceCount); }
s32 KV_GetDeviceCount_Modem(u32* pDeviceCount)
{
    return countPorts("KV_GetDeviceCount_Modem", kModemPorts, pDeviceCount);
}
s32 KV_GetDeviceCount_Diag(u32* pDeviceCount) { return countPorts("KV_GetDeviceCount_Diag", kDiagPorts, pDeviceCount); }
s32 KV_GetDeviceCount_VoUSB(u32* pDeviceCount)
{
    return countPorts("KV_GetDeviceCount_VoUSB", kVoicePorts, pDeviceCount);
}

s32 KV_GetDeviceName(u32 sDevIndex, char* pDevName, s32 NameSize)
{
    return namePort("KV_GetDeviceName", kAtPorts, sDevIndex, pDevName, NameSize);
}
// The last argument is ignored, so its value has no effect.
s32 KV_GetDeviceName_Modem(u32 sDevIndex, char* pDevName, s32 NameSize, void* /*pReserved*/)
{
    return namePort("KV_GetDeviceName_Modem", kModemPorts, sDevIndex, pDevName, NameSize);
}
s32 KV_GetDeviceName_Diag(u32 sDevIndex, char* pDevName, s32 NameSize)
{
    return namePort("KV_GetDeviceName_Diag", kDiagPorts, sDevIndex, pDevName, NameSize);
}
s32 KV_GetDeviceName_VoUSB(u32 sDevIndex, char* pDevName, s32 NameSize)
{
    return namePort("KV_GetDeviceName_VoUSB", kVoicePorts, sDevIndex, pDevName, NameSize);
}
