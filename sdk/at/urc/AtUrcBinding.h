#pragma once
// Puts the unsolicited-result handlers into the handler slots of the
// end-flag table. The transport does it each time it opens.
#include "pem/PemTypes.h"

PEM_BEGIN_C
void AtUrc_BindHandlers(void);
PEM_END_C

#ifdef __cplusplus
namespace pem::at::urc {
// One handler module's part of the binding.
void bindStatusHandlers();
void bindMessageHandlers();
} // namespace pem::at::urc
#endif
