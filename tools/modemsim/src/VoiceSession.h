#pragma once
// The voice port: streams the far end's frames at the profile's pace and
// records what the computer sends (the transcript's received bytes).
#include "Session.h"
#include "VoiceFrames.h"

#include <thread>

namespace modemsim {

class VoiceSession : public Session {
public:
    explicit VoiceSession(const SessionContext& context);
    ~VoiceSession() override; // the port's stop ends the stream; joins it
    void onInput(std::string_view) override {}

private:
    void stream();

    SessionContext ctx_;
    VoiceSignal signal_;
    std::thread streamer_;
};

} // namespace modemsim
