#pragma once
// Pure rules of the SMS functor: status classes, report classes, part
// lists, time text and the system-message filter.
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/ITeleFunctors.h"

namespace smsrules {

// A read status 0..3 unchanged, anything else 4.
uint32_t StatusClass(int cmgrStatus);
// The report's class from its TP-Status (the first character of the decoded text).
uint32_t ReportClass(const std::wstring& decodedText);
// Splits at every separator; an empty text gives an empty list.
std::vector<std::wstring> Splitreportcontent(const std::wstring& text, wchar_t separator);
// "yyyyMMddhhmmss" (at least 14 digits; shorter texts give the default time).
KIV_RAX_DATE_TIME ParseString(const std::wstring& text);
// The storage indexes of "7;8;9;" (empty entries and a last entry without ";" skipped).
std::vector<uint32_t> PartIndexes(const std::wstring& reservedData);
// "7;" appended for each index.
std::wstring AppendPartIndex(const std::wstring& list, uint32_t index);
// The concatenation key of a part: status class + reference + originator checksum.
unsigned long ConcatenationKey(uint32_t statusClass, uint32_t reference, const std::string& originator);
// The adapter's concatenation reference counter after `value`: wraps modulo 256.
int NextReference(int value);
// The system-message filter: number contains numberPart and content contains textPart.
bool IsSystemMessage(const std::wstring& number, const std::wstring& content, const std::wstring& numberPart,
                     const std::wstring& textPart);

} // namespace smsrules
