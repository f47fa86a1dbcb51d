// Client API: the SIM toolkit.
#include <algorithm>

#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemErrors.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

s32 KVM_CATGetMainMenu(u32* size, void* menu)
{
    // The menu comes as toolkit event 20; the answer's length is 0 and any
    // menu bytes it might carry are copied up to the caller's size.
    MCall call("KVM_CATGetMainMenu", REQ_CATGetMainMenu);
    const s32 rc = call.run();
    const auto length = call.dword(1);
    if (!length || size == nullptr) return rc;
    call.bytes(2, menu, menu ? *size : 0);
    *size = *length;
    return rc;
}

s32 KVM_CATSendTerminalResponse(s32 event, s32 size, void* record)
{
    MCall call("KVM_CATSendTerminalResponse", REQ_CATSendTerminalResponse);
    const s32 rc = call.d(event).run();
    call.bytes(1, record, record ? static_cast<std::size_t>(std::max(size, 0)) : 0);
    return rc;
}

s32 KVM_CATSendMenuCommand(s32 type, s32 id)
{
    MCall call("KVM_CATSendMenuCommand", REQ_CATSendMenuCommand);
    return call.d(type).d(id).run();
}

s32 KVM_CATSendMenuBackCommand(s32 id)
{
    return ClientTask_ProcSetDwordCmd("KVM_CATSendMenuBackCommand", REQ_CATSendMenuBackCommand, id);
}
