#include "Session.h"

#include "AtSession.h"
#include "VoiceSession.h"

namespace modemsim {

namespace {
// The diag port until its protocol joins: its input is only recorded.
class RecordingSession : public Session {
public:
    void onInput(std::string_view) override {}
};
} // namespace

std::unique_ptr<Session> makeSession(const SessionContext& context)
{
    if (speaksAt(context.port.role))
        return std::make_unique<AtSession>(context);
    if (context.port.role == Role::Voice)
        return std::make_unique<VoiceSession>(context);
    return std::make_unique<RecordingSession>();
}

} // namespace modemsim
