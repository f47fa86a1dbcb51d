#pragma once
// The adapter's string kit: standard narrow and wide strings with printf
// formatting, pattern trimming, ASCII case, replace and split, plus static
// hexadecimal and number-text tools. No Qt at this level.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CSimpleStlStringA : public std::string {
public:
    CSimpleStlStringA() = default;
    CSimpleStlStringA(const char* text) : std::string(text ? text : "") {}
    CSimpleStlStringA(const std::string& text) : std::string(text) {}
    CSimpleStlStringA(const CSimpleStlStringA& other) = default;
    CSimpleStlStringA& operator=(const CSimpleStlStringA& other);
    virtual ~CSimpleStlStringA() { m_FormatBufferSize = 0; }

    // Throws the C string "Invalide parameter,FormatBufferSize <=0" for 0.
    void SetFormatBufferSize(unsigned long size);
    unsigned long GetFormatBufferSize() const { return m_FormatBufferSize; }
    // printf into at most format-buffer-size characters; replaces the content.
    CSimpleStlStringA& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool operator==(const CSimpleStlStringA& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const CSimpleStlStringA& other) const { return !(*this == other); }
    bool operator<(const CSimpleStlStringA& other) const;
    bool operator>(const CSimpleStlStringA& other) const;
    bool operator>(const char* other) const;
    CSimpleStlStringA operator+(const CSimpleStlStringA& other) const;
    CSimpleStlStringA operator+(const char* other) const;

    // The pattern is a whole string, removed as often as it ends (starts) S.
    CSimpleStlStringA& TrimLeft(const std::string& pattern);
    CSimpleStlStringA& TrimRight(const std::string& pattern);
    CSimpleStlStringA& Trim(const std::string& pattern);
    CSimpleStlStringA& MakeLower();
    CSimpleStlStringA& MakeUpper();
    // Position just behind the inserted text, or -1 (absent, or at the end).
    long ReplaceFirst(const std::string& from, const std::string& to, std::size_t start);
    CSimpleStlStringA& Replace(const std::string& from, const std::string& to);
    void CopyToCharBuffer(char* buffer, std::size_t size) const;
    std::vector<CSimpleStlStringA> Splite(char separator) const;

private:
    unsigned long m_FormatBufferSize = 1024;
};

class CSimpleStlStringW : public std::wstring {
public:
    CSimpleStlStringW() = default;
    CSimpleStlStringW(const wchar_t* text) : std::wstring(text ? text : L"") {}
    CSimpleStlStringW(const std::wstring& text) : std::wstring(text) {}
    CSimpleStlStringW(const CSimpleStlStringW& other) = default;
    CSimpleStlStringW& operator=(const CSimpleStlStringW& other);
    virtual ~CSimpleStlStringW() { m_FormatBufferSize = 0; }

    void SetFormatBufferSize(unsigned long size);
    unsigned long GetFormatBufferSize() const { return m_FormatBufferSize; }

    bool operator==(const CSimpleStlStringW& other) const;
    bool operator!=(const CSimpleStlStringW& other) const { return !(*this == other); }
    bool operator<(const CSimpleStlStringW& other) const;
    CSimpleStlStringW operator+(const CSimpleStlStringW& other) const;

    CSimpleStlStringW& TrimLeft(const std::wstring& pattern);
    CSimpleStlStringW& TrimRight(const std::wstring& pattern);
    CSimpleStlStringW& Trim(const std::wstring& pattern);
    CSimpleStlStringW& MakeLower();
    CSimpleStlStringW& MakeUpper();
    long ReplaceFirst(const std::wstring& from, const std::wstring& to, std::size_t start);
    CSimpleStlStringW& Replace(const std::wstring& from, const std::wstring& to);
    CSimpleStlStringW Left(std::size_t n) const;
    CSimpleStlStringW Right(std::size_t n) const;
    void CopyToWideCharBuffer(wchar_t* buffer, std::size_t count) const;
    // Byte by byte, no decoding: each byte becomes the wide character of its value.
    static CSimpleStlStringW FromByteString(const std::basic_string<unsigned char>& bytes);
    // Each wide character cut to its low 8 bits.
    std::basic_string<unsigned char> AscStringToByteString() const;

private:
    unsigned long m_FormatBufferSize = 1024;
};

class CCSimpleStlStringATools {
public:
    static CSimpleStlStringA StringToHex(const std::string& text);
    static CSimpleStlStringA StringToHex(const unsigned char* bytes, long length);
    static CSimpleStlStringA ByteArrayToHexString(const unsigned char* bytes, long length);
    static CSimpleStlStringA HexToString(const std::string& hex);
    // A new[] array the caller frees with delete[]; null for empty input.
    static unsigned char* HexStringToByteArray(const std::string& hex);
    static CSimpleStlStringA SimpleEncryptExtendString(const std::string& text) { return StringToHex(text); }
    static CSimpleStlStringA SimpleDecryptExtendString(const std::string& hex) { return HexToString(hex); }
};

class CCSimpleStlStringWTools {
public:
    static CSimpleStlStringW StringToHex(const std::wstring& text);
    static CSimpleStlStringW HexToString(const std::wstring& hex);
    static CSimpleStlStringW FormatKV_DWORDToStringInRadix10(uint32_t value);
    static CSimpleStlStringW FormatKV_DWORDToStringInRadix16(uint32_t value);
    static uint32_t GetHashCode(const std::wstring& text);
};
