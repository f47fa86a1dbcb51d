// Runs arbitrary answer data through the SIM security answer readings and
// arbitrary field bytes (terminated or not) through the parameter checks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "at/exec/SettingParamChecks.h"
#include "at/exec/SimAnswers.h"

using namespace pem::at::exec;

namespace {

// The input's bytes in a field of that size, without a forced terminator.
template <std::size_t N>
void fill(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const u8 kind = data[0] % 14;
    pinStateOfAnswer(text);
    pinQueryError(text);
    codeEntryError(kind, text);
    lockChangeError(kind, text);

    char code[10];
    fill(code, text);
    isPin(code, sizeof(code));
    isPuk(code, sizeof(code));
    isLockCode(code, sizeof(code));
    isPdpType(code, sizeof(code));
    char facility[3];
    fill(facility, text);
    isFacility(facility);
    char apn[101];
    fill(apn, text);
    isApn(apn, sizeof(apn));
    char address[33];
    fill(address, text);
    isPdpAddress(address, sizeof(address));
    char name[256];
    fill(name, text);
    isCharsetName(name, sizeof(name));
    return 0;
}
