#pragma once
// The command interpreter of one AT port: echo, command lines, faults,
// answers, and the "> " prompt with its body.
#include "CommandLine.h"
#include "LineEngine.h"
#include "Session.h"
#include "modemsim/Handler.h"

#include <optional>
#include <string>

namespace modemsim {

class AtSession : public Session {
public:
    explicit AtSession(const SessionContext& context);
    void onInput(std::string_view bytes) override;

private:
    void handle(const LineEngine::Event& event);
    void handleLine(const std::string& line);
    void handleBody(const std::string& body);
    void send(const Reply& reply, const std::vector<ParsedCommand>& commands);

    SessionContext ctx_;
    LineEngine engine_;
    std::optional<Request> prompting_;
    BodyHandler body_;
};

} // namespace modemsim
