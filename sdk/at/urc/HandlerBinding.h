#pragma once
// The shape every handler module binds with: a table of slot names and
// handlers, put into the end-flag table's slots in one pass.
#include <cstddef>

#include "at/AtTable.h"

namespace pem::at::urc {

// A notice handler as the slot calls it (its result is not used).
template <int (*Handler)(AT_RES_T*)>
void run(AT_RES_T* result)
{
    Handler(result);
}

struct Binding {
    const char* name;
    AT_URC_HANDLER handler;
};

template <std::size_t N>
void bindAll(const Binding (&bindings)[N])
{
    for (const Binding& b : bindings) AtUrc_SetHandler(b.name, b.handler);
}

} // namespace pem::at::urc
