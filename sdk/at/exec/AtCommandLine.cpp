#include "at/exec/AtCommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "at/AtOkGather.h"
#include "at/AtQuoteSearch.h"
#include "at/AtTable.h"
#include "at/transport/AtTimeouts.h"
#include "at/transport/AtTransport.h"
#include "pem/PemErrors.h"

namespace pem::at::exec {
namespace {

constexpr u16 kLineOnBareAt = 7;
// "AT", the text and the CR fit the line buffer.
constexpr std::size_t kLineTextRoom = AT_CMD_LINE_SIZE - 4;

const char* commandLineSuffix(AtCmdForm form)
{
    switch (form) {
    case AT_FORM_EXEC: return "";
    case AT_FORM_SET: return "=";
    case AT_FORM_READ: return "?";
    case AT_FORM_TEST: return "=?";
    default: return nullptr;
    }
}

// The name a line of an answer bears: the text before its first ": " outside
// quotes; empty for a line without one.
std::string_view nameOfAnswerLine(std::string_view line)
{
    const std::size_t colon = findOutsideQuotes(line, ": ");
    return colon == npos ? std::string_view{} : line.substr(0, colon);
}

} // namespace

std::string_view linesNamed(std::string_view body, std::string_view name)
{
    std::size_t first = npos, last = npos, at = 0;
    while (at < body.size()) {
        const std::size_t end = std::min(findOutsideQuotes(body, "\r\n", at), body.size());
        const std::string_view line = body.substr(at, end - at);
        if (!line.empty()) {
            const std::string_view lineName = nameOfAnswerLine(line);
            if (first == npos) {
                if (lineName == name) first = at, last = end;
            } else if (lineName.empty() || lineName == name) {
                last = end;
            } else {
                break;
            }
        }
        at = std::min(end + 2, body.size());
    }
    return first == npos ? std::string_view{} : body.substr(first, last - first);
}

bool AtCommandLine::add(u16 id, AtCmdForm form, std::string_view parameters)
{
    const char* suffix = commandLineSuffix(form);
    u32 index = 0;
    if (suffix == nullptr || _Find_Cmd_By_ID(&index, id) != PEM_ERROR_SUCCESS) return false;
    if (parameters.find_first_of(std::string_view("\r\n\x1A\x1B;\"\0", 7)) != std::string_view::npos) return false;
    const AT_CMD_ITEM_T* table = nullptr;
    AtEngine_GetTables(&table, nullptr, nullptr, nullptr);
    const std::string name(table[index].name, strnlen(table[index].name, AT_CMD_NAME_SIZE));
    if (name.empty()) return false; // the bare AT has nothing to add
    const auto readsName = [&](const Part& part) { return part.form != AT_FORM_SET && part.name == name; };
    if (form != AT_FORM_SET && std::any_of(parts_.begin(), parts_.end(), readsName)) return false;

    std::string command = name + suffix;
    command.append(parameters);
    if (text_.size() + (text_.empty() ? 0 : 1) + command.size() > kLineTextRoom) return false;
    if (!text_.empty()) text_ += ';';
    text_ += command;
    parts_.push_back({id, form, name, {}});
    timeoutSeconds_ += AtCmd_GetTimeout(id, static_cast<u8>(form));
    return true;
}

int AtCommandLine::run()
{
    for (Part& part : parts_) part.answer.clear();
    if (parts_.empty()) return PEM_ERROR_FALSE;
    // Both records are large: on the heap, whatever thread runs the line. The
    // response's 100 KB text is not cleared first: the answer is copied in with
    // its terminator, and it is read only once an OK was delivered. Clearing it
    // took the resting network refresh milliseconds a pass: its 25 pages, given
    // back to the system with the record, faulted in again on every line.
    auto command = std::make_unique<AT_CMD_T>();
    auto response = std::make_unique_for_overwrite<AT_RES_T>();
    clearResponseHead(*response);
    command->id = kLineOnBareAt;
    command->form = AT_FORM_LINE;
    std::memcpy(command->parameters, text_.data(), text_.size());
    if (SendCmdToBack(command.get(), response.get(), timeoutSeconds_) != 0 || response->kind != AT_KIND_OK) {
        return PEM_ERROR_FALSE;
    }
    split(std::string_view(response->text, strnlen(response->text, sizeof response->text)));
    return PEM_ERROR_SUCCESS;
}

void AtCommandLine::split(std::string_view body)
{
    const AtTables tables = engineTables();
    std::string named;
    for (Part& part : parts_) {
        if (part.form == AT_FORM_SET) continue; // a switch answers with its final result only
        const std::string_view lines = linesNamed(body, part.name);
        if (lines.empty()) continue;
        AT_CMD_T waiting{};
        waiting.id = part.id;
        waiting.form = static_cast<u8>(part.form);
        named.assign("\r\n").append(lines);
        if (!gatherOkBody(named, waiting, tables, part.answer)) part.answer.clear();
    }
}

std::string_view AtCommandLine::answer(std::size_t i) const
{
    return i < parts_.size() ? std::string_view(parts_[i].answer) : std::string_view{};
}

} // namespace pem::at::exec
