// Pure rules of the data connector and the Wi-Fi connector's answers on a
// platform without a WLAN library.
#include <gtest/gtest.h>

#include "Core/RaxCallBack.h"
#include "Functor/RasConnector.h"
#include "Functor/WifiConnector.h"

namespace {

TEST(AdapterRasConnector, AuthenticationCodesAndDottedAddresses)
{
    // Codes 0 to 2 move up by one and 3 wraps to 0, so a setting must not be passed on unmapped.
    EXPECT_EQ(CRasConnector::AuthenticationCode(0), 1u);
    EXPECT_EQ(CRasConnector::AuthenticationCode(1), 2u);
    EXPECT_EQ(CRasConnector::AuthenticationCode(2), 3u);
    EXPECT_EQ(CRasConnector::AuthenticationCode(3), 0u);
    // The highest byte comes first: 0x0A is 10, then 0, 0 and 1. The all-ones value below gives
    // the longest text, 15 characters.
    EXPECT_EQ(CRasConnector::DottedIpv4(0x0A000001u), L"10.0.0.1");
    EXPECT_EQ(CRasConnector::DottedIpv4(0xFFFFFFFFu), L"255.255.255.255");
}

// Actions answer with the general failure and queries with 1, while the list and text passed in
// keep their values.
TEST(AdapterWifiConnector, AnswersWithoutAWlanLibrary)
{
    CWifiConnector wifi;
    EXPECT_EQ(wifi.Init(), KIV_RAX_ERROR_GENERAL_FAILURE);
    EXPECT_EQ(wifi.Deinit(), KIV_RAX_ERROR_GENERAL_FAILURE);
    kiv_APSettings settings;
    EXPECT_EQ(wifi.Connect(&settings), KIV_RAX_ERROR_GENERAL_FAILURE);
    EXPECT_EQ(wifi.Disconnect(), KIV_RAX_ERROR_GENERAL_FAILURE);
    EXPECT_EQ(wifi.GetModemState(), KIV_RAX_ERROR_GENERAL_FAILURE);
    EXPECT_EQ(wifi.GetConnectionState(), 1);
    EXPECT_FALSE(wifi.IsRunningLongTimeOperation());
    auto list = std::make_unique<kiv_APList>();
    list->count = 7;
    EXPECT_EQ(wifi.GetApList(list.get()), 1);
    EXPECT_EQ(list->count, 7) << "the caller's list is left untouched";
    std::wstring text = L"kept";
    EXPECT_EQ(wifi.GetLastConnectError(text), 1);
    EXPECT_EQ(text, L"kept");
    // An 8-byte buffer is left as it was, while the 256-byte one below is set to an empty string,
    // so callers must not rely on small buffers being cleared.
    char small[8] = "abc";
    wifi.GetDevname(small, sizeof small);
    EXPECT_STREQ(small, "abc");
    char name[256] = "x";
    wifi.GetDevname(name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(CWifiManager::GetInstance().IsWlanBound());
    EXPECT_EQ(CWifiManager::SignalPercent(-60), 50);
    // Levels beyond either end of the scale are held at 0 and 100.
    EXPECT_EQ(CWifiManager::SignalPercent(-121), 0);
    EXPECT_EQ(CWifiManager::SignalPercent(5), 100);
}

} // namespace
