/*
 * One atomic flag links the two calls: noteModemCharset sets it, and modemTextToUtf8 reads it to
 * choose between passing the bytes through and converting them by way of UCS-2. Until a name is
 * noted, texts pass unchanged.
 */
#include "services/ModemCharset.h"

#include <atomic>
#include <cctype>
#include <vector>

#include "codec/Gsm7Alphabet.h"
#include "codec/Utf8Text.h"

namespace pem::services {
namespace {

std::atomic<bool> g_gsmText{false};

bool namesGsm(std::string_view name)
{
    if (name.size() != 3) return false;
    // Case is ignored, so "gsm" matches; "GSM7" already failed on length.
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "GSM"[i]) return false;
    return true;
}

} // namespace

void noteModemCharset(std::string_view name) { g_gsmText = namesGsm(name); }

std::string modemTextToUtf8(std::string_view text)
{
    if (!g_gsmText.load()) return std::string(text);
    std::vector<u8> codes;
    codes.reserve(text.size());
    // Octets above 0x7F are no GSM codes: each becomes a space.
    for (const char c : text) codes.push_back(static_cast<u8>(c) > 0x7F ? 0x20 : static_cast<u8>(c));
    return CODE_WideToUtf8(CODE_Gsm7ToUcs2(codes, 0));
}

} // namespace pem::services
