// Server handlers of the phonebook service. The entry requests carry no
// entries over the protocol and are left unanswered.
#include "multiclient/SvrHandler.h"
#include "multiclient/SvrHandlers.h"
#include "services/Phonebook_Service.h"

namespace pem::mc::svr {

void ProcessReq_Unanswered(const u8*, u8*) {}

void ProcessReq_DeletePhonebookEntry(const u8* request, u8* response)
{
    u32 v[2]{};
    if (!TaskPack_ParsedwPara(request, v, 2)) return refuse(request, response);
    TaskPack_MakeNoOutputResp(request, response, KVS_DeletePhonebookEntry(v[0], v[1]));
}

} // namespace pem::mc::svr
