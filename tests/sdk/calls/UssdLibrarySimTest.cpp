// USSD through PemSdk.so: dialogues of three steps with answers in the GSM
// alphabet and in UCS-2 (decoded by their coding scheme), a cancel, a
// network that never answers, and texts that never reach the modem.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "CallsLibrary.h"
#include "codec/UssdCodec.h"

namespace {

using namespace pemtest::calls;
using Reported = std::vector<std::string>;

// "<m> <dcs> <decoded text>", checking the length the callback was given.
void onUssd(u32 status, u32 dataLen, char* data, u32 dcs)
{
    const std::string text(data);
    const auto decoded = USSD_DecodeUssdResponse(text, static_cast<int>(dcs));
    std::string utf8;
    for (wchar_t c : decoded.value_or(L"?")) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    reports().add(std::to_string(status) + " " + std::to_string(dcs) + " " + utf8 +
                  (dataLen == text.size() + 1 ? "" : " (bad length)"));
}

class UssdTest : public CallsLibraryTest {
protected:
    s32 send(const std::string& text) { return api->USSDSendResponse(static_cast<s32>(text.size()), text.c_str()); }
};

TEST_F(UssdTest, DialogueOfThreeStepsInTheGsmAlphabet)
{
    start();
    ASSERT_EQ(api->SetUSSDEventCallback(onUssd), PEM_ERROR_SUCCESS);
    ASSERT_EQ(send("*123#"), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(1));
    ASSERT_EQ(send("2"), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(2));
    ASSERT_EQ(send("2"), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(3));
    EXPECT_EQ(reports().all(), (Reported{"1 15 1 Balance\n2 Bundles", "1 15 1 Day\n2 Week", "0 15 Week bundle booked"}));
    EXPECT_EQ(sim->commands(), (Reported{"AT+CUSD=1,*123#,15", "AT+CUSD=1,2,15", "AT+CUSD=1,2,15"}));
}

TEST_F(UssdTest, DialogueOfThreeStepsInUcs2)
{
    start();
    ASSERT_EQ(api->SetUSSDEventCallback(onUssd), PEM_ERROR_SUCCESS);
    for (const char* step : {"*135#", "1", "42"}) {
        const std::size_t before = reports().all().size();
        ASSERT_EQ(send(step), PEM_ERROR_SUCCESS);
        ASSERT_TRUE(reports().waitFor(before + 1)) << step;
    }
    EXPECT_EQ(reports().all(), (Reported{"1 72 1 \u0411\u0430\u043b\u0430\u043d\u0441", "1 72 \u041a\u043e\u0434?",
                                         "0 72 \u0413\u043e\u0442\u043e\u0432\u043e"}));
}

TEST_F(UssdTest, CancelSilenceAndRefusedTexts)
{
    start();
    ASSERT_EQ(api->SetUSSDEventCallback(onUssd), PEM_ERROR_SUCCESS);
    ASSERT_EQ(send("*123#"), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(1));
    ASSERT_EQ(api->USSDCancel(), PEM_ERROR_SUCCESS);
    // The network never answers *999#: the send succeeds and no callback comes.
    ASSERT_EQ(send("*999#"), PEM_ERROR_SUCCESS);
    // A code the network does not know ends with status 4 and no text.
    ASSERT_EQ(send("*555#"), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(reports().waitFor(2));
    EXPECT_EQ(reports().all().back(), "4 0 ");

    sim->clearTranscript();
    EXPECT_EQ(send("*1\"00#"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(send("*100#\r\nATD112;"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(send("1,2"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(sim->commands().empty());

    // Without a callback nothing is reported.
    ASSERT_EQ(api->SetUSSDEventCallback(nullptr), PEM_ERROR_SUCCESS);
    ASSERT_EQ(send("*100#"), PEM_ERROR_SUCCESS);
    ASSERT_TRUE(sim->waitForSent(sim->primaryPort(), "Balance: 12.34 EUR"));
    EXPECT_EQ(reports().all().size(), 2u);
}

thread_local bool t_inSend = false;
std::atomic<int> g_onCallerThread{0};

void onIceraUssd(u32 status, u32 dataLen, char* data, u32 dcs)
{
    if (t_inSend) ++g_onCallerThread;
    onUssd(status, dataLen, data, dcs);
}

// On Icera modems the answer stands inside the send's response: the
// callback runs on the caller's thread before the send returns.
TEST_F(UssdTest, IceraAnswerArrivesInsideTheSend)
{
    start("[device]\nfamily = icera\n", "DeviceTypeIsIcera=1\n");
    ASSERT_EQ(api->SetUSSDEventCallback(onIceraUssd), PEM_ERROR_SUCCESS);
    t_inSend = true;
    const s32 sent = send("*100#");
    t_inSend = false;
    ASSERT_EQ(sent, PEM_ERROR_SUCCESS);
    EXPECT_EQ(g_onCallerThread, 1);
    EXPECT_EQ(reports().all(), Reported{"0 15 Balance: 12.34 EUR"});
    EXPECT_EQ(sim->commands(), (Reported{"AT%ICSCALL=0,0", "AT+CUSD=1,\"*100#\",15"}));
}

} // namespace
