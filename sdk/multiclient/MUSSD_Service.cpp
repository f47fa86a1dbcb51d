// Client API: USSD.
#include "multiclient/MClientCall.h"
#include "multiclient/TaskIds.h"
#include "pem/PemMultiClient.h"

using namespace pem::mc;

// Sends a USSD answer to the server, its length before its text, and passes on the request to
// cancel.
s32 KVM_USSDSendResponse(s32 length, const char* text)
{
    MCall call("KVM_USSDSendResponse", REQ_USSDSendResponse);
    return call.d(length).s(text).run();
}

s32 KVM_USSDCancel(void) { return ClientTask_ProcSimpleCmd("KVM_USSDCancel", REQ_USSDCancel); }
