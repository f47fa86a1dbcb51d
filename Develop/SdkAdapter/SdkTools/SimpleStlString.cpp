// The narrow and wide string kit. Trim, replace and case work the same on
// both widths, so they are written once as templates over the character type.
#include "SdkTools/SimpleStlString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Thrown as a bare C string, so a handler has to catch const char*; catching std::exception misses
// it.
const char* const kBadFormatSize = "Invalide parameter,FormatBufferSize <=0";

// S is the string class being changed and P the plain standard string of the pattern. They are
// separate parameters because the callers pass a derived class with a base-class pattern, which
// one deduced type could not match.
template <class S, class P>
void trimRight(S& s, const P& pattern)
{
    // An empty pattern matches at every end and removes nothing, so without this check the loop
    // would never finish.
    if (pattern.empty() || pattern.size() > s.size()) return;
    // The size test comes first so that the subtraction cannot wrap below zero. Trimming "ab" from
    // "abab" leaves "ab", then "", and there the size test ends the loop.
    while (s.size() >= pattern.size() && s.compare(s.size() - pattern.size(), pattern.size(), pattern) == 0)
        s.erase(s.size() - pattern.size());
}

// The mirror of trimRight: whole copies of the pattern go from the front, so "0012" trimmed of
// "00" gives "12", while "012" stays as it is.
template <class S, class P>
void trimLeft(S& s, const P& pattern)
{
    if (pattern.empty() || pattern.size() > s.size()) return;
    while (s.size() >= pattern.size() && s.compare(0, pattern.size(), pattern) == 0) s.erase(0, pattern.size());
}

// ASCII only: other characters (bytes above 127 included) stay as they are.
template <class S>
void changeCase(S& s, bool upper)
{
    for (auto& c : s) {
        // The two cases of an ASCII letter lie 32 apart: 'a' is 97 and 'A' is 65. Both tests also
        // check the direction, so a letter just raised is not lowered again by the next line.
        if (upper && c >= 'a' && c <= 'z') c = c - 32;
        if (!upper && c >= 'A' && c <= 'Z') c = c + 32;
    }
}

// Replaces one match at or after start. The result tells replaceAll where to go on, and -1 covers
// three cases: nothing to search for, no match, and a replacement that ended the string. So -1
// does not prove that nothing was replaced.
template <class S, class P>
long replaceFirst(S& s, const P& from, const P& to, std::size_t start)
{
    if (from.empty() || start > s.size()) return -1;
    const auto at = s.find(from, start);
    if (at == S::npos) return -1;
    s.replace(at, from.size(), to);
    // The search resumes behind the inserted text, never inside it, so replacing "a" with "aa"
    // ends. For "aXbX" with X replaced by "YY", the first call makes "aYYbX" and returns 3; the
    // second makes "aYYbYY", where 6 is the end, and returns -1.
    const std::size_t behind = at + to.size();
    return behind >= s.size() ? -1 : static_cast<long>(behind);
}

template <class S, class P>
void replaceAll(S& s, const P& from, const P& to)
{
    long next = replaceFirst(s, from, to, 0);
    while (next != -1) next = replaceFirst(s, from, to, static_cast<std::size_t>(next));
}

// Value of one hexadecimal digit in either case, or -1 for any other character. Takes an int so
// that both narrow and wide callers can use it.
int hexValue(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One pair of hexadecimal digits as "%X" reads it: a bad first digit reads
// nothing (0), a bad second digit stops after the first.
int readPair(int hi, int lo)
{
    // Worked through: "4F" gives 4 * 16 + 15 = 79, "4G" gives 4 and "G4" gives 0. A result of 0
    // can therefore mean "00" or a bad pair.
    const int h = hexValue(hi);
    if (h < 0) return 0;
    const int l = hexValue(lo);
    return l < 0 ? h : h * 16 + l;
}

} // namespace

// ---- CSimpleStlStringA ------------------------------------------------------

CSimpleStlStringA& CSimpleStlStringA::operator=(const CSimpleStlStringA& other)
{
    if (this == &other) return *this;
    std::string::operator=(other);
    // The format buffer size travels with the text on assignment; a string built from a
    // std::string or a C string starts at the default instead.
    m_FormatBufferSize = other.m_FormatBufferSize;
    return *this;
}

void CSimpleStlStringA::SetFormatBufferSize(unsigned long size)
{
    // Checked before the store, so a refused 0 leaves the earlier size in force.
    if (size == 0) throw kBadFormatSize;
    m_FormatBufferSize = size;
}

CSimpleStlStringA& CSimpleStlStringA::Format(const char* format, ...)
{
    // One byte more than the limit, for the terminator: at the default of 1024 the result holds up
    // to 1024 characters and the rest is cut off without notice. Printing into a separate buffer
    // also lets an argument point into this string's own text.
    std::string buffer(m_FormatBufferSize + 1, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // Assigning through c_str() stops at the first zero, so the unused rest of the buffer does not
    // become part of the string.
    assign(buffer.c_str());
    return *this;
}

bool CSimpleStlStringA::operator==(const CSimpleStlStringA& other) const
{
    // strcmp stops at the first zero byte, so text behind an embedded zero does not count, unlike
    // in std::string's own comparison. The ordering operators below use the same rule and so agree
    // with equality.
    return this == &other || std::strcmp(c_str(), other.c_str()) == 0;
}
// A null pointer compares as the empty string.
bool CSimpleStlStringA::operator==(const char* other) const { return std::strcmp(c_str(), other ? other : "") == 0; }
bool CSimpleStlStringA::operator<(const CSimpleStlStringA& other) const { return std::strcmp(c_str(), other.c_str()) < 0; }
bool CSimpleStlStringA::operator>(const CSimpleStlStringA& other) const { return std::strcmp(c_str(), other.c_str()) > 0; }
bool CSimpleStlStringA::operator>(const char* other) const { return std::strcmp(c_str(), other ? other : "") > 0; }

CSimpleStlStringA CSimpleStlStringA::operator+(const CSimpleStlStringA& other) const
{
    // The casts choose the standard library's operator+; without them this operator would call
    // itself. The sum is a new string with the default format buffer size.
    return CSimpleStlStringA(static_cast<const std::string&>(*this) + static_cast<const std::string&>(other));
}
CSimpleStlStringA CSimpleStlStringA::operator+(const char* other) const
{
    return CSimpleStlStringA(static_cast<const std::string&>(*this) + (other ? other : ""));
}

CSimpleStlStringA& CSimpleStlStringA::TrimLeft(const std::string& p) { trimLeft(*this, p); return *this; }
CSimpleStlStringA& CSimpleStlStringA::TrimRight(const std::string& p) { trimRight(*this, p); return *this; }
// The left side goes first, which matters when matches overlap: "ababa" trimmed of "aba" becomes
// "ba", and the right side then finds nothing to remove.
CSimpleStlStringA& CSimpleStlStringA::Trim(const std::string& p) { return TrimLeft(p).TrimRight(p); }
CSimpleStlStringA& CSimpleStlStringA::MakeLower() { changeCase(*this, false); return *this; }
CSimpleStlStringA& CSimpleStlStringA::MakeUpper() { changeCase(*this, true); return *this; }

long CSimpleStlStringA::ReplaceFirst(const std::string& from, const std::string& to, std::size_t start)
{
    return replaceFirst(*this, from, to, start);
}
CSimpleStlStringA& CSimpleStlStringA::Replace(const std::string& from, const std::string& to)
{
    replaceAll(*this, from, to);
    return *this;
}

// The size counts the terminator, so "hello" into a buffer of 4 gives "hel" and a zero. A null
// buffer or a size of 0 leaves everything untouched.
void CSimpleStlStringA::CopyToCharBuffer(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0) return;
    const std::size_t n = std::min(length(), size - 1);
    std::memcpy(buffer, data(), n);
    buffer[n] = '\0';
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". Only an empty
// string gives no parts at all.
std::vector<CSimpleStlStringA> CSimpleStlStringA::Splite(char separator) const
{
    std::vector<CSimpleStlStringA> parts;
    if (empty()) return parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = find(separator, from);
        if (at == npos) {
            parts.emplace_back(substr(from));
            return parts;
        }
        parts.emplace_back(substr(from, at - from));
        from = at + 1;
    }
}

// ---- CSimpleStlStringW ------------------------------------------------------

CSimpleStlStringW& CSimpleStlStringW::operator=(const CSimpleStlStringW& other)
{
    if (this == &other) return *this;
    std::wstring::operator=(other);
    m_FormatBufferSize = other.m_FormatBufferSize;
    return *this;
}

void CSimpleStlStringW::SetFormatBufferSize(unsigned long size)
{
    if (size == 0) throw kBadFormatSize;
    m_FormatBufferSize = size;
}

bool CSimpleStlStringW::operator==(const CSimpleStlStringW& other) const
{
    return this == &other || std::wcscmp(c_str(), other.c_str()) == 0;
}
bool CSimpleStlStringW::operator<(const CSimpleStlStringW& other) const { return std::wcscmp(c_str(), other.c_str()) < 0; }
CSimpleStlStringW CSimpleStlStringW::operator+(const CSimpleStlStringW& other) const
{
    return CSimpleStlStringW(static_cast<const std::wstring&>(*this) + static_cast<const std::wstring&>(other));
}

CSimpleStlStringW& CSimpleStlStringW::TrimLeft(const std::wstring& p) { trimLeft(*this, p); return *this; }
CSimpleStlStringW& CSimpleStlStringW::TrimRight(const std::wstring& p) { trimRight(*this, p); return *this; }
CSimpleStlStringW& CSimpleStlStringW::Trim(const std::wstring& p) { return TrimLeft(p).TrimRight(p); }
CSimpleStlStringW& CSimpleStlStringW::MakeLower() { changeCase(*this, false); return *this; }
CSimpleStlStringW& CSimpleStlStringW::MakeUpper() { changeCase(*this, true); return *this; }

long CSimpleStlStringW::ReplaceFirst(const std::wstring& from, const std::wstring& to, std::size_t start)
{
    return replaceFirst(*this, from, to, start);
}
CSimpleStlStringW& CSimpleStlStringW::Replace(const std::wstring& from, const std::wstring& to)
{
    replaceAll(*this, from, to);
    return *this;
}

CSimpleStlStringW CSimpleStlStringW::Left(std::size_t n) const
{
    // When n reaches the length the whole string is copied, its format buffer size included; a
    // shorter piece gets the default size.
    return n < length() ? CSimpleStlStringW(substr(0, n)) : *this;
}
CSimpleStlStringW CSimpleStlStringW::Right(std::size_t n) const
{
    if (n == 0) return CSimpleStlStringW();
    return n < length() ? CSimpleStlStringW(substr(length() - n)) : *this;
}

// The count is in wide characters, not bytes, and includes the terminator; passing a sizeof here
// would allow writes past the end.
void CSimpleStlStringW::CopyToWideCharBuffer(wchar_t* buffer, std::size_t count) const
{
    if (buffer == nullptr || count == 0) return;
    const std::size_t n = std::min(length(), count - 1);
    std::wmemcpy(buffer, data(), n);
    buffer[n] = L'\0';
}

CSimpleStlStringW CSimpleStlStringW::FromByteString(const std::basic_string<unsigned char>& bytes)
{
    CSimpleStlStringW out;
    for (unsigned char b : bytes) out.push_back(static_cast<wchar_t>(b));
    return out;
}

std::basic_string<unsigned char> CSimpleStlStringW::AscStringToByteString() const
{
    std::basic_string<unsigned char> out;
    // Undoes FromByteString exactly, since those characters are all below 256. A larger one loses
    // its upper bits: 0x20AC becomes 0xAC.
    for (wchar_t c : *this) out.push_back(static_cast<unsigned char>(c & 0xFF));
    return out;
}

// ---- tools ------------------------------------------------------------------

CSimpleStlStringA CCSimpleStlStringATools::StringToHex(const std::string& text)
{
    return ByteArrayToHexString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(text.size()));
}
CSimpleStlStringA CCSimpleStlStringATools::StringToHex(const unsigned char* bytes, long length)
{
    return ByteArrayToHexString(bytes, length);
}
CSimpleStlStringA CCSimpleStlStringATools::ByteArrayToHexString(const unsigned char* bytes, long length)
{
    static const char digits[] = "0123456789ABCDEF";
    CSimpleStlStringA out;
    // A null pointer, or a length of 0 or less, gives an empty string.
    for (long i = 0; bytes && i < length; ++i) {
        // High half first: 0x4F gives '4' and then 'F'. The bytes are unsigned, so the index stays
        // within 0 to 15.
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

CSimpleStlStringA CCSimpleStlStringATools::HexToString(const std::string& hex)
{
    CSimpleStlStringA out;
    // The test is written as i + 1 < size because size - 1 would wrap for an empty string. A last
    // digit without a partner is dropped: "414" gives just "A".
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(readPair(hex[i], hex[i + 1])));
    return out;
}

unsigned char* CCSimpleStlStringATools::HexStringToByteArray(const std::string& hex)
{
    if (hex.empty()) return nullptr;
    // A lone digit counts as a value of its own, so "A" gives the byte 0x0A. In longer input an
    // odd last digit is dropped.
    if (hex.size() == 1) {
        const int v = hexValue(hex[0]);
        return new unsigned char[2]{static_cast<unsigned char>(v < 0 ? 0 : v), 0};
    }
    const std::size_t n = hex.size() / 2;
    // One zero byte follows the data. The length is not returned, so a caller works it out from
    // the input: half its size, or 1 for a single digit.
    auto* out = new unsigned char[n + 1]();
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(readPair(hex[2 * i], hex[2 * i + 1]));
    return out;
}

CSimpleStlStringW CCSimpleStlStringWTools::StringToHex(const std::wstring& text)
{
    CSimpleStlStringW out;
    for (wchar_t c : text) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(c));
        out.push_back(static_cast<wchar_t>(digits[0]));
        out.push_back(static_cast<wchar_t>(digits[1]));
    }
    return out;
}

CSimpleStlStringW CCSimpleStlStringWTools::HexToString(const std::wstring& hex)
{
    CSimpleStlStringW out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        // Tested on the wide characters before they are narrowed to int; a pair holding a
        // character of 128 or more gives 0.
        const bool ascii = hex[i] < 128 && hex[i + 1] < 128;
        out.push_back(static_cast<wchar_t>(ascii ? readPair(static_cast<int>(hex[i]), static_cast<int>(hex[i + 1])) : 0));
    }
    return out;
}

namespace {
// Digits come out lowest first and are put in front: 26 in radix 10 gives "6", then "26". The
// digit table limits the radix to 16, and the do loop makes 0 give "0" rather than an empty
// string.
CSimpleStlStringW inRadix(uint32_t value, uint32_t radix)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    do {
        out.insert(out.begin(), digits[value % radix]);
        value /= radix;
    } while (value != 0);
    return CSimpleStlStringW(out);
}
} // namespace

CSimpleStlStringW CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix10(uint32_t value) { return inRadix(value, 10); }
CSimpleStlStringW CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix16(uint32_t value) { return inRadix(value, 16); }

uint32_t CCSimpleStlStringWTools::GetHashCode(const std::wstring& text)
{
    uint32_t h = 0;
    uint32_t k = 256;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        // Walks from the last character to the first, with k adding the position, so the same
        // letters in another order normally hash differently. For "A", v is 65 | 256 = 321 and h
        // is 103041; folding in the upper half (1) gives 103040. Empty text gives 0, and the
        // unsigned arithmetic may wrap.
        const uint32_t v = static_cast<uint32_t>(*it) | k;
        k += 256;
        h ^= v * v;
    }
    return h ^ (h >> 16);
}
