// SerTask_Inital: the server on the SDK of this process, with the request
// table and the indication producers.
#include "TaskManagerTools/CSocketTool.h"
#include "at/transport/AtTransport.h"
#include "TaskManagerTools/ServerTaskManager.h"
#include "multiclient/ServerCallbackProcesser.h"
#include "multiclient/ServerReqProcTable.h"
#include "pem/PemMultiClient.h"
#include "services/General_Api.h"

namespace {

void attachSdk() { (void)KVS_SdkAttach(); }

// Stopping the server ends the modem exchange of the request in flight.
void cancelModemWork() { (void)CancelSendCmd(); }

} // namespace

int SerTask_Inital(void)
{
    using namespace pem::mc;
    ServerSetup setup;
    setup.table = ServerReqProcTable();
    setup.size = ServerReqProcTableSize();
    setup.attach = attachSdk;
    setup.registerProducers = InitServerCallback;
    setup.cancel = cancelModemWork;
    return serverStart(setup, multiClientPort()) ? 1 : 0;
}
