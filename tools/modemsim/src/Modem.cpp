/*
 * Runs parsed command lines against one shared state. execute looks up a handler for each command
 * and merges the replies; a prompt reply carries a body handler, which finishBody runs later with
 * the text. One mutex covers the registry and the state. It is not recursive, so handlers and
 * withState callbacks must not call back into this object.
 */
#include "Modem.h"

namespace modemsim {

Modem::Modem(const Profile& profile)
    : profile_(profile), state_(ModemState::fromProfile(profile))
{
    registerFamily(registry_, profile.family());
}

void Modem::reset()
{
    std::lock_guard lock(mutex_);
    // The books live on the card and in the phone's memory: a restart keeps them.
    PhonebookState books = std::move(state_.phonebook);
    // The books are moved out first because this replaces the whole state. Handlers set through
    // setHandler stay, as the registry is not touched.
    state_ = ModemState::fromProfile(profile_);
    state_.phonebook.sim = std::move(books.sim);
    state_.phonebook.me = std::move(books.me);
}

void Modem::setHandler(const std::string& name, Form form, Handler handler)
{
    std::lock_guard lock(mutex_);
    registry_.add(name, form, std::move(handler));
}

void Modem::withState(const std::function<void(ModemState&)>& f)
{
    std::lock_guard lock(mutex_);
    f(state_);
}

bool Modem::echo(PortId port)
{
    std::lock_guard lock(mutex_);
    return state_.port(port).echo;
}

Reply Modem::execute(const std::vector<ParsedCommand>& commands, PortId port,
                     std::optional<Request>& prompting)
{
    std::lock_guard lock(mutex_);
    Reply merged;
    for (const auto& command : commands) {
        Request request{command.name, command.form, command.args, port};
        const Handler* handler = registry_.find(command.name, command.form);
        // A command without a handler counts as an ERROR reply and so ends the line.
        Reply reply = handler ? (*handler)(state_, request) : Reply::error();
        merged.lines.insert(merged.lines.end(), reply.lines.begin(), reply.lines.end());
        merged.after.insert(merged.after.end(), reply.after.begin(), reply.after.end());
        merged.notices.insert(merged.notices.end(), reply.notices.begin(), reply.notices.end());
        // Lines gathered so far are kept: if the second of three commands fails, the lines of the
        // first two go out with its final result and the third is not run.
        if (reply.final != Reply::Final::Ok) {
            merged.final = reply.final;
            merged.finalText = std::move(reply.finalText);
            merged.body = std::move(reply.body);
            if (merged.final == Reply::Final::Prompt)
                prompting = request;
            return merged;
        }
    }
    return merged;
}

Reply Modem::finishBody(const BodyHandler& body, const Request& request, const std::string& text)
{
    std::lock_guard lock(mutex_);
    // A prompt without a body handler ends in ERROR.
    return body ? body(state_, request, text) : Reply::error();
}

} // namespace modemsim
