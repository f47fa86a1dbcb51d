#pragma once
// USSD sessions: requests and replies to the SDK, the network's answers
// queued on the SDK thread and decoded on the GUI thread, one per event.
#include <atomic>
#include <mutex>

#include "Interface/ITeleFunctors.h"
#include "pem/PemTypes.h"

struct USSD_NOTIFICATION_INFO {
    u32 m_Type = 0;
    u32 m_Length = 0;
    char m_Text[800] = {};
    u32 m_Dcs = 0;
};

class CUssdFunctor : public IUssdFunctor {
public:
    KIV_RAX_USSD_RESPONSE GetUssdResponse() const override;
    int SendUssdRequest(std::wstring text) override;
    int CancelUssdRequest() override;
    int GetUssdStatus() const override { return m_Status.load(); }
    int RegisterUSSDEventCallback() override;
    int NotifyUssdInfo() override;

    void RegisterSdkCallbacks() { RegisterUSSDEventCallback(); }

    // The SDK's USSD callback (SDK thread).
    static void tFunUSSDEventCallback(u32 type, u32 length, char* text, u32 dcs);
    // USSD text may hold only what an AT command line can carry.
    static bool IsSendableText(const std::string& text);

private:
    void processUssdResponse(const USSD_NOTIFICATION_INFO& info);

    mutable std::mutex m_Lock;
    KIV_RAX_USSD_RESPONSE m_Response;
    std::atomic<int> m_Status{0};
};
