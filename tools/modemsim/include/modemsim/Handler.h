#pragma once
// What a command handler sees and answers, and the registry handlers live in.
//
// Adding a command: write a handler in a family file under src/families/ and
// register it there with Registry::add(name, form, handler). Names are upper
// case without the "AT": "+CGMI", "E", "I", "&F"; the bare "AT" is "".
#include "modemsim/State.h"
#include "modemsim/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modemsim {

struct Request {
    std::string name;  // "+CGMI"
    Form form = Form::Execute;
    std::string args;  // text after "=" (set) or after a basic command letter ("0" of "E0")
    PortId port;       // where it arrived
};

// Splits set-form arguments at commas outside double quotes and removes the
// quotes of each field ("1,\"a,b\"" -> {"1", "a,b"}).
std::vector<std::string> splitArgs(const std::string& args);

struct Reply;
using BodyHandler = std::function<Reply(ModemState&, const Request&, const std::string& body)>;

// The answer to one command.
struct Reply {
    enum class Final { Ok, Error, CmeError, CmsError, Text, Prompt, None };

    std::vector<std::string> lines; // information lines, each framed "\r\n<line>\r\n"
    Final final = Final::Ok;
    std::string finalText;          // CME text, CMS number or the Text final ("CONNECT")
    BodyHandler body;               // Prompt: called with the body once 0x1A arrives
    std::vector<std::string> after; // unsolicited lines sent after the final result

    // Unsolicited lines for another port, sent once the answer is out, on
    // the first port of the role (the at port for Role::At).
    struct Notice {
        Role role;
        std::string line;
    };
    std::vector<Notice> notices;

    static Reply ok(std::vector<std::string> lines = {});
    static Reply error();
    static Reply cme(std::string text);    // "+CME ERROR: <text>"
    static Reply cms(int code);            // "+CMS ERROR: <n>"
    static Reply text(std::string final);  // a final result of its own: "CONNECT", "NO CARRIER"
    static Reply prompt(BodyHandler body); // "\r\n> ", then the body up to 0x1A
    static Reply none();                   // no answer at all
};

using Handler = std::function<Reply(ModemState&, const Request&)>;

class Registry {
public:
    void add(const std::string& name, Form form, Handler handler);
    // Registers one handler for all four forms.
    void addAllForms(const std::string& name, Handler handler);
    void remove(const std::string& name, Form form);
    // nullptr when nothing is registered.
    const Handler* find(const std::string& name, Form form) const;

private:
    std::map<std::pair<std::string, Form>, Handler> handlers_;
};

// Fills a registry with the handlers of a family ("standard", "lte", "icera",
// "cdma"). Throws ProfileError for an unknown family.
void registerFamily(Registry& registry, const std::string& family);

} // namespace modemsim
