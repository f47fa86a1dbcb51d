#pragma once
// The server's request table: every request id with its handler, in id
// order.
#include <cstddef>

#include "TaskManagerTools/ServerTaskManager.h"

namespace pem::mc {

const ServerReqEntry* ServerReqProcTable();
std::size_t ServerReqProcTableSize();

} // namespace pem::mc
