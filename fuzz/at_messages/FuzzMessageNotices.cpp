// Feeds arbitrary notice text to every call, message, USSD and toolkit notice
// handler with functions registered that walk every text they are given, so
// a text not terminated within its buffer or a field read out of bounds shows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "at/AtRecords.h"
#include "at/AtStk.h"
#include "at/urc/AtNotifyMessages.h"

namespace {

using Handler = int (*)(AT_RES_T*);

// Every input goes through all of these in this order, so one text exercises each handler and no
// selector byte is taken from it.
const Handler kHandlers[] = {
    HANGUP_Notify, CRING_Notify,  RING_Notify,   CONN_Notify,  CEND_Notify,  CMTI_Notify,   CDSI_Notify,
    ZCLAS_Notify,  CBM_Notify,    CDS_Notify,    HCMT_Notify,  HCDS_Notify,  HCMGSS_Notify, HCMGSF_Notify,
    SMMEMFULL_Notify, CUSD_Notify, ZDIST_Notify, ZSMSR_Notify, ZGINK_Notify, ZGINP_Notify,  ZPSTM_Notify,
    ZSTI_Notify,   ZEND_Notify,   TSTC_Notify,   TSTUD_Notify,
};

// Volatile, so the compiler cannot drop the strlen() calls whose only result ends up here.
volatile std::size_t g_sink;

// strlen() reads up to the terminator; if that is missing, the read leaves the buffer, which a
// memory checker reports.
void walk(const char* text) { g_sink = g_sink + std::strlen(text); }

void registerWalkers()
{
    RegCallIncomingCallBack([](s32 n, char* number) { g_sink = g_sink + static_cast<std::size_t>(n) + std::strlen(number); });
    RegNewClass0SmsCallBack([](s32, char* pdu) { walk(pdu); });
    RegCellBroadcastCallBack([](s32, char* pdu) { walk(pdu); });
    RegNewSmsReportCallBack([](s32, char* pdu) { walk(pdu); });
    RegCdmaNewSmsCallBack([](char* a, char* b, char* c, char* d, char* e, char* f, char* g, s32, s32, s32, s32, s32,
                             s32, s32, char* msg) {
        for (const char* t : {a, b, c, d, e, f, g, msg}) walk(t);
    });
    RegCdmaSmsFullCallBack([](char* mem) { walk(mem); });
    RegUSSDCallBack([](s32, s32 n, char* text, s32) {
        // The length passed along has to count the terminator: the text "abc" must arrive with 4.
        if (static_cast<std::size_t>(n) != std::strlen(text) + 1) __builtin_trap();
    });
    // This callback receives only a number, while the texts lie in global records. It therefore
    // walks all of them whichever command was announced, including those filled by earlier
    // notices.
    RegCATCallBack([](s32) {
        walk(g_DisplayText_para.text);
        walk(g_DisplayTextZSMSR_para.text);
        walk(g_GetInputKey_para.text);
        walk(g_GetInput_para.text);
        walk(g_MainMenu_para.title);
        walk(g_SubMenu_para.title);
        for (const auto& item : g_MainMenu_para.items) walk(item.itemText);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression registers the callbacks once, when the static is initialised on the
    // first input.
    static const bool registered = (registerWalkers(), true);
    (void)registered;
    static auto result = std::make_unique<AT_RES_T>();
    const size_t n = size < sizeof(result->text) - 1 ? size : sizeof(result->text) - 1;
    for (Handler handler : kHandlers) {
        // Only the fields ahead of the text are cleared, which avoids wiping the whole text buffer
        // for every handler.
        std::memset(result.get(), 0, offsetof(AT_RES_T, text));
        result->kind = 12;
        // Copied afresh for each handler, since they take a writable record and could change the
        // text for the next one.
        std::memcpy(result->text, data, n);
        // The record is reused, so without this a short text would run on into the rest of a
        // longer earlier one.
        result->text[n] = 0;
        result->length = static_cast<u32>(n);
        handler(result.get());
    }
    return 0;
}
