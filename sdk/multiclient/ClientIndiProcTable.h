#pragma once
// The client's indication table: indication ids to the handlers that call
// the application's callbacks.
#include <cstddef>

#include "TaskManagerTools/ClientTaskManager.h"

namespace pem::mc {

const ClientIndiEntry* ClientIndiProcTable();
std::size_t ClientIndiProcTableSize();

} // namespace pem::mc
