// The SIM toolkit service over the toolkit executors and the records the
// toolkit notices fill. Standard modems speak the vendor's +Z commands; the
// Icera family the star commands, whose parameters are fetched (AT*TSTGC)
// before a record is read.
#include "services/CAT_Service.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/urc/AtNotifyMessages.h"
#include "at/AtStk.h"
#include "at/vendor/VendorToolkit.h"
#include "pem/PemErrors.h"
#include "services/Gates.h"
#include "services/ServiceResults.h"

using pem::services::okOrFalse;

namespace {

std::atomic<KV_CATEventCallback> g_pCATEvent{nullptr};

// The terminal profile the Icera family downloads before its main menu.
constexpr const char* kTerminalProfile = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";
constexpr s32 kTerminalProfileLength = 17;
// The Icera back and end results of AT*TSTCR.
constexpr s32 kIceraBack = 1;
constexpr s32 kIceraEnd = 3;

bool icera() { return SDKCFG_DeviceTypeIsIcera() != 0; }
// The Icera toolkit beyond the main menu and its item selection: the MMS
// build has only those two and treats every other request as on any modem.
bool iceraToolkit() { return !pem::variant::kMms && icera(); }

// A refused record or text stays 13.
int answerResult(int result)
{
    return result == PEM_ERROR_INVALID_PARAMETER ? result : okOrFalse(result);
}

const void* recordOf(s32 eventID, std::size_t& size);

// Toolkit notices that arrive together (a menu, then another) each reach the
// host: a notice's record is copied when its event is raised, and the host's
// read of that event takes the oldest copy not read yet. Notices the host
// never reads are kept up to a bound and a minute, the oldest dropped first. The Icera
// family fetches its records when they are read and keeps no copies.
class NoticeCopies {
public:
    static constexpr std::size_t kMaxKept = 16;
    static constexpr std::chrono::seconds kKeptFor{60};
    void keep(s32 eventID)
    {
        std::size_t size = 0;
        const void* record = recordOf(eventID, size);
        if (record == nullptr) return;
        Copy copy{eventID, std::vector<u8>(size), std::chrono::steady_clock::now()};
        std::memcpy(copy.bytes.data(), record, size);
        std::lock_guard l(lock_);
        copies_.push_back(std::move(copy));
        if (copies_.size() > kMaxKept) copies_.pop_front();
    }
    // The oldest unread copy of the event into out (size bytes); false when none.
    bool take(s32 eventID, void* out, std::size_t size)
    {
        std::lock_guard l(lock_);
        const auto now = std::chrono::steady_clock::now();
        while (!copies_.empty() && now - copies_.front().kept > kKeptFor) copies_.pop_front();
        for (auto it = copies_.begin(); it != copies_.end(); ++it) {
            if (it->eventID != eventID || it->bytes.size() != size) continue;
            std::memcpy(out, it->bytes.data(), size);
            copies_.erase(it);
            return true;
        }
        return false;
    }
    void forget(s32 eventID)
    {
        std::lock_guard l(lock_);
        copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.eventID == eventID; }),
                      copies_.end());
    }

private:
    struct Copy {
        s32 eventID;
        std::vector<u8> bytes;
        std::chrono::steady_clock::time_point kept;
    };
    std::mutex lock_;
    std::deque<Copy> copies_;
};

NoticeCopies& noticeCopies()
{
    static NoticeCopies* copies = new NoticeCopies; // notices may come while the process ends
    return *copies;
}

void _KVS_CATEvent(s32 eventID)
{
    pem::log::Trace trace("_KVS_CATEvent");
    if (!icera()) noticeCopies().keep(eventID);
    const KV_CATEventCallback callback = g_pCATEvent.load();
    trace.inPointer("callback", reinterpret_cast<const void*>(callback));
    trace.in("eventID", eventID);
    if (callback != nullptr) callback(static_cast<u32>(eventID));
}

// The record of an event and its size; nullptr for an id without one.
const void* recordOf(s32 eventID, std::size_t& size)
{
    switch (eventID) {
    case KV_CAT_DISPLAY_TEXT: size = sizeof g_DisplayText_para; return &g_DisplayText_para;
    case KV_CAT_NOTICE_TEXT: size = sizeof g_DisplayTextZSMSR_para; return &g_DisplayTextZSMSR_para;
    case KV_CAT_GET_INKEY: size = sizeof g_GetInputKey_para; return &g_GetInputKey_para;
    case KV_CAT_GET_INPUT: size = sizeof g_GetInput_para; return &g_GetInput_para;
    case KV_CAT_MAIN_MENU:
        if (icera()) {
            size = sizeof g_tstmenu_rsp;
            return &g_tstmenu_rsp;
        }
        size = sizeof g_MainMenu_para;
        return &g_MainMenu_para;
    case KV_CAT_SUB_MENU: size = sizeof g_SubMenu_para; return &g_SubMenu_para;
    default: size = 0; return nullptr;
    }
}

// The Icera family fetches a command's parameters before its record is read.
void fetchIceraParameters(s32 eventID)
{
    switch (eventID) {
    case KV_CAT_DISPLAY_TEXT: TSTGC_Set(AT_STK_ICERA_DISPLAY_TEXT); break;
    case KV_CAT_GET_INPUT: TSTGC_Set(AT_STK_ICERA_GET_INPUT); break;
    case KV_CAT_SUB_MENU: TSTGC_Set(AT_STK_ICERA_SELECT_ITEM); break;
    case KV_CAT_MAIN_MENU:
        TSTGC_Set(AT_STK_ICERA_SET_UP_MENU);
        TSTCR_Set(AT_STK_ICERA_SET_UP_MENU, 0, nullptr);
        break;
    default: break;
    }
}

int sendIceraMenuChoice(s32 menuType, s32 menuID)
{
    if (menuType == KV_CAT_MENU_MAIN) return okOrFalse(TSTMS_Set(menuID));
    if (TSTRT_Set(120) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    _AT_STK_TR_PARA_T choice{};
    choice.itemId = menuID;
    return okOrFalse(TSTCR_Set(AT_STK_ICERA_SELECT_ITEM, 0, &choice));
}

int displayTextConfirmed(const void* pData)
{
    if (!iceraToolkit()) return okOrFalse(ZDISTR_Exec());
    _AT_STK_TR_PARA_T response{};
    const s32 result = pData != nullptr && *static_cast<const char*>(pData) != 0 ? 1 : 0;
    return okOrFalse(TSTCR_Set(AT_STK_ICERA_DISPLAY_TEXT, result, &response));
}

// The typed key goes to the card as the record's text (its coding as the
// card's text), with the record's number.
int getInkeyAnswer(s32 dataLen, const void* pData)
{
    if (pData == nullptr || dataLen != static_cast<s32>(sizeof g_GetInputKey_para)) return PEM_ERROR_INVALID_PARAMETER;
    _AT_STK_TEXT_PARA_T answer{};
    std::memcpy(&answer, pData, sizeof answer);
    if (strnlen(answer.text, sizeof answer.text) == sizeof answer.text) return PEM_ERROR_INVALID_PARAMETER;
    g_GetInputKey_para = answer;
    return answerResult(ZINKR_Set(answer.value, answer.text));
}

int getInputAnswer(s32 dataLen, const void* pData)
{
    if (pData == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    if (iceraToolkit()) {
        // The answer text from the record's text on, cut to the response's field.
        if (dataLen < 0) return PEM_ERROR_INVALID_PARAMETER;
        _AT_STK_TR_PARA_T response{};
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(dataLen), sizeof response.text - 1);
        std::memcpy(response.text, pData, strnlen(static_cast<const char*>(pData), n));
        return answerResult(TSTCR_Set(AT_STK_ICERA_GET_INPUT, 0, &response));
    }
    if (dataLen != static_cast<s32>(sizeof g_GetInput_para)) return PEM_ERROR_INVALID_PARAMETER;
    _AT_STK_INPUT_PARA_T answer{};
    std::memcpy(&answer, pData, sizeof answer);
    if (strnlen(answer.text, sizeof answer.text) == sizeof answer.text) return PEM_ERROR_INVALID_PARAMETER;
    g_GetInput_para = answer;
    return answerResult(ZINPR_Set(answer.value1, answer.text));
}

} // namespace

int KVS_SetCATEventCallback(KV_CATEventCallback pCallback)
{
    pem::log::Trace trace("KVS_SetCATEventCallback");
    trace.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    g_pCATEvent = pCallback;
    RegCATCallBack(_KVS_CATEvent);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetCATEventResult(s32 eventID, s32 eventLen, void* pData)
{
    pem::log::Trace trace("KVS_GetCATEventResult");
    trace.in("eventID", eventID);
    trace.in("eventLen", eventLen);
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    if (iceraToolkit()) fetchIceraParameters(eventID);
    std::size_t size = 0;
    const void* record = recordOf(eventID, size);
    if (record == nullptr || pData == nullptr || eventLen < 0 || static_cast<std::size_t>(eventLen) != size)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (icera() || !noticeCopies().take(eventID, pData, size)) std::memcpy(pData, record, size);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_CATGetMainMenu(void)
{
    pem::log::Trace trace("KVS_CATGetMainMenu");
    std::memset(&g_MainMenu_para, 0, sizeof g_MainMenu_para);
    noticeCopies().forget(KV_CAT_MAIN_MENU); // the menu asked for now is the one read next
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!icera()) return trace.result(okOrFalse(ZSTM_Exec(&g_MainMenu_para)));
    if (iceraToolkit()) TSTPD_Set(kTerminalProfileLength, kTerminalProfile);
    return trace.result(okOrFalse(TSTMENU_Exec(&g_tstmenu_rsp)));
}

int KVS_CATSendMenuCommand(s32 menuType, s32 menuID)
{
    pem::log::Trace trace("KVS_CATSendMenuCommand");
    trace.in("menuType", menuType);
    trace.in("menuID", menuID);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (menuType != KV_CAT_MENU_MAIN && menuType != KV_CAT_MENU_SUB) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (icera()) {
        if (pem::variant::kMms && menuType != KV_CAT_MENU_MAIN) return trace.result(PEM_ERROR_INVALID_PARAMETER);
        return trace.result(sendIceraMenuChoice(menuType, menuID));
    }
    return trace.result(okOrFalse(menuType == KV_CAT_MENU_MAIN ? ZSELM_Set(menuID) : ZSELI_Set(menuID)));
}

int KVS_CATSendMenuBackCommand(s32 menuID)
{
    pem::log::Trace trace("KVS_CATSendMenuBackCommand");
    trace.in("menuID", menuID);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!iceraToolkit()) {
        if (menuID != 1 && menuID != 2) return trace.result(PEM_ERROR_INVALID_PARAMETER);
        return trace.result(okOrFalse(ZBK_Set(menuID - 1)));
    }
    const _AT_STK_TR_PARA_T none{};
    switch (menuID) {
    case 1: return trace.result(okOrFalse(TSTCR_Set(AT_STK_ICERA_SELECT_ITEM, kIceraBack, &none)));
    case 2: return trace.result(okOrFalse(TSTCR_Set(AT_STK_ICERA_SELECT_ITEM, kIceraEnd, &none)));
    case 3: return trace.result(okOrFalse(TSTCR_Set(AT_STK_ICERA_GET_INPUT, kIceraBack, &none)));
    default: return trace.result(PEM_ERROR_SUCCESS);
    }
}

int KVS_CATSendTerminalResponse(s32 refID, s32 dataLen, const void* pData)
{
    pem::log::Trace trace("KVS_CATSendTerminalResponse");
    trace.in("refID", refID);
    trace.in("dataLen", dataLen);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    switch (refID) {
    case KV_CAT_DISPLAY_TEXT: return trace.result(displayTextConfirmed(pData));
    case KV_CAT_GET_INKEY: return trace.result(getInkeyAnswer(dataLen, pData));
    case KV_CAT_GET_INPUT: return trace.result(getInputAnswer(dataLen, pData));
    default: return trace.result(PEM_ERROR_INVALID_PARAMETER);
    }
}
