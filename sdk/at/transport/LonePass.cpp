/*
 * Takes the reader-off hold at construction; destroying the member ends it.
 */
#include "at/transport/LonePass.h"

#include "at/transport/AtChannel.h"

namespace pem::at {

LonePass::LonePass() : readerOff_(AtChannel::instance().readerOff()) {}

} // namespace pem::at
