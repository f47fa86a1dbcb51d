// SIM toolkit executors of the standard vendor and the star-command families.
#include "at/vendor/VendorToolkit.h"

#include <cstring>
#include <memory>

#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kZstm = 4098;
constexpr u16 kTstmenu = 4099;
constexpr u16 kZselm = 4100;
constexpr u16 kZseli = 4102;
constexpr u16 kZbk = 4113;
constexpr u16 kZinkr = 4114;
constexpr u16 kZinpr = 4115;
constexpr u16 kZdistr = 4116;
constexpr u16 kTstev = 4118;
constexpr u16 kTstauto = 4119;
constexpr u16 kTstrt = 4120;
constexpr u16 kTsttone = 4121;
constexpr u16 kTstrf = 4122;
constexpr u16 kTstpd = 4123;
constexpr u16 kTstms = 4124;
constexpr u16 kTstmode = 4125;
constexpr u16 kTstcr = 4126;
constexpr u16 kTstgc = 4127;

// One byte of the text field is left for the terminator.
constexpr std::size_t kTextChars = AT_STK_TEXT_SIZE - 1;

// A text that goes into the line without quotes: a comma or semicolon would
// start another value or command.
bool unquotedText(const char* text)
{
    return checkText(text, kTextChars) == PEM_ERROR_SUCCESS && std::strpbrk(text, ",;") == nullptr;
}

// Runs the command and reads its answer into a copy of *out, which changes
// only on "OK".
template <typename Record>
int readMenu(u16 id, Record* out, int (*read)(Record*, const AT_RES_T*))
{
    if (out == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange x(id, AT_FORM_EXEC);
    if (x.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The copy starts from the caller's record, so whatever the reader does not set keeps its
    // value. It lives on the heap, which keeps a large menu record off the stack.
    auto copy = std::make_unique<Record>(*out);
    read(copy.get(), &x.response());
    *out = *copy;
    return PEM_ERROR_SUCCESS;
}

} // namespace

int ZSTM_Exec(_AT_STK_MENU_LIST_PARA_T* menu) { return readMenu(kZstm, menu, GetStkMenu); }
int ZSELM_Set(s32 itemId) { return runCommandWith(kZselm, AT_FORM_SET, "%d", itemId); }
int ZSELI_Set(s32 itemId) { return runCommandWith(kZseli, AT_FORM_SET, "%d", itemId); }
int ZBK_Set(s32 kind) { return runCommandWith(kZbk, AT_FORM_SET, "%d", kind); }
int ZDISTR_Exec(void) { return runCommand(kZdistr, AT_FORM_EXEC); }
int ZINKR_Set(s32 value, const char* key)
{
    // An empty key is refused here, since the line would end in a bare comma; ZINPR_Set has no
    // such test of its own.
    if (key == nullptr || *key == '\0' || !unquotedText(key)) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kZinkr, AT_FORM_SET, "%d,%s", value, key);
}

int ZINPR_Set(s32 value, const char* text)
{
    if (!unquotedText(text)) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kZinpr, AT_FORM_SET, "%d,%s", value, text);
}

int TSTPD_Set(s32 length, const char* profile)
{
    // The profile must be hex digits. The length is sent as the caller gave it and is not compared
    // with the profile, so the caller has to keep the two in step.
    if (checkHex(profile, kTextChars) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kTstpd, AT_FORM_SET, "%d,\"%s\"", length, profile);
}

int TSTMENU_Exec(_AT_STK_ICERA_MENU_T* menu) { return readMenu(kTstmenu, menu, GetStkIceraMenu); }

int TSTGC_Set(s32 type)
{
    AtExchange x(kTstgc, AT_FORM_SET);
    // The type goes out in hexadecimal without a prefix: 33 is sent as 21. The cast is there
    // because %x takes an unsigned value.
    if (x.params("%x", static_cast<unsigned>(type)) != PEM_ERROR_SUCCESS || x.run() != PEM_ERROR_SUCCESS)
        return PEM_ERROR_FALSE;
    // The answer is passed on together with the type that was asked for, and the caller gets just
    // the result code.
    ProcessReq_IceraSTK_ProParam(type, &x.response(), nullptr);
    return PEM_ERROR_SUCCESS;
}

int TSTCR_Set(s32 type, s32 result, const _AT_STK_TR_PARA_T* params)
{
    // The type decides how many values follow it, and so whether params is needed at all.
    switch (type) {
    case AT_STK_ICERA_DISPLAY_TEXT:
    // These two send type and result alone; params is not looked at and may be NULL.
    case AT_STK_ICERA_SET_UP_MENU: return runCommandWith(kTstcr, AT_FORM_SET, "%d,%d", type, result);
    case AT_STK_ICERA_GET_INPUT:
        // Needed for every result, not just a successful one. The text goes last and unquoted:
        // result 0, value 1 and text 42 give <type>,0,1,42.
        if (params == nullptr || !unquotedText(params->text)) return PEM_ERROR_INVALID_PARAMETER;
        return runCommandWith(kTstcr, AT_FORM_SET, "%d,%d,%d,%s", type, result, params->value, params->text);
    case AT_STK_ICERA_SELECT_ITEM:
        // Result 1 carries no item, so params may be NULL; any other result must name the chosen
        // item.
        if (result == 1) return runCommandWith(kTstcr, AT_FORM_SET, "%d,%d", type, result);
        if (params == nullptr) return PEM_ERROR_INVALID_PARAMETER;
        return runCommandWith(kTstcr, AT_FORM_SET, "%d,%d,%d", type, result, params->itemId);
    // Other types send the set form with no values; type and result are dropped.
    default: return runCommand(kTstcr, AT_FORM_SET);
    }
}

// The second value is fixed at 1; callers choose just the item.
int TSTMS_Set(s32 itemId) { return runCommandWith(kTstms, AT_FORM_SET, "%d,%d", itemId, 1); }
int TSTRT_Set(s32 value) { return runCommandWith(kTstrt, AT_FORM_SET, "%d", value); }
int TSTMODE_Set(s32 value) { return runCommandWith(kTstmode, AT_FORM_SET, "%d", value); }
int TSTRF_Set(s32 value) { return runCommandWith(kTstrf, AT_FORM_SET, "%d", value); }
int TSTTONE_Set(s32 a, s32 b, s32 c) { return runCommandWith(kTsttone, AT_FORM_SET, "%d,%d,%d", a, b, c); }

int TSTAUTO_Set(s32 a, s32 b, s32 c, s32 d)
{
    return runCommandWith(kTstauto, AT_FORM_SET, "%d,%d,%d,%d", a, b, c, d);
}

int TSTEV_Set(s32 event, const char* text)
{
    // The text is sent in quotes, so commas and semicolons need no extra test as they do in
    // unquotedText. The event is hexadecimal, as in TSTGC_Set: 10 is sent as a.
    if (checkText(text, kTextChars) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kTstev, AT_FORM_SET, "%x,\"%s\"", static_cast<unsigned>(event), text);
}
