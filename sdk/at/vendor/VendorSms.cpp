// Vendor and CDMA message executors.
#include "at/vendor/VendorSms.h"

#include <cstring>
#include <string_view>

#include "at/AtParsers.h"
#include "at/exec/AtExecutor.h"
#include "at/vendor/VendorQuery.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;
using namespace pem::at::vendor;

namespace {

// Rows of the command table.
constexpr u16 kZsmsd = 4138;
constexpr u16 kHsmsss = 8214;
constexpr u16 kHcmgs = 8215;
constexpr u16 kHcmgw = 8216;
constexpr u16 kHcmgl = 8217;
constexpr u16 kHcmgr = 8218;
constexpr u16 kCcmgw = 8219;
constexpr u16 kCcmgl = 8220;
constexpr u16 kCcmgr = 8221;
constexpr u16 kCcmgd = 8222;
constexpr u16 kCcnmi = 8223;
constexpr u16 kCcpms = 8224;

constexpr u32 kPromptTimeout = 5;
constexpr s32 kUcs2Format = 6;
// 160 characters of 7 bits pack into 140 bytes (160 * 7 / 8), and the same 140 bytes hold 70 UCS-2
// characters.
constexpr std::size_t kTextBodyChars = 160;
constexpr std::size_t kUcs2BodyBytes = 140;

// Accepts "+4477" and "*100#", but not an empty field, a lone "+" or a "+" further in, as in
// "12+3".
template <std::size_t N>
bool dialledNumber(const char (&number)[N])
{
    const std::size_t n = strnlen(number, N);
    // n == N means no terminator in the field. It must be refused before strspn and strlen, which
    // would read past the end.
    if (n == 0 || n == N) return false;
    const char* digits = number[0] == '+' ? number + 1 : number;
    return std::strspn(digits, "0123456789*#") == std::strlen(digits) && *digits != 0;
}

// Checks the characters and not the calendar: one or more digits with a terminator inside the
// field. The n < N test has to stay ahead of strspn, which needs terminated text.
template <std::size_t N>
bool dateField(const char (&field)[N])
{
    const std::size_t n = strnlen(field, N);
    return n > 0 && n < N && std::strspn(field, "0123456789") == n;
}

// Letters alone are accepted, so a name cannot close the quotes it is sent in. The explicit ranges
// keep the test independent of the locale.
template <std::size_t N>
bool memoryName(const char (&name)[N])
{
    const std::size_t n = strnlen(name, N);
    if (n == 0 || n == N) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
    return true;
}

// A body the transport may write after the prompt.
template <std::size_t N>
bool body(const char (&text)[N], bool ucs2, s32 length)
{
    // UCS-2 text contains zero bytes ("A" is 00 41), so its size comes from the length field;
    // strnlen would stop too early. 1 to 140 bytes pass.
    if (ucs2) return length > 0 && static_cast<std::size_t>(length) <= kUcs2BodyBytes;
    const std::size_t n = strnlen(text, N);
    // An empty text passes, unlike an empty UCS-2 body. 0x1A would end the message at the prompt
    // and ESC would cancel it, so neither may be inside.
    return n < N && n <= kTextBodyChars && std::strpbrk(text, "\x1A\x1B") == nullptr;
}

// Hands the block to the transport as raw bytes in the command's parameters, with its size beside
// it, in place of a formatted line. The block must therefore be trivially copyable and fit that
// buffer, and callers must have checked its fields, since nothing is checked here.
template <typename Block>
int runPrompted(u16 id, const Block& block, AtExchange& x)
{
    AT_CMD_T& command = x.command();
    command.size = sizeof(Block);
    std::memcpy(command.parameters, &block, sizeof(Block));
    return x.run(kPromptTimeout);
}

int hsmsssQuery(AtCmdForm form, AT_HSMSSS_OUT_T out)
{
    // The struct is passed by value but carries the caller's pointers. One NULL among the four
    // refuses the query before sending, and otherwise all four are stored or none.
    return queryNumbers<4>(kHsmsss, form, {out.values[0], out.values[1], out.values[2], out.values[3]});
}

} // namespace

int ZSMSD_Set(s32 where) { return runCommandWith(kZsmsd, AT_FORM_SET, "%d", where); }
int ZSMSD_Read(s32* where) { return queryNumbers<1>(kZsmsd, AT_FORM_READ, {where}); }

int CCPMS_Test(void) { return runCommand(kCcpms, AT_FORM_TEST); }

int CCPMS_Read(AT_CPMS_RES_T* r)
{
    if (r == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCcpms, AT_FORM_READ);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    // Fields go straight into the caller's record, and reading stops at the first one that cannot
    // be read; the entries after it are not touched. The result reports the modem's "OK", not the
    // number of entries filled.
    for (AT_CPMS_ENTRY_T& e : r->entries)
        if (!(f.readText(e.mem) && f.readInt(e.used) && f.readInt(e.total))) break;
    return PEM_ERROR_SUCCESS;
}

int CCPMS_Set(AT_CCPMS_PARA_T names, AT_CPMS_RES_T* r)
{
    if (r == nullptr || !memoryName(names.mem1) || !memoryName(names.mem2) || !memoryName(names.mem3))
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCcpms, AT_FORM_SET);
    if (x.params("\"%s\",\"%s\",\"%s\"", names.mem1, names.mem2, names.mem3) != PEM_ERROR_SUCCESS ||
        x.run() != PEM_ERROR_SUCCESS)
        return PEM_ERROR_FALSE;
    // The names come from the request, as just numbers are read from the answer below. This
    // happens after "OK", so a failed request leaves the record as it was.
    std::memcpy(r->entries[0].mem, names.mem1, KV_SMS_MEM_NAME_SIZE);
    std::memcpy(r->entries[1].mem, names.mem2, KV_SMS_MEM_NAME_SIZE);
    std::memcpy(r->entries[2].mem, names.mem3, KV_SMS_MEM_NAME_SIZE);
    NormalisedFields f(x.data());
    // The && chain serves as a sequence that stops at the first missing number. The answer
    // 3,50,1,50,2 gives 3 of 50, 1 of 50 and 2 used; the third total is not written, so the
    // caller's value stays.
    f.readInt(r->entries[0].used) && f.readInt(r->entries[0].total) && f.readInt(r->entries[1].used) &&
        f.readInt(r->entries[1].total) && f.readInt(r->entries[2].used);
    return PEM_ERROR_SUCCESS;
}

int CCNMI_Set(AT_CNMI_PARA_T v)
{
    return runCommandWith(kCcnmi, AT_FORM_SET, "%d,%d,%d,%d,%d", v.values[0], v.values[1], v.values[2], v.values[3],
                          v.values[4]);
}

int CCNMI_Read(AT_CNMI_PARA_T* v)
{
    if (v == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCcnmi, AT_FORM_READ);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    for (s32& value : v->values)
        if (!f.readInt(value)) break;
    return PEM_ERROR_SUCCESS;
}

int CCMGD_Set(s32 index, s32 second) { return runCommandWith(kCcmgd, AT_FORM_SET, "%d,%d", index, second); }

int CCMGR_Set(s32 index, AT_CCMGR_ITEM_T* item)
{
    if (item == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCcmgr, AT_FORM_SET);
    // The order matters: run() is reached only when the parameters fitted the line.
    if (x.params("%d", index) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    CCMGR_SetATResProcess(&x.response(), item);
    return PEM_ERROR_SUCCESS;
}

int CCMGL_Set(s32 status, AT_SMS_LIST_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCcmgl, AT_FORM_SET);
    if (x.params("%d", status) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // This parser does not carry the command's own name, so a change to CMGL_SetATResProcess
    // reaches this executor too.
    CMGL_SetATResProcess(&x.response(), list);
    return PEM_ERROR_SUCCESS;
}

int CCMGW_Set(const AT_CMGW_BLOCK_T* block, AT_SMS_PROMPT_RES_T* result)
{
    if (block == nullptr || result == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    const std::size_t n = strnlen(block->pdu, sizeof(block->pdu));
    // The PDU is hex with two digits a byte, so an odd count cannot be whole bytes: "0791" passes
    // the length test, "07914" does not.
    if (n == 0 || n % 2 != 0 || checkHex(block->pdu, sizeof(block->pdu) - 1) != PEM_ERROR_SUCCESS)
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kCcmgw, AT_FORM_SET);
    if (runPrompted(kCcmgw, *block, x) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(x.data());
    // The text follows the number in the answer, so it is read only once the number was.
    if (f.readInt(result->number)) f.readText(result->text);
    return PEM_ERROR_SUCCESS;
}

int HSMSSS_Set(AT_HSMSSS_PARA_T v)
{
    return runCommandWith(kHsmsss, AT_FORM_SET, "%d,%d,%d,%d", v.values[0], v.values[1], v.values[2], v.values[3]);
}

int HSMSSS_Read(AT_HSMSSS_OUT_T out) { return hsmsssQuery(AT_FORM_READ, out); }
int HSMSSS_Test(AT_HSMSSS_OUT_T out) { return hsmsssQuery(AT_FORM_TEST, out); }

int HCMGR_Set(s32 index, s32 second, _KV_CDMA_SMS_ITEM_T* item)
{
    if (item == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kHcmgr, AT_FORM_SET);
    if (x.params("%d,%d", index, second) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS)
        return PEM_ERROR_FALSE;
    HCMGR_SetATResProcess(&x.response(), item);
    return PEM_ERROR_SUCCESS;
}

int HCMGL_Set(s32 status, AT_HCMGL_LIST_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kHcmgl, AT_FORM_SET);
    if (x.params("%d", status) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    HCMGL_SetATResProcess(&x.response(), list);
    return PEM_ERROR_SUCCESS;
}

int HCMGW_Set(const AT_HCMGW_BLOCK_T* b, s32* index)
{
    if (b == nullptr || index == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // Every field is checked before the exchange starts, because the block is copied unformatted.
    // Format 6 makes the body UCS-2, measured by bodyLength; any other format is treated as
    // terminated text.
    if (!dialledNumber(b->strOaDa) || !dateField(b->strYear) || !dateField(b->strMonth) || !dateField(b->strDay) ||
        !dateField(b->strHour) || !dateField(b->strMinute) || !dateField(b->strSecond) ||
        !body(b->body, b->dFormat == kUcs2Format, b->bodyLength))
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kHcmgw, AT_FORM_SET);
    if (runPrompted(kHcmgw, *b, x) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields(x.data()).readInt(*index);
    return PEM_ERROR_SUCCESS;
}

int HCMGS_Set(const AT_HCMGS_BLOCK_T* b, s32* reference)
{
    // Here a textFlag of 0 selects UCS-2, unlike ^HCMGW, where the format number 6 does. A NULL
    // reference is allowed and is not part of the check.
    if (b == nullptr || !dialledNumber(b->strDa) || !body(b->body, b->textFlag == 0, b->bodyLength))
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(kHcmgs, AT_FORM_SET);
    if (runPrompted(kHcmgs, *b, x) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    if (reference != nullptr) NormalisedFields(x.data()).readInt(*reference);
    return PEM_ERROR_SUCCESS;
}
