// SerTask_Inital: the server on the SDK of this process, with the request
// table and the indication producers.
#include "TaskManagerTools/CSocketTool.h"
#include "TaskManagerTools/ServerTaskManager.h"
#include "multiclient/ServerCallbackProcesser.h"
#include "multiclient/ServerReqProcTable.h"
#include "pem/PemMultiClient.h"
#include "services/General_Api.h"

namespace {

void attachSdk() { (void)KVS_SdkAttach(); }

} // namespace

int SerTask_Inital(void)
{
    using namespace pem::mc;
    ServerSetup setup;
    setup.table = ServerReqProcTable();
    setup.size = ServerReqProcTableSize();
    setup.attach = attachSdk;
    setup.registerProducers = InitServerCallback;
    return serverStart(setup, multiClientPort()) ? 1 : 0;
}
