// The operator list of a network scan (+COPS=?).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

std::string_view trimmed(std::string_view t)
{
    const std::size_t b = t.find_first_not_of(" \t\r\n");
    return b == std::string_view::npos ? std::string_view{} : t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

// The "(...)" groups of the text. Quotes count only inside a group (a line
// the gathering wrapped in quotes leaves quotes between groups); an opening
// bracket outside quotes starts a group afresh, a closing one without a
// group is stray.
std::vector<std::string_view> bracketGroups(std::string_view text)
{
    std::vector<std::string_view> groups;
    std::size_t open = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (open != std::string_view::npos && c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            open = i + 1;
        } else if (!quoted && c == ')' && open != std::string_view::npos) {
            groups.push_back(text.substr(open, i - open));
            open = std::string_view::npos;
        }
    }
    return groups;
}

// The comma-separated fields of a group, quotes taken off.
std::vector<std::string> groupFields(std::string_view group)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : group) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& f : fields) f = std::string(trimmed(f));
    return fields;
}

bool digitsOnly(std::string_view t, std::size_t least, std::size_t most)
{
    return t.size() >= least && t.size() <= most && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// Copies as much of the text as fits, never half a UTF-8 character.
void copyCut(std::string_view text, char* out, std::size_t size)
{
    std::size_t n = std::min(text.size(), size - 1);
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

} // namespace

int COPS_TestATResProcess(const AT_RES_T* response, AT_COPS_LIST_T* list)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    // Each "(...)" group becomes one ";"-separated item; the trailing mode and
    // format lists become items too and read with status 0.
    std::string text(resultText(*response));
    rewriteBrackets(text);
    const auto items = splitItems(text, ";");
    const int count = std::min<int>(items->count, AT_COPS_LIST_MAX);
    int rc = PEM_ERROR_SUCCESS;
    for (int i = 0; i < count; ++i) {
        AT_COPS_ITEM_T& item = list->items[i];
        const std::string line = rewritten(items->items[i]);
        FieldScanner s(line);
        s.readInt(item.status) && s.readText(item.longName, sizeof(item.longName), 64) &&
            s.readText(item.shortName, sizeof(item.shortName)) &&
            s.readText(item.numeric, sizeof(item.numeric), 10) && s.readInt(item.act);
        restore(item.longName);
        restore(item.shortName);
        restore(item.numeric);
        if (s.overflowed()) rc = PEM_ERROR_FALSE;
    }
    list->count = count;
    return rc;
}

int COPS_ReadOperatorScan(const char* text, u32 length, AT_COPS_LIST_T* list)
{
    if (text == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    int count = 0;
    for (const std::string_view group : bracketGroups(std::string_view(text, length))) {
        if (count == AT_COPS_LIST_MAX) break;
        const std::vector<std::string> f = groupFields(group);
        if (f.size() < 4 || !digitsOnly(f[0], 1, 1) || !digitsOnly(f[3], 5, 6)) continue;
        AT_COPS_ITEM_T& item = list->items[count++];
        item = AT_COPS_ITEM_T{};
        item.status = f[0][0] - '0';
        copyCut(f[1], item.longName, sizeof(item.longName));
        copyCut(f[2], item.shortName, sizeof(item.shortName));
        copyCut(f[3], item.numeric, sizeof(item.numeric));
        if (f.size() > 4 && digitsOnly(f[4], 1, 2)) item.act = std::stoi(f[4]);
    }
    list->count = count;
    return PEM_ERROR_SUCCESS;
}
