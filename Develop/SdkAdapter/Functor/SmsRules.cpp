/*
 * Turns raw SMS values into the classes, lists, times and keys that callers work with. The
 * functions keep no state and can be called in any order. AppendPartIndex and PartIndexes are a
 * pair: the first writes the list text that the second reads back. ConcatenationKey relies on the
 * originator checksum of CSmsIndexTools.
 */
#include "Functor/SmsRules.h"

#include "Functor/SmsIndexTools.h"

namespace smsrules {

uint32_t StatusClass(int cmgrStatus) { return cmgrStatus >= 0 && cmgrStatus <= 3 ? static_cast<uint32_t>(cmgrStatus) : 4; }

uint32_t ReportClass(const std::wstring& decodedText)
{
    if (decodedText.empty()) return 0;
    // The first character is used as a number: 0 to 2 gives class 0, 3 to 31 class 3, 32 to 63
    // class 1, and higher values class 2. A value of 48 thus gives 1.
    const auto c = static_cast<uint32_t>(decodedText[0]);
    if (c <= 2) return 0;
    if (c <= 31) return 3;
    if (c <= 63) return 1;
    return 2;
}

std::vector<std::wstring> Splitreportcontent(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    if (text.empty()) return pieces;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        if (at == std::wstring::npos) {
            // The rest is added even when empty, so "a,b," split at "," gives "a", "b" and "".
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

KIV_RAX_DATE_TIME ParseString(const std::wstring& text)
{
    KIV_RAX_DATE_TIME time;
    if (text.size() < 14) return time;
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            // The -1 marks a non-digit, and one such field makes the whole result the default
            // time. Characters after the first 14 are not read.
            if (text[i] < L'0' || text[i] > L'9') return -1;
            value = value * 10 + (text[i] - L'0');
        }
        return value;
    };
    const int parts[6] = {number(0, 4), number(4, 2), number(6, 2), number(8, 2), number(10, 2), number(12, 2)};
    for (int p : parts)
        if (p < 0) return time;
    time.year = static_cast<uint16_t>(parts[0]);
    time.month = static_cast<uint16_t>(parts[1]);
    time.day = static_cast<uint16_t>(parts[2]);
    time.hour = static_cast<uint16_t>(parts[3]);
    time.minute = static_cast<uint16_t>(parts[4]);
    time.second = static_cast<uint16_t>(parts[5]);
    return time;
}

std::vector<uint32_t> PartIndexes(const std::wstring& reservedData)
{
    std::vector<uint32_t> indexes;
    std::size_t from = 0;
    for (;;) {
        const auto at = reservedData.find(L';', from);
        if (at == std::wstring::npos) return indexes;
        const std::wstring entry = reservedData.substr(from, at - from);
        // Moves on before the entry is checked, so that a skipped entry cannot stall the loop.
        from = at + 1;
        if (entry.empty() || entry.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        indexes.push_back(static_cast<uint32_t>(std::stoul(entry)));
    }
}

std::wstring AppendPartIndex(const std::wstring& list, uint32_t index) { return list + std::to_wstring(index) + L";"; }

unsigned long ConcatenationKey(uint32_t statusClass, uint32_t reference, const std::string& originator)
{
    // Class 1, reference 5 and originator "+12" give 1+5+3 = 9.
    return statusClass + reference + static_cast<unsigned long>(CSmsIndexTools::ComputeSumForSmsOA(originator));
}

int NextReference(int value) { return (value + 1) % 256; }

bool IsSystemMessage(const std::wstring& number, const std::wstring& content, const std::wstring& numberPart,
                     const std::wstring& textPart)
{
    // An empty part would be found in every text, so it turns the filter off instead.
    if (numberPart.empty() || textPart.empty()) return false;
    return number.find(numberPart) != std::wstring::npos && content.find(textPart) != std::wstring::npos;
}

} // namespace smsrules
