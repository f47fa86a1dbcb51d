/*
 * Splits argument text, builds the replies that handlers return and stores handlers by name and
 * form. The Reply factories differ in the final result they set and the text or body that goes
 * with it. Registry holds one handler per pair of name and form, which Modem::execute looks up for
 * each command it runs.
 */
#include "modemsim/Handler.h"

namespace modemsim {

std::vector<std::string> splitArgs(const std::string& args)
{
    // A comma inside quotes is data, and the quotes themselves are dropped: "a,b",1 gives the
    // fields a,b and 1.
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : args) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it to store it. Empty input gives no fields, but "1," as
    // input gives two, the second empty.
    if (!args.empty())
        fields.push_back(std::move(field));
    return fields;
}

Reply Reply::ok(std::vector<std::string> lines)
{
    Reply r;
    r.lines = std::move(lines);
    return r;
}

Reply Reply::error()
{
    Reply r;
    r.final = Final::Error;
    return r;
}

Reply Reply::cme(std::string text)
{
    Reply r;
    r.final = Final::CmeError;
    r.finalText = std::move(text);
    return r;
}

Reply Reply::cms(int code)
{
    Reply r;
    r.final = Final::CmsError;
    r.finalText = std::to_string(code);
    return r;
}

Reply Reply::text(std::string final)
{
    Reply r;
    r.final = Final::Text;
    r.finalText = std::move(final);
    return r;
}

Reply Reply::prompt(BodyHandler body)
{
    Reply r;
    r.final = Final::Prompt;
    r.body = std::move(body);
    return r;
}

Reply Reply::none()
{
    Reply r;
    r.final = Final::None;
    return r;
}

void Registry::add(const std::string& name, Form form, Handler handler)
{
    // A second add for the same pair replaces the handler.
    handlers_[{name, form}] = std::move(handler);
}

void Registry::addAllForms(const std::string& name, Handler handler)
{
    for (Form form : {Form::Execute, Form::Set, Form::Read, Form::Test})
        add(name, form, handler);
}

void Registry::remove(const std::string& name, Form form)
{
    handlers_.erase({name, form});
}

const Handler* Registry::find(const std::string& name, Form form) const
{
    auto it = handlers_.find({name, form});
    // Null means there is no such pair; other forms are not tried. The pointer refers into the
    // registry, so it must not outlive the entry.
    return it == handlers_.end() ? nullptr : &it->second;
}

} // namespace modemsim
