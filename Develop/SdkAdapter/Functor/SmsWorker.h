/*
 * Supplies simple answers for part of the SMS interface and leaves the real work to four pure
 * virtual methods, which nothing in the class calls. Both send methods ignore their arguments and
 * only report an asynchronous start. Close goes through CancelSmsSending, which is empty here.
 */
#pragma once
// An abstract SMS functor with a registry of hook objects; the SMS functor
// does not derive from it and nothing creates one.
#include <map>

#include "Core/RaxCallBack.h"
#include "Interface/ITeleFunctors.h"

class ISmsHooker;

class ISmsWorker : public ISmsFunctor {
public:
    int Close() override
    {
        // The call stays virtual despite the cast, so a derived class's own cancel is the one that
        // runs.
        static_cast<ISmsFunctor*>(this)->CancelSmsSending();
        return 0;
    }
    bool IsRunningLongTimeOperation() const override { return true; }
    int SendSmsMesaage(const std::wstring&, const std::wstring&, SmsNationalLanguage) override
    {
        return KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
    }
    int SendSmsMesaage(const std::vector<std::wstring>&, const std::wstring&, SmsNationalLanguage) override
    {
        return KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
    }
    int AddSmsHooker(ISmsHooker* hooker) override
    {
        // The pointer is its own key, so adding a hook twice keeps one entry. The map does not own
        // the hooks: removal never deletes one, and removing an unknown hook does nothing.
        m_Hookers[hooker] = hooker;
        return 0;
    }
    int RemoveSmsHooker(ISmsHooker* hooker) override
    {
        m_Hookers.erase(hooker);
        return 0;
    }
    void CancelSmsSending() override {}

    virtual int DoSendSmsMessage(const std::wstring& number, const std::wstring& text) = 0;
    virtual int DoSaveSmsMessage(KIV_RAX_SMS_INFO& info) = 0;
    virtual int DoReadSmsMessage(unsigned long index) = 0;
    virtual int DoDeleteSmsMessage(unsigned long index) = 0;

protected:
    int m_Value1 = 0;
    int m_Value2 = 0;
    std::vector<unsigned long> m_Items;
    std::map<ISmsHooker*, ISmsHooker*> m_Hookers;
};
