// SIM toolkit notices of both command families: each fills its shared record
// (AtStk.h) and then sends the toolkit event.
#include <cstring>

#include "at/AtStk.h"
#include "at/urc/AtNotifyMessages.h"
#include "at/urc/MessageSlots.h"
#include "Public/PemVariant.h"

using namespace pem::at::urc;
using Text = NoticeFields::Text;

namespace {

constexpr std::size_t kLocalTextSize = 255;

// Star-command notice types of +TSTUD (what the card asks the terminal to show).
constexpr s32 kTstudRefresh = 0x01;
constexpr s32 kTstudSendSms = 0x0A;
constexpr s32 kTstudSendSs = 0x0B;
constexpr s32 kTstudSendUssd = 0x0D;
constexpr s32 kTstudPlayTone = 0x22;
constexpr s32 kTstudIdleText = 0x29;
constexpr s32 kTstudLanguage = 0x23;
constexpr s32 kTstudSetUpCall = 0x2A;
constexpr s32 kTstudSendDtmf = 0x2B;

// The text of the notice record, cut to its field.
void noticeTextFrom(const char* text)
{
    // strncpy adds no terminator when the text fills the space, hence the line after it. When the
    // text is shorter, it pads with zeros, so nothing of an earlier, longer text remains.
    std::strncpy(g_DisplayTextZSMSR_para.text, text, sizeof(g_DisplayTextZSMSR_para.text) - 1);
    g_DisplayTextZSMSR_para.text[sizeof(g_DisplayTextZSMSR_para.text) - 1] = 0;
}

// Reads a +TSTUD notice of a known type; false for any other type and for
// a text longer than its buffer.
bool readTstud(const AT_RES_T& result)
{
    // Tested on a reader of its own before anything is stored, so an overlong notice leaves the
    // shared record as it was.
    if (NoticeFields(result, Text::Normalised).overlong()) return false;
    // Another separate reader: it takes the type as hexadecimal, so "22" is 0x22, the play-tone
    // type, and not 22. The reader f below still starts at the first field.
    const s32 type = NoticeFields(result, Text::Normalised).nextHex();
    NoticeFields f(result, Text::Normalised);
    char first[kLocalTextSize];
    char second[kLocalTextSize];
    f.nextText(first, sizeof(first)); // the type again, skipped whole (hex digits may be letters)
    // Each case reads the fields in the order its type sends them. A new type needs its own case
    // with the matching reads before its text can be found.
    switch (type) {
    case kTstudRefresh:
        f.nextHex();
        f.nextInt();
        f.nextText(first, sizeof(first));
        return true;
    case kTstudSendSms:
    case kTstudSendSs:
    case kTstudSendUssd:
    case kTstudPlayTone:
    case kTstudIdleText:
        f.nextText(first, sizeof(first));
        noticeTextFrom(first);
        return true;
    case kTstudLanguage: f.nextInt(); return true;
    // A number stands before the text here and has to be consumed first.
    case kTstudSetUpCall:
        f.nextInt();
        f.nextText(first, sizeof(first));
        noticeTextFrom(first);
        return true;
    // Two texts follow the number. The first is read only to reach the second, which is the one
    // that goes into the record.
    case kTstudSendDtmf:
        f.nextInt();
        f.nextText(first, sizeof(first));
        f.nextText(second, sizeof(second));
        noticeTextFrom(second);
        return true;
    // TSTUD_Notify turns this into a return of 1 and raises no event.
    default: return false;
    }
}

} // namespace

namespace pem::at::urc {

// The event is a bare number; its data waits in the shared records. A handler that has data must
// therefore fill its record before calling this. With no callback registered the event is lost,
// but the record stays filled.
void sendCatEvent(s32 event)
{
    if (auto fn = messageSlots().cat.get()) fn(event);
}

} // namespace pem::at::urc

int RegCATCallBack(CatEventCallBack callback) { return messageSlots().cat.assign(callback); }

int ZDIST_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    // The record is shared and used again for each notice, so it is cleared first to keep old text
    // out. An overlong notice leaves it cleared or partly filled without an event, so its contents
    // count only once the event has come.
    std::memset(&g_DisplayText_para, 0, sizeof(g_DisplayText_para));
    NoticeFields f(*result, Text::Normalised);
    g_DisplayText_para.value = f.nextInt();
    f.nextText(g_DisplayText_para.text, sizeof(g_DisplayText_para.text));
    if (f.overlong()) return 1;
    sendCatEvent(AT_CAT_EVENT_DISPLAY_TEXT);
    return 0;
}

int ZSMSR_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    std::memset(&g_DisplayTextZSMSR_para, 0, sizeof(g_DisplayTextZSMSR_para));
    NoticeFields f(*result, Text::Normalised);
    f.nextText(g_DisplayTextZSMSR_para.text, sizeof(g_DisplayTextZSMSR_para.text));
    if (f.overlong()) return 1;
    // Set only after the overlong test: the memset left it 0, and a refused notice keeps that 0.
    g_DisplayTextZSMSR_para.value = 1;
    sendCatEvent(AT_CAT_EVENT_NOTICE_TEXT);
    return 0;
}

int ZGINK_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    std::memset(&g_GetInputKey_para, 0, sizeof(g_GetInputKey_para));
    NoticeFields f(*result, Text::Normalised);
    // Text first and number second, the reverse of ZDIST_Notify.
    f.nextText(g_GetInputKey_para.text, sizeof(g_GetInputKey_para.text));
    g_GetInputKey_para.value = f.nextInt();
    if (f.overlong()) return 1;
    sendCatEvent(AT_CAT_EVENT_GET_KEY);
    return 0;
}

int ZGINP_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    std::memset(&g_GetInput_para, 0, sizeof(g_GetInput_para));
    NoticeFields f(*result, Text::Normalised);
    f.nextText(g_GetInput_para.text, sizeof(g_GetInput_para.text));
    // The three numbers follow the text and are kept in the order sent.
    g_GetInput_para.value1 = f.nextInt();
    g_GetInput_para.value2 = f.nextInt();
    g_GetInput_para.value3 = f.nextInt();
    if (f.overlong()) return 1;
    sendCatEvent(AT_CAT_EVENT_GET_INPUT);
    return 0;
}

int ZPSTM_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    std::memset(&g_MainMenu_para, 0, sizeof(g_MainMenu_para));
    // GetStkMenu takes the whole result, so no field reader is set up here. It writes into the
    // record just cleared, and ZSTI_Notify does the same with the submenu record.
    GetStkMenu(&g_MainMenu_para, result);
    sendCatEvent(AT_CAT_EVENT_MAIN_MENU);
    return 0;
}

int ZSTI_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    std::memset(&g_SubMenu_para, 0, sizeof(g_SubMenu_para));
    GetStkMenu(&g_SubMenu_para, result);
    sendCatEvent(AT_CAT_EVENT_SELECT_ITEM);
    return 0;
}

int ZEND_Notify(AT_RES_T*)
{
    // There is no record to fill, and the result is not used, so null also gives 0.
    sendCatEvent(AT_CAT_EVENT_SESSION_END);
    return 0;
}

int TSTC_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    const auto event = NoticeFields(*result, Text::Normalised).nextHex();
    // The MMS build reads the event and raises none: only the main menu is
    // fetched there, on request.
    if constexpr (pem::variant::kMms) return 0;
    // This notice names only what is wanted. Unlike the Z handlers, it raises the event without
    // filling a record. A code outside these four returns 1 and raises nothing.
    switch (event) {
    case AT_STK_ICERA_DISPLAY_TEXT: sendCatEvent(AT_CAT_EVENT_DISPLAY_TEXT); return 0;
    case AT_STK_ICERA_GET_INPUT: sendCatEvent(AT_CAT_EVENT_GET_INPUT); return 0;
    case AT_STK_ICERA_SELECT_ITEM: sendCatEvent(AT_CAT_EVENT_SELECT_ITEM); return 0;
    case AT_STK_ICERA_SET_UP_MENU: sendCatEvent(AT_CAT_EVENT_MAIN_MENU); return 0;
    default: return 1;
    }
}

int TSTUD_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    // The null test comes first, so a null result gives 1 in the MMS build as well.
    if constexpr (pem::variant::kMms) return 0; // dropped: the MMS build shows no toolkit texts
    if (!readTstud(*result)) return 1;
    // Same record and same event as ZSMSR_Notify, so a callback cannot tell the two notices apart
    // by the event. The order matters: text, value, then event.
    g_DisplayTextZSMSR_para.value = 1;
    sendCatEvent(AT_CAT_EVENT_NOTICE_TEXT);
    return 0;
}
