/*
 * Offers typed reads and writes of section and key values while storing nothing: ReadBool and
 * WriteBool go through ReadString and WriteString, which return an empty text and false. The
 * virtual Do... methods are separate entry points, so overriding them does not change what the
 * plain methods return.
 */
#pragma once
// A wide-string ini wrapper that is inert on this platform: reads give fixed
// results and writes do nothing.
#include <string>

class CKivConfig {
public:
    explicit CKivConfig(const std::wstring& fileName) : m_FileName(fileName) {}
    virtual ~CKivConfig() = default;

    std::wstring ReadString(const std::wstring&, const std::wstring&, const std::wstring&) { return {}; }
    virtual std::wstring DoReadString(const std::wstring&, const std::wstring&, const std::wstring&) { return {}; }
    // True only for a text starting with '1'; the empty check must come first. As ReadString
    // returns an empty text, the result is false.
    bool ReadBool(const std::wstring& section, const std::wstring& key)
    {
        const std::wstring value = ReadString(section, key, L"");
        return !value.empty() && value[0] == L'1';
    }
    int ReadInteger(const std::wstring&, const std::wstring&, int) { return 0; }
    virtual int DoReadInteger(const std::wstring&, const std::wstring&, int) { return 0; }
    bool WriteString(const std::wstring&, const std::wstring&, const std::wstring&) { return false; }
    virtual bool DoWriteString(const std::wstring&, const std::wstring&, const std::wstring&) { return false; }
    bool WriteInteger(const std::wstring&, const std::wstring&, int) { return false; }
    // Encodes the flag as the "1" that ReadBool looks for, and passes on WriteString's false.
    bool WriteBool(const std::wstring& section, const std::wstring& key, bool flag)
    {
        const std::wstring text = flag ? L"1" : L"0";
        return WriteString(section, key, text);
    }

private:
    std::wstring m_FileName;
};
