// The operator list of a network scan (+COPS=?).
#include <algorithm>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Public/PemVariant.h"
#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "at/AtText.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

std::string_view trimmed(std::string_view t)
{
    const std::size_t b = t.find_first_not_of(" \t\r\n");
    return b == std::string_view::npos ? std::string_view{} : t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

// An access technology a modem left behind a group's closing bracket,
// ",7)" in "(2,\"A\",\"A\",\"26201\"),7)": its digits, or nothing.
std::string_view strayTechnology(std::string_view between)
{
    const std::size_t comma = between.find_first_not_of(" \t\r\n\"");
    if (comma == std::string_view::npos || between[comma] != ',') return {};
    const std::string_view digits = trimmed(between.substr(comma + 1));
    const bool ok = !digits.empty() && digits.size() <= 2 &&
                    digits.find_first_not_of("0123456789") == std::string_view::npos;
    return ok ? digits : std::string_view{};
}

// The "(...)" groups of the text. Quotes count only inside a group (a line
// the gathering wrapped in quotes leaves quotes between groups); an opening
// bracket outside quotes starts a group afresh, a closing one without a
// group is stray. A stray one right after a group's number, behind which
// only its access technology stands, closes that group instead.
std::vector<std::string> bracketGroups(std::string_view text)
{
    std::vector<std::string> groups;
    std::size_t open = std::string_view::npos;
    std::size_t lastClose = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (open != std::string_view::npos && c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            open = i + 1;
            lastClose = std::string_view::npos;
        } else if (!quoted && c == ')' && open != std::string_view::npos) {
            groups.emplace_back(text.substr(open, i - open));
            open = std::string_view::npos;
            lastClose = i;
        } else if (!quoted && c == ')' && lastClose != std::string_view::npos) {
            const std::string_view technology = strayTechnology(text.substr(lastClose + 1, i - lastClose - 1));
            if (!technology.empty()) {
                groups.back() += ',';
                groups.back() += technology;
            }
            lastClose = std::string_view::npos;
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

// A numeric code: MCC and MNC (5 or 6 digits); longer ones are kept as
// given while they fit the record's field.
constexpr std::size_t kNumericLeast = 5;
constexpr std::size_t kNumericMost = sizeof(AT_COPS_ITEM_T::numeric) - 1;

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

// Some modems answer the scan with every text as UCS-2 hex although the
// character set is IRA. The numeric code tells: four hex digits per
// character, all of them digits once decoded. Such a row's texts are
// decoded; any other row stays as sent.
std::optional<std::string> ucs2HexText(std::string_view hex)
{
    if (hex.empty() || hex.size() % 4 != 0 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return ucs2BeToUtf8(bytes);
}

void decodeUcs2Row(std::vector<std::string>& fields)
{
    const auto numeric = ucs2HexText(fields[3]);
    if (!numeric || !digitsOnly(*numeric, kNumericLeast, kNumericMost)) return;
    fields[3] = *numeric;
    for (std::size_t i = 1; i <= 2; ++i) {
        if (auto name = ucs2HexText(fields[i])) fields[i] = *name;
    }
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
            s.readText(item.shortName, sizeof(item.shortName), pem::variant::kOperatorShortNameMax) &&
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
    for (const std::string& group : bracketGroups(std::string_view(text, length))) {
        if (count == AT_COPS_LIST_MAX) break;
        std::vector<std::string> f = groupFields(group);
        if (f.size() >= 4) decodeUcs2Row(f);
        if (f.size() < 4 || !digitsOnly(f[0], 1, 1) || !digitsOnly(f[3], kNumericLeast, kNumericMost)) continue;
        AT_COPS_ITEM_T& item = list->items[count++];
        item = AT_COPS_ITEM_T{};
        item.status = f[0][0] - '0';
        copyCut(f[1], item.longName, sizeof(item.longName));
        copyCut(f[2], item.shortName, std::min(sizeof(item.shortName), pem::variant::kOperatorShortNameMax + 1));
        copyCut(f[3], item.numeric, sizeof(item.numeric));
        if (f.size() > 4 && digitsOnly(f[4], 1, 2)) item.act = std::stoi(f[4]);
    }
    list->count = count;
    return PEM_ERROR_SUCCESS;
}
