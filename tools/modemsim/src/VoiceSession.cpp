/*
 * Streams voice frames from a thread of its own, from construction until the port's sleep reports
 * that it closed.
 */
#include "VoiceSession.h"

#include "Modem.h"
#include "Output.h"

namespace modemsim {

VoiceSession::VoiceSession(const SessionContext& context)
    : ctx_(context), streamer_([this] { stream(); })
{
}

VoiceSession::~VoiceSession()
{
    if (streamer_.joinable())
        streamer_.join();
}

void VoiceSession::stream()
{
    for (;;) {
        VoiceStream voice;
        // Copied afresh for each frame, so changes made through withState() apply from the next
        // one.
        ctx_.modem.withState([&](ModemState& state) { voice = state.voice; });
        if (voice.streaming)
            ctx_.output.writeOrDrop(signal_.nextFrame(voice.coding));
        // At least 1 ms, so a zero or negative setting cannot make the loop spin.
        if (!ctx_.sleep(std::chrono::milliseconds(voice.frameMs > 0 ? voice.frameMs : 1)))
            return;
    }
}

} // namespace modemsim
