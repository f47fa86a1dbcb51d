#pragma once
// Several commands written as one command line ("AT+CSQ;+CREG?;+ZPAS?"), as
// modems take them: one write, the answers in the commands' order and one
// final result for them all, so a run of queries costs the port one exchange.
// A modem stops a line at its first failing command and answers only that
// failure: a line that does not end in "OK" tells nothing of its commands,
// and the caller sends them one at a time instead. Only for queries and
// switches: a line never carries a code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "at/AtRecords.h"
#include "pem/PemTypes.h"

namespace pem::at::exec {

class AtCommandLine {
public:
    // Adds a command with its parameter text ("2" for AT+CREG=2). false, and
    // nothing added, for an unknown command, a text that could end the line or
    // start another command (CR, LF, 0x1A, 0x1B, ';', '"'), a full line, or a
    // second reading command of the same name (their answers look alike).
    bool add(u16 id, AtCmdForm form, std::string_view parameters = {});

    // Writes the line and waits for its final result, as long as its commands'
    // time-outs together. PEM_ERROR_SUCCESS when it ended in "OK" (the answers
    // are then read), PEM_ERROR_FALSE otherwise or for an empty line.
    int run();

    // The answer of the i-th command added, as the command alone receives it
    // (its information lines gathered); empty for a set command, a command
    // that answered nothing, and before a successful run.
    std::string_view answer(std::size_t i) const;

    // The line's text after "AT" ("+CSQ;+CREG=2").
    const std::string& text() const { return text_; }

private:
    struct Part {
        u16 id;
        AtCmdForm form;
        std::string name;
        std::string answer;
    };
    // Hands each reading command the lines of the body that bear its name.
    void split(std::string_view body);

    std::vector<Part> parts_;
    std::string text_;
    u32 timeoutSeconds_ = 0;
};

// The information lines of `body` (the text before a final result, lines
// ending in CR LF) that answer the command `name`: from the first line
// beginning "<name>: " through the lines after it that bear the same name or
// none (a PDU line). An empty view when none stands there.
std::string_view linesNamed(std::string_view body, std::string_view name);

} // namespace pem::at::exec
