// A USSD dialogue through the real SDK and codec libraries against the
// simulated network: the menu, a choice, the answer that ends it; texts that
// may not reach an AT command are refused.
#include "AdapterFixture.h"

#include "Core/RaxDevice.h"

namespace adaptertest {
namespace {

class AdapterUssdTest : public AdapterSimTest {
protected:
    IUssdFunctor* startUssd()
    {
        startModem();
        auto* device = dynamic_cast<CRaxDevice*>(openOnline());
        if (device == nullptr) return nullptr;
        IUssdFunctor* ussd = device->GetFunctorMgr()->GetUssdFunctor();
        EXPECT_EQ(ussd->RegisterUSSDEventCallback(), KIV_RAX_ERROR_SUCCESS);
        return ussd;
    }

    // The GUI's part: the notice handed back, then the decoded answer.
    KIV_RAX_USSD_RESPONSE answer(IUssdFunctor* ussd, std::size_t n)
    {
        EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_CALLBACK, n));
        ussd->NotifyUssdInfo();
        EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_ARRIVED, n));
        return ussd->GetUssdResponse();
    }
};

TEST_F(AdapterUssdTest, DialogueOfTwoStepsEndsWithTheNetworksAnswer)
{
    IUssdFunctor* ussd = startUssd();
    ASSERT_NE(ussd, nullptr);
    EXPECT_EQ(ussd->GetUssdStatus(), 2);
    ASSERT_EQ(ussd->SendUssdRequest(L"*123#"), KIV_RAX_ERROR_SUCCESS);
    KIV_RAX_USSD_RESPONSE menu = answer(ussd, 1);
    EXPECT_EQ(menu.m_Type, 1);
    EXPECT_EQ(menu.m_Text, L"1 Balance\n2 Bundles");
    EXPECT_EQ(ussd->GetUssdStatus(), 5) << "the network waits for a reply";

    ASSERT_EQ(ussd->SendUssdRequest(L"1"), KIV_RAX_ERROR_SUCCESS);
    KIV_RAX_USSD_RESPONSE last = answer(ussd, 2);
    EXPECT_EQ(last.m_Type, 0);
    EXPECT_EQ(last.m_Text, L"Balance: 12.34 EUR");
    EXPECT_EQ(ussd->GetUssdStatus(), 2);
}

TEST_F(AdapterUssdTest, UcsTwoAnswersAndUnsendableTexts)
{
    IUssdFunctor* ussd = startUssd();
    ASSERT_NE(ussd, nullptr);
    ASSERT_EQ(ussd->SendUssdRequest(L"*135#"), KIV_RAX_ERROR_SUCCESS);
    EXPECT_EQ(answer(ussd, 1).m_Text, L"1 \u0411\u0430\u043b\u0430\u043d\u0441");
    ASSERT_EQ(ussd->CancelUssdRequest(), 0);
    EXPECT_EQ(ussd->GetUssdStatus(), 2);

    sim->clearTranscript();
    for (const wchar_t* bad : {L"*100#\"", L"*100#\r\nAT+CFUN=0", L"\x1b"})
        EXPECT_EQ(ussd->SendUssdRequest(bad), KIV_RAX_ERROR_SDK_FAILURE) << std::wstring(bad).size();
    EXPECT_EQ(ussd->SendUssdRequest(L""), KIV_RAX_ERROR_EMPTY_INPUT);
    EXPECT_TRUE(sim->commands().empty()) << "nothing reached the modem";
}

} // namespace
} // namespace adaptertest
