// GPS receiver executors.
#include "at/vendor/GpsExecutors.h"

#include <cinttypes>
#include <cstring>

#include "at/exec/AtExecutor.h"
#include "at/vendor/VendorQuery.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;
using namespace pem::at::vendor;

namespace {

// Rows of the command table.
constexpr u16 kZgswitch = 4166;
constexpr u16 kZginit = 4167;
constexpr u16 kZgrun = 4168;
constexpr u16 kZgmode = 4169;
constexpr u16 kZgqos = 4170;
constexpr u16 kZgfixrate = 4171;
constexpr u16 kZgurl = 4172;
constexpr u16 kZgtimeinj = 4173;
constexpr u16 kZgautodown = 4174;
constexpr u16 kZgquery = 4175;
constexpr u16 kZgsetdata = 4176;
constexpr u16 kZgdelet = 4177;
constexpr u16 kZgxtra = 4178;
constexpr u16 kZgstate = 4179;

// Unquoted text in a command line: nothing that could end or split it.
bool sendableServer(const char* text)
{
    // The limit is inclusive: 251 characters pass and 252 are refused. An empty text passes too.
    if (text == nullptr || std::strlen(text) > AT_GPS_SERVER_TEXT_MAX) return false;
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, a byte from 0x80 up would be negative and fail the test below
        // 0x20; the cast lets such bytes through.
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '"' || c == ',' || c == ';') return false;
    }
    return true;
}

} // namespace

namespace pem::at::vendor {

// Traced with +ZGURL: "host:7275", the first colon is the one after the name, so the prefix and
// the blank go, and the text between the quotes, host:7275, is copied with its own colon. Data
// with no text at all gives an empty string and still counts as read.
bool readGpsServerAnswer(std::string_view data, char* out, std::size_t size)
{
    if (out == nullptr || size == 0) return false;
    // The colon is cut at only behind the +ZGURL name. A bare host:7275 would otherwise lose its
    // host part.
    if (const auto colon = data.find(':'); data.starts_with("+ZGURL") && colon != std::string_view::npos)
        data.remove_prefix(colon + 1);
    while (!data.empty() && data.front() == ' ') data.remove_prefix(1);
    std::string_view text;
    if (!data.empty() && data.front() == '"') {
        data.remove_prefix(1);
        const auto close = data.find('"');
        // An opening quote without a closing one is a refused answer, and out is not written.
        if (close == std::string_view::npos) return false;
        text = data.substr(0, close);
    } else {
        // Without a line end find_first_of gives npos, and substr then takes the rest of the data.
        text = data.substr(0, data.find_first_of("\r\n"));
    }
    std::size_t n = text.size() < AT_GPS_SERVER_TEXT_MAX ? text.size() : AT_GPS_SERVER_TEXT_MAX;
    // One byte is kept for the terminator: with size 8, a text of 20 characters is cut to 7. Size
    // 0 was refused above, so size - 1 cannot wrap around.
    if (n > size - 1) n = size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return true;
}

} // namespace pem::at::vendor

int ZGSTATE_Set(s32 enable) { return runCommandWith(kZgstate, AT_FORM_SET, "%d", enable); }
int ZGSTATE_Test(s32* pState) { return queryNumbers<1>(kZgstate, AT_FORM_TEST, {pState}, "+ZGSTATE:"); }
int ZGSWITCH_Set(s32 value) { return runCommandWith(kZgswitch, AT_FORM_SET, "%d", value); }
int ZGINIT_Exec(void) { return runCommand(kZginit, AT_FORM_EXEC); }
int ZGRUN_Set(s32 locationMode) { return runCommandWith(kZgrun, AT_FORM_SET, "%d", locationMode); }
int ZGMODE_Set(s32 locationMode) { return runCommandWith(kZgmode, AT_FORM_SET, "%d", locationMode); }
int ZGMODE_Test(s32* pLocationMode) { return queryNumbers<1>(kZgmode, AT_FORM_TEST, {pLocationMode}, "+ZGMODE:"); }

int ZGQOS_Set(s32 accuracy, s32 desiredLevel)
{
    // The inner cast keeps the low byte, so 257 is sent as 1 and -1 as 255; the outer one gives %d
    // the int it expects.
    return runCommandWith(kZgqos, AT_FORM_SET, "%d,%d", accuracy, static_cast<int>(static_cast<u8>(desiredLevel)));
}

int ZGQOS_Test(s32* pAccuracy, s32* pDesiredLevel)
{
    return queryNumbers<2>(kZgqos, AT_FORM_TEST, {pAccuracy, pDesiredLevel}, "+ZGQOS:");
}

int ZGFIXRATE_Set(s32 fixNumbers, s32 timeInterval)
{
    return runCommandWith(kZgfixrate, AT_FORM_SET, "%d,%d", fixNumbers, timeInterval);
}

int ZGFIXRATE_Test(s32* pFixNumbers, s32* pTimeInterval)
{
    return queryNumbers<2>(kZgfixrate, AT_FORM_TEST, {pFixNumbers, pTimeInterval}, "+ZGFIXRATE:");
}

int ZGURL_Set(const char* address)
{
    if (!sendableServer(address)) return PEM_ERROR_INVALID_PARAMETER;
    // The address is passed as an argument and not as the format, because sendableServer lets a
    // percent sign through.
    return runCommandWith(kZgurl, AT_FORM_SET, "%s", address);
}

int ZGURL_Test(char* out, u32 size)
{
    if (out == nullptr || size == 0) return PEM_ERROR_INVALID_PARAMETER;
    return queryAnswer(kZgurl, AT_FORM_TEST,
                       [&](std::string_view data) { return readGpsServerAnswer(data, out, size); });
}

int ZGTIMEINJ_Set(uint64_t systemTime, s32 discontinuities)
{
    // PRIu64 supplies the right length modifier for uint64_t on each platform; a fixed one could
    // misread the arguments where the type differs.
    return runCommandWith(kZgtimeinj, AT_FORM_SET, "%" PRIu64 ",%d", systemTime, discontinuities);
}

int ZGXTRA_Exec(void) { return runCommand(kZgxtra, AT_FORM_EXEC); }
int zgquery_Exec(void) { return runCommand(kZgquery, AT_FORM_EXEC); }
int ZGSETDATA_Exec(void) { return runCommand(kZgsetdata, AT_FORM_EXEC); }

int zgautodown_Set(s32 enabled, s32 interval)
{
    // The inner cast keeps the low 16 bits: 65537 is sent as 1 and -1 as 65535.
    return runCommandWith(kZgautodown, AT_FORM_SET, "%d,%d", enabled, static_cast<int>(static_cast<u16>(interval)));
}

int zgautodown_Read(s32* pEnabled, s32* pInterval)
{
    return queryNumbers<2>(kZgautodown, AT_FORM_READ, {pEnabled, pInterval}, "+zgautodown:");
}

int zgdelet_Exec(void) { return runCommand(kZgdelet, AT_FORM_EXEC); }
