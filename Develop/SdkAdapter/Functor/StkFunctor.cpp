// The SIM toolkit functor. Texts from the SIM are decoded with the SDK's
// codec; answers are checked before they reach an AT command line.
#include "Functor/StkFunctor.h"

#include "Core/RaxCallBack.h"
#include "Functor/ProcessURCFunctor.h"
#include "Functor/UssdFunctor.h"
#include "Interface/IAbstractDevice.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonTools.h"

#include <cstring>

// The event waiting to be handled: 0 for none, otherwise 1 to 7. It is static because the SDK
// callback has no object, and atomic because the callback and GetRaiseEventStkInfo may run on
// different threads.
std::atomic<int> CStkFunctor::m_eTypeCatEvent{0};

namespace {

using EventResult = s32 (*)(s32, s32, void*);

// The id decides the record type: 16 to 18 are read into a text record, 19 into an input record,
// 20 and 21 into a menu list. The size must belong to that same record.
bool readEvent(int id, int size, void* record)
{
    return qSdkApi.KV_GetCATEventResult != nullptr &&
           qSdkApi.KV_GetCATEventResult(id, size, record) == PEM_ERROR_SUCCESS;
}

bool decode(const char* hex, std::size_t bound, std::wstring& text, u32 capacity)
{
    if (qCodecApi.KV_DecodeStkInfo == nullptr) return false;
    // The extra element keeps a terminator behind the text even if the codec fills the whole
    // capacity.
    std::vector<wchar_t> buffer(capacity + 1, L'\0');
    // The field may be full and have no terminator, so the length is bounded by the field's size.
    const std::string source(hex, strnlen(hex, bound));
    if (qCodecApi.KV_DecodeStkInfo(source.c_str(), buffer.data(), capacity) != 0)
        return false;
    // The caller's text is changed only after a successful decode.
    text.assign(buffer.data(), wcsnlen(buffer.data(), capacity));
    return true;
}

} // namespace

// Without a device the event is dropped.
void CStkFunctor::raise(int code)
{
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(static_cast<KIV_RAX_CALLBACK>(code));
}

int CStkFunctor::RegisterSTKEventCallback()
{
    if (qSdkApi.KV_SetCATEventCallback == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    qSdkApi.KV_SetCATEventCallback(&tFucSTKEventCallback);
    return KIV_RAX_ERROR_SUCCESS;
}

void CStkFunctor::tFucSTKEventCallback(u32 id)
{
    // Ids 16 to 22 become 1 to 7, so 19 is stored as 4; any other id clears the waiting event. The
    // code is stored before ProcessStkURC so that whatever this call starts can already find it.
    // The record itself is not read in the callback.
    m_eTypeCatEvent.store(id >= 16 && id <= 22 ? static_cast<int>(id) - 15 : 0);
    CProcessURCFunctor::ProcessStkURC();
}

// Rebuilds the menu from scratch, so nothing of the previous one remains. The target is a shared
// member, and both callers hold m_Lock around the call.
void CStkFunctor::DecodeMenu(const _AT_STK_MENU_LIST_PARA_T& record, KIV_RAX_STK_MENU_INFO& menu)
{
    menu = KIV_RAX_STK_MENU_INFO{};
    std::wstring title;
    if (record.title[0] != '\0' && decode(record.title, sizeof record.title, title, 512)) menu.m_Title = title;
    menu.m_Count = static_cast<int>(record.itemCount);
    // The record is read for at most 20 items, while m_Count keeps the number reported: a count of
    // 25 gives m_Count 25 and 20 entries.
    const u32 count = record.itemCount < 20 ? record.itemCount : 20;
    for (u32 i = 0; i < count; ++i) {
        std::wstring text;
        if (decode(record.items[i].itemText, sizeof record.items[i].itemText, text, 48))
            menu.m_Items.push_back({static_cast<int>(record.items[i].itemId), text});
        else
            menu.m_Items.push_back({0, L""});
    }
}

int CStkFunctor::CreateMainMenu()
{
    if (qSdkApi.KV_CATGetMainMenu == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    _AT_STK_MENU_LIST_PARA_T record{};
    // Two steps: the command asks for the menu, then its content is fetched as event 20. If either
    // fails, the old menu stays and no event is raised.
    if (qSdkApi.KV_CATGetMainMenu() != PEM_ERROR_SUCCESS ||
        !readEvent(20, sizeof record, &record))
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        DecodeMenu(record, m_MainMenu);
    }
    // Raised after the lock is released: a handler that calls GetStkMainMenu on the same thread
    // would otherwise block on the non-recursive mutex.
    raise(KIV_RAX_CALLBACK_DEVICE_STK_MAIN_MENU);
    return KIV_RAX_ERROR_SUCCESS;
}

// Like the four getters after it, hands out a copy made under the lock and returns 0 even if
// nothing has arrived yet.
int CStkFunctor::GetStkMainMenu(KIV_RAX_STK_MENU_INFO& menu)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    menu = m_MainMenu;
    return 0;
}

int CStkFunctor::GetStkSubMenu(KIV_RAX_STK_MENU_INFO& menu)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    menu = m_SubMenu;
    return 0;
}

int CStkFunctor::GetStkRepotText(KIV_RAX_STK_TEXT_INFO& text)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    text = m_Text;
    return 0;
}

int CStkFunctor::GetStkInputString(KIV_RAX_STK_INPUT_STRING_INFO& request)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    request = m_InputString;
    return 0;
}

int CStkFunctor::GetStkInputChar(KIV_RAX_STK_INPUT_CHAR_INFO& request)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    request = m_InputChar;
    return 0;
}

namespace {
// The type tells the SDK which menu the id belongs to: 1 for the main menu, 2 for the submenu.
int menuCommand(int type, int id)
{
    if (qSdkApi.KV_CATSendMenuCommand == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_CATSendMenuCommand(type, id) == PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_GENERAL_FAILURE;
}
} // namespace

int CStkFunctor::SelectMainMenuItem(int id) { return menuCommand(1, id); }
int CStkFunctor::SelectSubMenuItem(int id) { return menuCommand(2, id); }

int CStkFunctor::BackToLastMenu(int menu)
{
    if (qSdkApi.KV_CATSendMenuBackCommand == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_CATSendMenuBackCommand(menu) == PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CStkFunctor::ConfirmDisplayText(int)
{
    if (qSdkApi.KV_CATSendTerminalResponse == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // The response number is the id of the event it answers: 16 here, 18 for a key and 19 for an
    // input string. A confirmation carries no record, and the argument is not used.
    return qSdkApi.KV_CATSendTerminalResponse(16, 0, nullptr) == PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CStkFunctor::SetInputString(int type, std::wstring text, int)
{
    if (qSdkApi.KV_CATSendTerminalResponse == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    _AT_STK_INPUT_PARA_T record{};
    // Types 0, 3 and 4 go through the codec; the others are copied as plain text and need no codec
    // slot.
    if (type == 0 || type == 3 || type == 4) {
        if (qCodecApi.KV_EncodeStkInfo == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
        // One byte is held back so that the zeroed record stays terminated.
        if (qCodecApi.KV_EncodeStkInfo(text.c_str(), record.text,
                                                                                      sizeof record.text - 1) != 0)
            return KIV_RAX_ERROR_GENERAL_FAILURE;
    } else if (!WstringToField(text, record.text, sizeof record.text)) {
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    }
    // Tested on the finished field, so both the coded and the plain form must pass before anything
    // is sent.
    if (!CUssdFunctor::IsSendableText(record.text)) return KIV_RAX_ERROR_GENERAL_FAILURE;
    record.value1 = type;
    return qSdkApi.KV_CATSendTerminalResponse(19, sizeof record, &record) ==
                   PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CStkFunctor::SetInputKey(std::wstring key)
{
    if (qSdkApi.KV_CATSendTerminalResponse == nullptr || qCodecApi.KV_EncodeStkInfo == nullptr)
        return KIV_RAX_ERROR_NOT_SUPPORTED;
    // Exactly one wchar_t is accepted; an empty or longer text is refused before the SDK is
    // called.
    if (key.size() != 1) return KIV_RAX_ERROR_GENERAL_FAILURE;
    // The record of the request it answers: the key coded as the card's text, and
    // the key's character in the number the response carries.
    _AT_STK_TEXT_PARA_T record{};
    // The order matters: the encoding fills record.text, which the second test then reads.
    if (qCodecApi.KV_EncodeStkInfo(key.c_str(), record.text, sizeof record.text - 1) != 0 ||
        !CUssdFunctor::IsSendableText(record.text))
        return KIV_RAX_ERROR_GENERAL_FAILURE;
    // The character's code, not its digit value: the key "5" is sent as 53.
    record.value = static_cast<s32>(key.front());
    return qSdkApi.KV_CATSendTerminalResponse(18, sizeof record, &record) == PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CStkFunctor::GetRaiseEventStkInfo()
{
    // Takes the code and clears it in one step, so an event is handled once even if two threads
    // call this. A new event that arrives meanwhile is kept for the next call.
    const int parked = m_eTypeCatEvent.exchange(0);
    switch (parked) {
    case 1:
    case 2: {
        _AT_STK_TEXT_PARA_T record{};
        std::wstring text;
        // Code 1 reads event 16 and code 2 event 17. If reading or decoding fails, the stored text
        // stays and no event is raised, though the result is still 0.
        if (!readEvent(parked == 1 ? 16 : 17, sizeof record, &record) || !decode(record.text, sizeof record.text, text, 512))
            return 0;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Text = KIV_RAX_STK_TEXT_INFO{false, record.value, text};
        }
        raise(KIV_RAX_CALLBACK_DEVICE_STK_DISPLAY_TEXT);
        return 0;
    }
    case 3: {
        _AT_STK_TEXT_PARA_T record{};
        std::wstring text;
        if (!readEvent(18, sizeof record, &record) || !decode(record.text, sizeof record.text, text, 512)) return 0;
        {
            // The request is stored before its event is raised, so that a handler calling
            // GetStkInputChar gets the new one.
            std::lock_guard<std::mutex> hold(m_Lock);
            m_InputChar = KIV_RAX_STK_INPUT_CHAR_INFO{text, record.value, 0};
        }
        raise(KIV_RAX_CALLBACK_DEVICE_STK_INPUT_CHAR);
        return 0;
    }
    case 4: {
        _AT_STK_INPUT_PARA_T record{};
        std::wstring text;
        if (!readEvent(19, sizeof record, &record) || !decode(record.text, sizeof record.text, text, 512)) return 0;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_InputString = KIV_RAX_STK_INPUT_STRING_INFO{false, text, record.value1, record.value2, record.value3, 0};
        }
        raise(KIV_RAX_CALLBACK_DEVICE_STK_INPUT_STRING);
        return 0;
    }
    case 5:
    case 6: {
        _AT_STK_MENU_LIST_PARA_T record{};
        if (!readEvent(parked == 5 ? 20 : 21, sizeof record, &record)) return 0;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            // Codes 5 and 6 differ only in the event read, the menu filled and the event raised.
            DecodeMenu(record, parked == 5 ? m_MainMenu : m_SubMenu);
        }
        raise(parked == 5 ? KIV_RAX_CALLBACK_DEVICE_STK_MAIN_MENU : KIV_RAX_CALLBACK_DEVICE_STK_SUB_MENU);
        return 0;
    }
    // Event 22 brings no record of its own to read here; the main menu is requested afresh.
    // CreateMainMenu takes the lock itself, so it must not be held at this point.
    case 7: CreateMainMenu(); return 0;
    default: return 0;
    }
}
