// The USSD functor. The notice queue is shared by all devices and guarded;
// texts are checked before they reach an AT command line.
#include "Functor/UssdFunctor.h"

#include "Core/RaxCallBack.h"
#include "Functor/ProcessURCFunctor.h"
#include "Interface/IAbstractDevice.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkApi/SdkPendingTypes.h"
#include "SdkTools/CommonTools.h"

#include <cstring>
#include <deque>

namespace {
// Carries USSD text out to the SDK and brings the answers back in two stages. The static callback
// copies an answer into the queue below and then signals CProcessURCFunctor; a later
// NotifyUssdInfo() takes one notice off, decodes it and stores it as the response that
// GetUssdResponse() hands out. m_Status follows the session on both paths. g_NoticeLock covers
// only the queue and m_Lock only the response.
std::mutex g_NoticeLock;
std::deque<USSD_NOTIFICATION_INFO> m_UssdNotiList;
} // namespace

// Refuses characters that would end a quoted AT argument or the text entry early: *100# passes,
// the same text with a quote or a line end does not. An empty text passes here, so
// SendUssdRequest() tests for that itself.
bool CUssdFunctor::IsSendableText(const std::string& text)
{
    for (unsigned char c : text)
        if (c == '\r' || c == '\n' || c == 0x1A || c == 0x1B || c == '"' || c == '\0') return false;
    return true;
}

KIV_RAX_USSD_RESPONSE CUssdFunctor::GetUssdResponse() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Response;
}

int CUssdFunctor::RegisterUSSDEventCallback()
{
    if (qSdkApi.KV_SetUSSDEventCallback == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    SdkSlot<s32 (*)(KvUssdEventCallbackFn)>(qSdkApi.KV_SetUSSDEventCallback)(&tFunUSSDEventCallback);
    m_Status.store(2);
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(KIV_RAX_CALLBACK_DEVICE_USSD_REGISTERED);
    return KIV_RAX_ERROR_SUCCESS;
}

int CUssdFunctor::SendUssdRequest(std::wstring text)
{
    if (text.empty()) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_USSDSendResponse == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    char buffer[256] = {};
    if (!WstringToField(text, buffer, sizeof buffer) || !IsSendableText(buffer)) return KIV_RAX_ERROR_SDK_FAILURE;
    // Set before the send, so that an answer handled early is not overwritten by 3; the old status
    // is kept in case the SDK refuses.
    const int before = m_Status.exchange(3);
    if (SdkSlot<s32 (*)(s32, char*)>(qSdkApi.KV_USSDSendResponse)(static_cast<s32>(std::strlen(buffer)), buffer) !=
        PEM_ERROR_SUCCESS) {
        m_Status.store(before);
        return KIV_RAX_ERROR_SDK_FAILURE;
    }
    return KIV_RAX_ERROR_SUCCESS;
}

int CUssdFunctor::CancelUssdRequest()
{
    m_Status.store(2);
    if (qSdkApi.KV_USSDCancel == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return SdkSlot<s32 (*)()>(qSdkApi.KV_USSDCancel)() == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

void CUssdFunctor::tFunUSSDEventCallback(u32 type, u32 length, char* text, u32 dcs)
{
    USSD_NOTIFICATION_INFO info;
    info.m_Type = type;
    info.m_Length = length;
    info.m_Dcs = dcs;
    // At most 799 characters are copied; the zeroed field supplies the terminator.
    if (text != nullptr) std::memcpy(info.m_Text, text, strnlen(text, sizeof info.m_Text - 1));
    {
        std::lock_guard<std::mutex> hold(g_NoticeLock);
        m_UssdNotiList.push_back(info);
    }
    CProcessURCFunctor::ProcessUssdURC();
}

int CUssdFunctor::NotifyUssdInfo()
{
    USSD_NOTIFICATION_INFO info;
    {
        std::lock_guard<std::mutex> hold(g_NoticeLock);
        if (m_UssdNotiList.empty()) return KIV_RAX_ERROR_SUCCESS;
        info = m_UssdNotiList.front();
        m_UssdNotiList.pop_front();
    }
    // Works on a copy outside the queue's lock, so the SDK thread can go on queueing during the
    // decode.
    processUssdResponse(info);
    return KIV_RAX_ERROR_SUCCESS;
}

void CUssdFunctor::processUssdResponse(const USSD_NOTIFICATION_INFO& info)
{
    if (qCodecApi.KV_DecodeUssdResponse == nullptr) return;
    wchar_t decoded[800] = {};
    if (SdkSlot<s32 (*)(const char*, s32, wchar_t*, u32)>(qCodecApi.KV_DecodeUssdResponse)(
            info.m_Text, static_cast<s32>(info.m_Dcs), decoded, sizeof decoded - sizeof(wchar_t)) != 0)
        return;
    const std::wstring text(decoded, wcsnlen(decoded, 799));
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // A type above 5 is recorded without its text; the status stays as it was and no event
        // goes out.
        if (info.m_Type > 5) {
            m_Response.m_Type = static_cast<int>(info.m_Type);
            m_Response.m_Text.clear();
            return;
        }
        m_Response.m_Type = static_cast<int>(info.m_Type);
        m_Response.m_Text.clear();
        switch (info.m_Type) {
        case 0:
        case 5: m_Status.store(2); m_Response.m_Text = text; break;
        case 2:
        case 4: m_Status.store(2); break;
        default: m_Status.store(5); m_Response.m_Text = text; break;
        }
    }
    // Raised once m_Lock is free: it is not recursive, and a handler calling GetUssdResponse() on
    // this thread would deadlock.
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_ARRIVED);
}
