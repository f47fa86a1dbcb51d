// The command line written to the port: "AT" + name + form suffix +
// parameter text + CR.
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "at/AtTable.h"
#include "pem/PemErrors.h"

namespace {

constexpr u16 kCmdCops = 61;
constexpr u16 kCmdDial = 67;
constexpr u16 kCmdBareAt = 7;

// The suffix of each form, from AT_FORM_EXEC to AT_FORM_LINE (a table, so
// every form takes the same road); nullopt for the abort and unknown forms.
std::optional<std::string_view> formSuffix(u8 form)
{
    static constexpr std::string_view kSuffixes[] = {"", "=", "?", "=?", "", ""};
    static_assert(AT_FORM_LINE - AT_FORM_EXEC + 1 == std::size(kSuffixes));
    if (form < AT_FORM_EXEC || form > AT_FORM_LINE || form == AT_FORM_ABORT) return std::nullopt;
    return kSuffixes[form - AT_FORM_EXEC];
}

} // namespace

int pem::at::buildCmdLine(char* line, const AT_CMD_T& command)
{
    if (command.form == AT_FORM_ABORT) [[unlikely]] {
        // A lone CR stops a running network search or dial.
        if (command.id != kCmdCops && command.id != kCmdDial) return -1;
        std::strcpy(line, "\r");
        return 1;
    }

    // A line of several commands is the bare AT with the commands as its text.
    if (command.form == AT_FORM_LINE && command.id != kCmdBareAt) return -1;
    const std::optional<std::string_view> suffix = formSuffix(command.form);
    if (!suffix) return -1;

    const AT_CMD_ITEM_T* const row = cmdRowOf(command.id);
    if (row == nullptr) return -1;

    // Both texts are bounded by their fields even when a caller forgot the zero;
    // a line longer than the buffer is cut (and then has no CR). Built in
    // place: no copy of the parameters (a PIN) is left elsewhere.
    // The pieces are short: copied byte by byte up to their first zero byte.
    std::size_t n = 2;
    const auto put = [&](const char* text, std::size_t field) {
        for (std::size_t i = 0; i < field && text[i] != 0 && n < AT_CMD_LINE_SIZE - 1; ++i) line[n++] = text[i];
    };
    line[0] = 'A';
    line[1] = 'T';
    put(row->name, AT_CMD_NAME_SIZE);
    put(suffix->data(), suffix->size());
    put(command.parameters, sizeof(command.parameters));
    if (n < AT_CMD_LINE_SIZE - 1) line[n++] = '\r';
    line[n] = 0;
    return static_cast<int>(n);
}

int Bk_Generate_At_Cmd_Line(char* line, const AT_CMD_T* command)
{
    if (line == nullptr || command == nullptr) return PEM_ERROR_BK_FAIL;
    return pem::at::buildCmdLine(line, *command) >= 0 ? PEM_ERROR_SUCCESS : PEM_ERROR_BK_FAIL;
}
