// Device settings executors: +CFUN, +CMEE, +CSCS, +CGDCONT, +CNUM.
#include <cctype>

#include "Public/TextCopy.h"
#include "at/AtParamList.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/SettingParamChecks.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kCmee = 22;
// These numbers are passed as the command id to AtExchange and runCommandWith, so each has to
// match the table row of its command.
constexpr u16 kCgdcont = 45;
constexpr u16 kCscs = 60;
constexpr u16 kCfun = 62;
constexpr u16 kCnum = 65;

// A read-form query whose answer starts with one number.
int readNumber(u16 id, s32* value)
{
    if (value == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(id, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The result of readInt is not passed on: success means that the modem answered OK.
    RawFields(exchange.data()).readInt(*value);
    return PEM_ERROR_SUCCESS;
}

} // namespace

int CFUN_Set(s32 level)
{
    return runCommandWith(kCfun, AT_FORM_SET, "%d", level);
}

// The second number goes after the level: level 1 and reset 1 become the parameters "1,1".
int CFUN_ReSet(s32 level, s32 reset)
{
    return runCommandWith(kCfun, AT_FORM_SET, "%d,%d", level, reset);
}

int CFUN_Read(s32* level)
{
    if (level == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCfun, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    const std::string_view data = exchange.data();
    // Unlike readNumber, this asks for a digit as the very first character, so an empty answer, a
    // leading blank or a sign gives PEM_ERROR_FALSE with *level untouched. The cast is needed
    // because isdigit is undefined for negative char values.
    if (data.empty() || !std::isdigit(static_cast<unsigned char>(data.front()))) return PEM_ERROR_FALSE;
    RawFields(data).readInt(*level);
    return PEM_ERROR_SUCCESS;
}

int CMEE_Set(s32 mode)
{
    return runCommandWith(kCmee, AT_FORM_SET, "%d", mode);
}

int CMEE_Read(s32* mode)
{
    return readNumber(kCmee, mode);
}

int CSCS_Set(AT_CHARSET_PARA_T charset)
{
    if (!isCharsetName(charset.name, sizeof(charset.name))) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kCscs, AT_FORM_SET, "\"%s\"", charset.name);
}

int CSCS_Read(AT_CHARSET_PARA_T* charset)
{
    if (charset == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCscs, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    AT_CHARSET_PARA_T read{};
    // Reading into a zeroed local record keeps *charset unchanged when the answer holds no
    // readable name.
    if (!NormalisedFields(exchange.data()).readText(read.name, sizeof read.name)) return PEM_ERROR_FALSE;
    *charset = read;
    return PEM_ERROR_SUCCESS;
}

int CGDCONT_Set(const AT_CGDCONT_PARA_T* context)
{
    // The null test has to stand first, as the other checks read through the pointer. All three
    // texts go between quotes in the command and are checked within their field sizes; the numbers
    // are sent as given.
    if (context == nullptr || !isPdpType(context->pdpType, sizeof(context->pdpType)) ||
        !isApn(context->apn, sizeof(context->apn)) || !isPdpAddress(context->address, sizeof(context->address))) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    return runCommandWith(kCgdcont, AT_FORM_SET, "%d,\"%s\",\"%s\",\"%s\",%d,%d", context->contextId,
                          context->pdpType, context->apn, context->address, context->dataCompression,
                          context->headerCompression);
}

int CNUM_Exec(char* number, u32 size)
{
    if (number == nullptr || size == 0) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCnum, AT_FORM_EXEC);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    if (ATCodec_GetSubStrCountByToken(exchange.response().text, ",") < 1) return PEM_ERROR_FALSE;
    std::string_view item;
    // The strict comparison leaves room for the terminator: a number of 15 characters needs 16
    // bytes. A longer one is not cut but left out, and the buffer then keeps what the caller put
    // there, still with PEM_ERROR_SUCCESS.
    if (pem::at::subStrByIndex(exchange.data(), 2, ",", item) && item.size() < size) pem::copyCut(item, number, size);
    return PEM_ERROR_SUCCESS;
}
