/*
 * Runs both modules' bindings in turn, status handlers first, then messages.
 */
#include "at/urc/AtUrcBinding.h"

void AtUrc_BindHandlers(void)
{
    pem::at::urc::bindStatusHandlers();
    pem::at::urc::bindMessageHandlers();
}
