/*
 * Turns the SIM's hex texts into a provider record and works out from it which names to display.
 * The two readers fill separate parts of one record and leave fields alone when the text is
 * unusable, so a caller should start from a zeroed record. isHomeNetwork then weighs the preset
 * verdict, the operator record and the PLMN list just read, and its answer goes to
 * applyDisplayRule. That step comes last because it overwrites the display condition with the
 * status. Nothing is kept between calls.
 */
#include "services/SpnRules.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>
#include <vector>

#include "codec/AlphaId.h"
#include "codec/HexText.h"
#include "pem/PemNetwork.h"
#include "services/TextOut.h"

namespace pem::services::network {

namespace {

constexpr std::string_view kFiller = "FF";
constexpr std::string_view kPlmnListTag = "80";
constexpr std::size_t kPlmnDigits = 6;
// Counted in hex characters, so 126 stands for 63 bytes, the display condition included.
constexpr std::size_t kSpnWorkChars = 126;
constexpr std::size_t kPresetTokens = 21;
constexpr std::size_t kPresetMccChars = 3;
constexpr std::size_t kPresetMncChars = 35;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

u32 decimal(std::string_view text) { return _ParseDwordString(text, 10); }

// Codes compare as numbers, so an MNC written "01" equals one written "1".
struct Plmn {
    u32 mcc;
    u32 mnc;
    bool operator==(const Plmn&) const = default;
};

// The tokens of a ";"-separated list, empty ones skipped.
std::vector<std::string_view> tokens(std::string_view text, std::size_t limit)
{
    std::vector<std::string_view> out;
    // The limit counts kept tokens only; empty ones between two semicolons do not use it up.
    while (!text.empty() && out.size() < limit) {
        const std::size_t end = text.find(';');
        const std::string_view token = text.substr(0, end);
        if (!token.empty()) out.push_back(token);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// The next run of at most n characters without blanks, after leading blanks.
std::string_view nextWord(std::string_view& text, std::size_t n)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    std::size_t length = 0;
    while (length < text.size() && length < n && !isBlank(text[length])) ++length;
    const std::string_view word = text.substr(0, length);
    // The caller's view is shortened, so the next call goes on where this word ended. For "46001"
    // a first call with n = 3 gives "460" and the second gives "01"; a blank between them is
    // optional.
    text.remove_prefix(length);
    return word;
}

} // namespace

u32 _ParseDwordString(std::string_view text, u32 base)
{
    u32 value = 0;
    for (char raw : text) {
        // A NUL ends the number early, so padding behind a shorter text adds nothing.
        if (raw == '\0') break;
        auto c = static_cast<unsigned char>(raw);
        if (base == 16) {
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
            // For "1F", '1' gives 49 - 48 = 1 and 'F' gives 70 - 55 = 15, so the result is 1 * 16
            // + 15 = 31.
            value = value * 16 + (c > 64 ? c - 55u : c - 48u);
        } else {
            value = value * base + (c - 48u);
        }
    }
    return value;
}

void readProviderPlmnList(std::string_view response, _KV_SPN_INFO_T& record)
{
    // Without a filler, find returns npos and substr keeps the whole text.
    const std::string_view data = response.substr(0, response.find(kFiller));
    const std::size_t tag = data.find(kPlmnListTag);
    if (data.empty() || tag == std::string_view::npos) return;
    const std::string_view afterTag = data.substr(tag + kPlmnListTag.size());
    const u32 length = _ParseDwordString(afterTag.substr(0, 2), 16);
    // Each entry takes three bytes, so a length of "0F" (15) means 5 entries. The cap keeps the
    // loop below inside plmnList.
    const auto count = static_cast<std::size_t>(std::min<u32>(length / 3, KV_SPN_PLMN_MAX));
    record.plmnCount = static_cast<s32>(count);
    const std::string_view list = afterTag.substr(std::min<std::size_t>(2, afterTag.size()));
    // Checked before any entry is cut out, so the fixed offsets used in the loop always lie inside
    // the text.
    if (list.size() < kPlmnDigits * count) return;
    // Semi-octets swapped back: MCC1 MCC2 MCC3 MNC3 MNC1 MNC2.
    const std::string digits = CODE_InvertNumbers(list);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view entry = std::string_view(digits).substr(i * kPlmnDigits, kPlmnDigits);
        std::string mnc(entry.substr(4, 2));
        // An F in the fourth place marks a two-digit MNC. "64F010" swaps to "460F01", giving MCC
        // 460 and MNC 1; "130014" swaps to "310041", giving MCC 310 and MNC 410.
        if (entry[3] != 'F' && entry[3] != 'f') mnc += entry[3];
        record.plmnList[i].mcc = static_cast<s32>(decimal(entry.substr(0, 3)));
        record.plmnList[i].mnc = static_cast<s32>(decimal(mnc));
    }
}

void readProviderName(std::string_view response, _KV_SPN_INFO_T& record)
{
    // A text with no more than the condition byte leaves the record as it was.
    if (response.size() <= 2) return;
    std::string work;
    // Stepping by pairs keeps the filler test on byte boundaries: in "4FF0" the two middle
    // characters are not taken for "FF".
    for (std::size_t at = 0; at < response.size() && work.size() < kSpnWorkChars; at += 2) {
        const std::string_view pair = response.substr(at, 2);
        if (pair == kFiller) break;
        work += pair;
    }
    if (work.empty()) return;
    // Stored before the name is decoded, so the condition is kept even when no name follows or
    // decoding fails.
    record.spnStatus = static_cast<s32>(_ParseDwordString(response.substr(0, 2), 16) & 3);
    if (work.size() <= 2) return;
    const auto name = CODE_Usc2orGsm7ToAscDecode(std::string_view(work).substr(2), 0);
    if (!name) return;
    // One place is reserved for the terminator; a longer name is cut at 127 characters.
    const std::size_t n = std::min<std::size_t>(name->size(), KV_SPN_NAME_SIZE - 1);
    std::wmemcpy(record.spnName, name->data(), n);
    record.spnName[n] = L'\0';
}

bool presetListHolds(std::string_view preset, const _KV_RES_ZDON_T& zdon)
{
    std::vector<Plmn> list;
    for (std::string_view token : tokens(preset, kPresetTokens)) {
        const std::string_view mcc = nextWord(token, kPresetMccChars);
        const std::string_view mnc = nextWord(token, kPresetMncChars);
        list.push_back({decimal(mcc), decimal(mnc)});
    }
    // An empty preset never makes a network count as home.
    if (list.empty()) return false;
    const auto text = [](const char* field, std::size_t size) { return bufferText(field, size); };
    const Plmn serving{decimal(text(zdon.servingMcc, sizeof zdon.servingMcc)),
                       decimal(text(zdon.servingMnc, sizeof zdon.servingMnc))};
    const Plmn home{decimal(text(zdon.homeMcc, sizeof zdon.homeMcc)),
                    decimal(text(zdon.homeMnc, sizeof zdon.homeMnc))};
    const auto listed = [&](const Plmn& p) { return std::find(list.begin(), list.end(), p) != list.end(); };
    return listed(serving) && listed(home);
}

bool isHomeNetwork(bool presetSaysHome, const _KV_RES_ZDON_T& zdon, const _KV_SPN_INFO_T& record)
{
    if (presetSaysHome) return true;
    const auto servingMcc = bufferText(zdon.servingMcc, sizeof zdon.servingMcc);
    const auto servingMnc = bufferText(zdon.servingMnc, sizeof zdon.servingMnc);
    // This comparison is on the texts, so "01" and "1" differ here, while the list search below
    // compares numbers.
    if (bufferText(zdon.homeMnc, sizeof zdon.homeMnc) == servingMnc &&
        bufferText(zdon.homeMcc, sizeof zdon.homeMcc) == servingMcc)
        return true;
    const Plmn serving{decimal(servingMcc), decimal(servingMnc)};
    // Clamped again because the record comes from the caller and its count bounds the index into
    // plmnList.
    const auto count = static_cast<std::size_t>(std::clamp<s32>(record.plmnCount, 0, KV_SPN_PLMN_MAX));
    for (std::size_t i = 0; i < count; ++i) {
        const Plmn entry{static_cast<u32>(record.plmnList[i].mcc), static_cast<u32>(record.plmnList[i].mnc)};
        if (entry == serving) return true;
    }
    return false;
}

// The condition picks the column and home the table. Condition 2 gives the provider name alone at
// home and the network name alone elsewhere; condition 1 gives both names in either case.
s32 spnStatusFor(s32 condition, bool home)
{
    // Bit 1: the network name too on the home network; bit 2: the provider
    // name may be left out elsewhere.
    static constexpr std::array<s32, 4> kHome{KV_SPN_PROVIDER_NAME_ONLY, KV_SPN_PROVIDER_AND_NETWORK_NAME,
                                              KV_SPN_PROVIDER_NAME_ONLY, KV_SPN_PROVIDER_AND_NETWORK_NAME};
    static constexpr std::array<s32, 4> kAway{KV_SPN_PROVIDER_AND_NETWORK_NAME, KV_SPN_PROVIDER_AND_NETWORK_NAME,
                                              KV_SPN_NETWORK_NAME_ONLY, KV_SPN_NETWORK_NAME_ONLY};
    if (condition < 0 || condition > 3) return KV_SPN_NETWORK_NAME_ONLY;
    return home ? kHome[static_cast<std::size_t>(condition)] : kAway[static_cast<std::size_t>(condition)];
}

// spnStatus is input and output at once, so this must run only once per record: a second run would
// read the finished status as a display condition.
void applyDisplayRule(_KV_SPN_INFO_T& record, bool home)
{
    record.spnStatus = record.spnName[0] == L'\0' ? KV_SPN_NETWORK_NAME_ONLY : spnStatusFor(record.spnStatus, home);
}

} // namespace pem::services::network
