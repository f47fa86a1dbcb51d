/*
 * Feeds a port's bytes through a line engine and turns finished lines and bodies into modem calls
 * and framed answers. A line has to pass the configured faults before the modem runs it. When the
 * modem asks for a body, the pending request and its handler stay in the session and the engine
 * switches to body input; the next body completes that request, while a cancel or an overflow
 * drops it. Both paths end in the same sending step, which mixes in injected text.
 */
#include "AtSession.h"

#include "CommandLine.h"
#include "Faults.h"
#include "Framing.h"
#include "Modem.h"
#include "Output.h"
#include "Transcript.h"

namespace modemsim {

AtSession::AtSession(const SessionContext& context) : ctx_(context) {}

void AtSession::onInput(std::string_view bytes)
{
    if (ctx_.faults.silent()) {
        // Lines are still taken (and recorded), nothing is said back.
        for (char c : bytes)
            if (auto event = engine_.feed(c); event && event->kind == LineEngine::Event::Kind::Line && !event->text.empty())
                ctx_.transcript.addCommand(ctx_.port, event->text);
        return;
    }
    bool echo = ctx_.modem.echo(ctx_.port);
    std::string echoed;
    for (char c : bytes) {
        if (echo)
            echoed += c;
        if (auto event = engine_.feed(c)) {
            // The echo, line end included, goes out before the line is handled, so it precedes the
            // answer.
            ctx_.output.write(echoed);
            echoed.clear();
            handle(*event);
            // Read again because the command may have changed it: with "ATE0" and a second line in
            // one chunk, the first is echoed and the second is not.
            echo = ctx_.modem.echo(ctx_.port);
        }
    }
    ctx_.output.write(echoed);
}

void AtSession::handle(const LineEngine::Event& event)
{
    using Kind = LineEngine::Event::Kind;
    switch (event.kind) {
    case Kind::Line:
        handleLine(event.text);
        break;
    case Kind::Body:
        handleBody(event.text);
        break;
    case Kind::BodyCancelled:
        ctx_.transcript.addBody(event.text);
        prompting_.reset();
        body_ = nullptr;
        ctx_.output.write(frameLine("OK"));
        break;
    case Kind::Overflow:
        prompting_.reset();
        body_ = nullptr;
        ctx_.output.write(frameLine("ERROR"));
        break;
    }
}

void AtSession::handleLine(const std::string& line)
{
    if (line.empty())
        return;
    ctx_.transcript.addCommand(ctx_.port, line);
    ParsedLine parsed = parseCommandLine(line);
    if (!parsed.isCommand)
        return; // a modem ignores text that does not start with AT
    if (!parsed.valid || (parsed.commands.size() > 1 && ctx_.faults.oneCommandPerLine())) {
        ctx_.output.write(frameLine("ERROR"));
        return;
    }
    auto delay = ctx_.faults.delayFor(parsed.commands);
    if (delay.count() > 0 && !ctx_.sleep(delay))
        return;
    if (ctx_.faults.silences(parsed.commands))
        return;
    // Asked only after the delay and silence checks, and before execute, so a refused line leaves
    // the modem's state untouched.
    if (auto refusal = ctx_.faults.takeFailure(parsed.commands)) {
        ctx_.output.write(frameLine(*refusal));
        return;
    }
    std::optional<Request> prompting;
    Reply reply = ctx_.modem.execute(parsed.commands, ctx_.port, prompting);
    if (reply.final == Reply::Final::Prompt) {
        prompting_ = std::move(prompting);
        body_ = reply.body;
        // Must happen before the next byte is fed: bytes of the same chunk that follow the line
        // already belong to the body.
        engine_.expectBody();
    }
    send(reply, parsed.commands);
}

void AtSession::handleBody(const std::string& body)
{
    ctx_.transcript.addBody(body);
    if (!prompting_) {
        ctx_.output.write(frameLine("ERROR"));
        return;
    }
    // The session's pending state is emptied before the handler runs, so a further body without a
    // new prompt gets ERROR.
    Request request = std::move(*prompting_);
    prompting_.reset();
    BodyHandler handler = std::move(body_);
    body_ = nullptr;
    Reply reply = ctx_.modem.finishBody(handler, request, body);
    send(reply, {{request.name, request.form, request.args}});
}

void AtSession::send(const Reply& reply, const std::vector<ParsedCommand>& commands)
{
    std::vector<std::string> pieces = frameReply(reply);
    if (reply.final != Reply::Final::None) {
        if (auto line = ctx_.faults.takeMidAnswer(commands)) {
            // The extra line lands after the first piece when the reply has information lines,
            // otherwise in front of everything.
            auto at = pieces.begin() + (reply.lines.empty() ? 0 : 1);
            pieces.insert(at, frameLine(*line));
        }
    }
    std::string garbage = ctx_.faults.takeGarbage();
    if (!garbage.empty())
        pieces.insert(pieces.begin(), std::move(garbage));
    ctx_.output.writePieces(pieces);
    // Notices follow the written answer, and each goes to the port role it names, which need not
    // be this port.
    for (const auto& notice : reply.notices)
        ctx_.notify(notice.role, notice.line);
}

} // namespace modemsim
