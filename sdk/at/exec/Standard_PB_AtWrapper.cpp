// Phonebook executors: +CPBS, +CPBR, +CPBW, +CPBF.
#include "at/exec/Standard_PB_AtWrapper.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "Public/SdkConfig.h"
#include "at/AtParamCheck.h"
#include "at/AtParsers.h"
#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kCpbs = 56;
constexpr u16 kCpbr = 57;
constexpr u16 kCpbw = 58;
constexpr u16 kCpbf = 59;

constexpr const char* kDialCharacters = "0123456789*#+pPwW,";

// "SM" for the SIM book, "ME" for the phone's own.
const char* storageName(s32 storage) { return storage == AT_PB_STORAGE_SIM ? "SM" : "ME"; }

bool isNumber(const char* number, std::size_t size)
{
    // strnlen stops at the end of the field, so n == size means that no terminator was found and
    // the field is refused. An empty number is allowed, since CPBW_Set needs it for deletion and
    // for entries with a name only.
    const std::size_t n = strnlen(number, size);
    if (n == size) return false;
    return n == 0 || AtParam_CheckCharset(number, kDialCharacters, static_cast<u32>(n)) == PEM_ERROR_SUCCESS;
}

// Reads a decimal number and moves past it.
bool takeInt(std::string_view& text, s32& out)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const char* begin = text.data() + i;
    // from_chars takes a minus sign but no leading blanks, hence the loop above. On a failure it
    // leaves out unchanged, and text is not moved either.
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    if (ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool skip(std::string_view& text, char c)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Blanks in front are dropped even when c does not follow, so a failed skip may still shorten
    // text.
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

namespace pem::at::exec {

bool readPhonebookRange(std::string_view data, s32* values)
{
    s32 read[AT_CPBR_TEST_COUNT] = {};
    // The dash is taken by skip before the second number; left in place, it would make takeInt
    // read "-250" as a negative value. "(1-250),40,14" gives 1, 250, 40, 14 and four zeros.
    if (!skip(data, '(') || !takeInt(data, read[0]) || !skip(data, '-') || !takeInt(data, read[1]) ||
        !skip(data, ')')) {
        return false;
    }
    // The lengths follow after commas (or blanks, once normalised).
    for (int i = 2; i < AT_CPBR_TEST_COUNT; ++i) {
        // The result is not needed: without a comma, takeInt still finds a number after blanks.
        // The first one that fails ends the loop, and the rest stay 0.
        skip(data, ',');
        if (!takeInt(data, read[i])) break;
    }
    std::copy(std::begin(read), std::end(read), values);
    return true;
}

} // namespace pem::at::exec

int CPBS_Set(s32 storage)
{
    return runCommandWith(kCpbs, AT_FORM_SET, "\"%s\"", storageName(storage));
}

int CPBS_Read(s32* used, s32* total)
{
    if (used == nullptr || total == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpbs, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields fields(exchange.data());
    char name[16] = {};
    // The name of the book has to be read to reach the numbers behind it. The && chain stops at
    // the first field that fails, so no later field is read out of place.
    fields.readText(name) && fields.readInt(*used) && fields.readInt(*total);
    return PEM_ERROR_SUCCESS;
}

int CPBR_Test(s32* values)
{
    if (values == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpbr, AT_FORM_TEST);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // A range that does not parse leaves values as the caller set them, and the result is still
    // success.
    readPhonebookRange(exchange.data(), values);
    return PEM_ERROR_SUCCESS;
}

int CPBR_Set(s32 first, s32 last, AT_PB_LIST_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpbr, AT_FORM_SET);
    if (exchange.params("%d,%d", first, last) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() != PEM_ERROR_SUCCESS) {
        // An error that only means no entries is told apart from a real failure and turned into
        // success with a count of 0.
        if (!answeredNotFound(exchange)) return PEM_ERROR_FALSE;
        list->count = 0; // nothing stored there
        return PEM_ERROR_SUCCESS;
    }
    CPBR_SetATResProcess(&exchange.response(), list);
    return PEM_ERROR_SUCCESS;
}

int CPBW_Set(const AT_CPBW_PARA_T* entry)
{
    if (entry == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    if (!isNumber(entry->number, sizeof(entry->number)) || checkText(entry->text, sizeof(entry->text) - 1) != 0) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    // An entry with neither number nor text is a deletion and is sent with its index alone, so it
    // has to be caught before the full form is built.
    if (entry->number[0] == 0 && entry->text[0] == 0) {
        if (entry->index == -1) return PEM_ERROR_FALSE;
        return runCommandWith(kCpbw, AT_FORM_SET, "%d", entry->index);
    }
    char index[12] = {};
    char type[12] = {};
    // Index 0 leaves both index and type empty: number "123" and text "Bob" become ,"123",,"Bob"
    // while index 5 with type 129 gives 5,"123",129,"Bob". Twelve bytes hold the longest s32, 11
    // characters with its sign, and the terminator.
    if (entry->index != 0) std::snprintf(index, sizeof index, "%d", entry->index);
    if (entry->index != 0 && entry->type != 0) std::snprintf(type, sizeof type, "%d", entry->type);
    return runCommandWith(kCpbw, AT_FORM_SET, "%s,\"%s\",%s,\"%s\"", index, entry->number, type, entry->text);
}

int CPBF_Set(AT_CPBF_PARA_T text, AT_PB_LIST_T* list)
{
    if (list == nullptr || checkText(text.text, sizeof(text.text) - 1) != 0) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpbf, AT_FORM_SET);
    if (exchange.params("\"%s\"", text.text) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    // Every failed run gives PEM_ERROR_FALSE; there is no not-found case as in CPBR_Set.
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    CPBF_SetATResProcess(&exchange.response(), list);
    return PEM_ERROR_SUCCESS;
}
