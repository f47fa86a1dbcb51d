/*
 * Picks the session for a port by its role: AT speakers first, then voice, with diag as the
 * fallback for what remains.
 */
#include "Session.h"

#include "AtSession.h"
#include "DiagSession.h"
#include "VoiceSession.h"

namespace modemsim {

std::unique_ptr<Session> makeSession(const SessionContext& context)
{
    if (speaksAt(context.port.role))
        return std::make_unique<AtSession>(context);
    if (context.port.role == Role::Voice)
        return std::make_unique<VoiceSession>(context);
    return std::make_unique<DiagSession>(context);
}

} // namespace modemsim
