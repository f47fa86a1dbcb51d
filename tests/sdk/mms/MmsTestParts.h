#pragma once
// Small builders of message contents and octet strings for the MMS tests.
#include "mms/MMS_Coder.h"
#include "pem/PemMms.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace mmstest {

inline pem::mms::Octets octets(std::initializer_list<int> list)
{
    pem::mms::Octets out;
    for (int v : list) out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline pem::mms::Octets octets(const std::string& text) { return pem::mms::Octets(text.begin(), text.end()); }

inline pem::mms::Octets join(std::initializer_list<pem::mms::Octets> parts)
{
    pem::mms::Octets out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// WSP uintvar, Value-length and Long-integer, written here by hand from the
// WSP tables (not by the codec under test).
inline void uintvar(pem::mms::Octets& out, uint32_t value)
{
    pem::mms::Octets groups;
    do {
        groups.insert(groups.begin(), static_cast<uint8_t>((value & 0x7F) | (groups.empty() ? 0 : 0x80)));
        value >>= 7;
    } while (value);
    out.insert(out.end(), groups.begin(), groups.end());
}
inline void valueLength(pem::mms::Octets& out, uint32_t length)
{
    if (length <= 30) {
        out.push_back(static_cast<uint8_t>(length));
    } else {
        out.push_back(0x1F);
        uintvar(out, length);
    }
}

inline void longInteger(pem::mms::Octets& out, uint64_t value)
{
    pem::mms::Octets octets;
    do {
        octets.insert(octets.begin(), static_cast<uint8_t>(value & 0xFF));
        value >>= 8;
    } while (value);
    out.push_back(static_cast<uint8_t>(octets.size()));
    out.insert(out.end(), octets.begin(), octets.end());
}

// A field of a packed record read by value: test macros bind references,
// which a packed field cannot take.
template <typename T>
T field(T value)
{
    return value;
}

// A malloc'd buffer from the codec and its length, freed on scope exit.
struct OwnedOctets {
    uint8_t* data = nullptr;
    int32_t length = 0;
    ~OwnedOctets() { std::free(data); }
    pem::mms::Octets octets() const { return data ? pem::mms::Octets(data, data + length) : pem::mms::Octets{}; }
};

// A part whose texts point at the caller's strings (not to be freed).
inline MmsMediaPart mediaPart(const char* type, const char* location, const std::string& data, int charset = -1)
{
    MmsMediaPart part{};
    part.contentType = const_cast<char*>(type);
    part.location = const_cast<char*>(location);
    part.data = reinterpret_cast<uint8_t*>(const_cast<char*>(data.data()));
    part.dataLength = static_cast<int32_t>(data.size());
    if (charset >= 0) {
        part.charset = charset;
        part.hasCharset = 1;
    }
    return part;
}

// The part points at the data: a temporary would be gone before it is read.
MmsMediaPart mediaPart(const char*, const char*, std::string&&, int = -1) = delete;

} // namespace mmstest
