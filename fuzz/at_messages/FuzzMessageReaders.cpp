// Feeds arbitrary answer text to the toolkit menu and parameter readers, the
// vendor range reader and the new-message indication lists; every text they
// fill must stay terminated, and a chosen indication must announce messages.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "at/AtRecords.h"
#include "at/AtStk.h"
#include "at/exec/SmsIndicationChoice.h"
#include "at/vendor/VendorMessagingAnswers.h"

namespace {

volatile std::size_t g_sink;

// N comes from the array itself, so each field is checked against its own size. strnlen() returns
// N when no terminator lies within the field, and that stops the run without reading past it.
template <std::size_t N>
void walk(const char (&text)[N])
{
    if (strnlen(text, N) == N) __builtin_trap();
    g_sink = g_sink + strnlen(text, N);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto result = std::make_unique<AT_RES_T>();
    const size_t n = size < sizeof(result->text) - 1 ? size : sizeof(result->text) - 1;
    std::memset(result.get(), 0, offsetof(AT_RES_T, text));
    result->kind = 1;
    std::memcpy(result->text, data, n);
    // The static record may still hold a longer earlier input, so the end has to be set
    // explicitly.
    result->text[n] = 0;
    result->length = static_cast<u32>(n);

    auto menu = std::make_unique<_AT_STK_MENU_LIST_PARA_T>();
    // Zeroed before reading, so texts the reader leaves untouched count as empty and pass walk().
    std::memset(menu.get(), 0, sizeof(*menu));
    GetStkMenu(menu.get(), result.get());
    walk(menu->title);
    // A larger count would send anyone looping up to itemCount past the end of the items array.
    if (menu->itemCount > AT_STK_MENU_ITEMS) __builtin_trap();
    for (const auto& item : menu->items) walk(item.itemText);

    auto icera = std::make_unique<_AT_STK_ICERA_MENU_T>();
    std::memset(icera.get(), 0, sizeof(*icera));
    GetStkIceraMenu(icera.get(), result.get());
    walk(icera->title);
    for (const auto& item : icera->items) walk(item.itemText);

    // All five types read the same answer, and the checks below look at the global records. Those
    // are not reset between inputs, so they must hold for leftovers too.
    for (s32 type : {21, 23, 24, 25, 7}) ProcessReq_IceraSTK_ProParam(type, result.get(), nullptr);
    walk(g_DisplayText_para.text);
    walk(g_GetInput_para.text);
    if (g_SubMenu_para.itemCount > AT_STK_MENU_ITEMS) __builtin_trap();
    for (const auto& item : g_SubMenu_para.items) walk(item.itemText);
    for (const auto& item : g_tstmenu_rsp.items) walk(item.itemText);

    s32 values[8];
    // The last argument is the capacity of values and has to match the array size.
    pem::at::vendor::readRangeAnswer(std::string_view(result->text, n), values, 8);

    pem::at::exec::CnmiSupport support{};
    if (pem::at::exec::readCnmiSupport(std::string_view(result->text, n), support)) {
        _KV_NEW_SMS_INDICATION_T chosen{};
        // A refusal by chooseCnmi() is fine. Only an accepted choice is tested, and both fields
        // must be positive: mode 1 with mt 0 would stop the run.
        if (pem::at::exec::chooseCnmi(support, {3, 1, 0, 2, 0}, chosen) && (chosen.mode <= 0 || chosen.mt <= 0))
            __builtin_trap();
    }
    return 0;
}
