// Packet-domain attach and activation and the USB-ethernet data call.
#include "at/exec/AtAnswerReaders.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/Standard_Network_AtWrapper.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kCgatt = 46;
constexpr u16 kCgact = 47;
constexpr u16 kZmcon = 48;
constexpr u16 kZmconV6 = 49;
// IPv6 is row 50 and IPv4 row 51, the reverse of the order in which their two readers stand below.
constexpr u16 kIpv6Info = 50;
constexpr u16 kIpv4Info = 51;
constexpr u16 kConStatus = 54;

} // namespace

int CGATT_Set(s32 attach)
{
    return runCommandWith(kCgatt, AT_FORM_SET, "%d", attach);
}

int CGATT_Read(u8* attached)
{
    // Tested before the exchange is made, so a missing output costs no round trip to the modem.
    if (attached == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCgatt, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readCgattAnswer(exchange.data(), *attached);
    return PEM_ERROR_SUCCESS;
}

int CGACT_Set(s32 state, s32 contextId)
{
    // The state goes first, then the context: state 1 for context 5 is sent as "1,5". Both are
    // plain s32, so the compiler does not notice swapped arguments.
    return runCommandWith(kCgact, AT_FORM_SET, "%d,%d", state, contextId);
}

int CGACT_Read(s32 values[2])
{
    if (values == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCgact, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readTwoNumbers(exchange.data(), values);
    return PEM_ERROR_SUCCESS;
}

int ZMCON_Set(s32 start)
{
    return runCommandWith(kZmcon, AT_FORM_SET, "%d", start);
}

int ZMCONV6_Set(s32 start, s32 second)
{
    // Two numbers go out where ZMCON_Set sends one: start 1 and second 0 become "1,0".
    return runCommandWith(kZmconV6, AT_FORM_SET, "%d,%d", start, second);
}

int CON_STATUS_Read(u8* connected)
{
    if (connected == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kConStatus, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // Written only after a successful exchange; on PEM_ERROR_FALSE the byte still holds the
    // caller's old value and is no status.
    readConStatusAnswer(exchange.data(), *connected);
    return PEM_ERROR_SUCCESS;
}

int IPv4_info_Read(char* primaryDns, char* secondaryDns)
{
    if (primaryDns == nullptr || secondaryDns == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kIpv4Info, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The reader is given no sizes, so both buffers need the full AT_IP_TEXT_SIZE bytes the header
    // asks for.
    readIpv4Info(exchange.data(), primaryDns, secondaryDns);
    return PEM_ERROR_SUCCESS;
}

int IPv6_info_Read(char* primaryDns, char* secondaryDns, char* gateway)
{
    // All three buffers are required, even from a caller that wants the DNS servers only.
    if (primaryDns == nullptr || secondaryDns == nullptr || gateway == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kIpv6Info, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readIpv6Info(exchange.data(), primaryDns, secondaryDns, gateway);
    return PEM_ERROR_SUCCESS;
}
