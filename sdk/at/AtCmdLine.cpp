// The command line written to the port: "AT" + name + form suffix +
// parameter text + CR.
#include <cstring>
#include <optional>
#include <string_view>

#include "at/AtTable.h"
#include "pem/PemErrors.h"

namespace {

constexpr u16 kCmdCops = 61;
constexpr u16 kCmdDial = 67;
constexpr u16 kCmdBareAt = 7;

std::optional<std::string_view> formSuffix(u8 form)
{
    switch (form) {
    case AT_FORM_EXEC: return "";
    case AT_FORM_SET: return "=";
    case AT_FORM_READ: return "?";
    case AT_FORM_TEST: return "=?";
    case AT_FORM_LINE: return "";
    default: return std::nullopt;
    }
}

} // namespace

int pem::at::buildCmdLine(char* line, const AT_CMD_T& command)
{
    if (command.form == AT_FORM_ABORT) {
        // A lone CR stops a running network search or dial.
        if (command.id != kCmdCops && command.id != kCmdDial) return -1;
        std::strcpy(line, "\r");
        return 1;
    }

    // A line of several commands is the bare AT with the commands as its text.
    if (command.form == AT_FORM_LINE && command.id != kCmdBareAt) return -1;
    const std::optional<std::string_view> suffix = formSuffix(command.form);
    if (!suffix) return -1;

    u32 index = 0;
    if (_Find_Cmd_By_ID(&index, command.id) != PEM_ERROR_SUCCESS) return -1;

    const AT_CMD_ITEM_T* table = nullptr;
    AtEngine_GetTables(&table, nullptr, nullptr, nullptr);
    const AT_CMD_ITEM_T& row = table[index];

    // Both texts are bounded by their fields even when a caller forgot the zero;
    // a line longer than the buffer is cut (and then has no CR). Built in
    // place: no copy of the parameters (a PIN) is left elsewhere.
    // The pieces are short: copied byte by byte up to their first zero byte.
    std::size_t n = 0;
    const auto put = [&](const char* text, std::size_t field) {
        for (std::size_t i = 0; i < field && text[i] != 0 && n < AT_CMD_LINE_SIZE - 1; ++i) line[n++] = text[i];
    };
    put("AT", 2);
    put(row.name, AT_CMD_NAME_SIZE);
    put(suffix->data(), suffix->size());
    put(command.parameters, sizeof(command.parameters));
    put("\r", 1);
    line[n] = 0;
    return static_cast<int>(n);
}

int Bk_Generate_At_Cmd_Line(char* line, const AT_CMD_T* command)
{
    if (line == nullptr || command == nullptr) return PEM_ERROR_BK_FAIL;
    return pem::at::buildCmdLine(line, *command) >= 0 ? PEM_ERROR_SUCCESS : PEM_ERROR_BK_FAIL;
}
