// Functor rules that need no modem: phonebook text codings, notification
// forwarding to the device built last, USSD and toolkit texts and the
// answers of operations whose SDK functions are missing.
#include <gtest/gtest.h>

#include "Core/RaxDevice.h"
#include "Functor/CodecFunctor.h"
#include "Functor/PbFunctor.h"
#include "Functor/SpecialChars.h"
#include "Functor/StkFunctor.h"
#include "Functor/UssdFunctor.h"
#include "TempRoot.h"

namespace {

TEST(AdapterCodecFunctor, PhoneBookCodings)
{
    CCodecFunctor codec;
    const struct {
        std::wstring text;
        PhoneBookCodecType coding;
        int length;
    } cases[] = {
        {L"abc", PB_CODEC_GSM, 3},
        {L"a[c", PB_CODEC_UCS2_80, 7},
        {L"a`c", PB_CODEC_UCS2_81, 6},
        {L"", PB_CODEC_GSM, 0},
        {L"\u0416\u0430\u0440a", PB_CODEC_UCS2_81, 7},        // Cyrillic in one block of 128
        {L"\u0416\u0480", PB_CODEC_UCS2_82, 6},               // Cyrillic across two blocks
        {L"\u03A9\u4E2D", PB_CODEC_UCS2_80, 5},               // Greek and Chinese: wide spread
        {L"\u8001\u8010", PB_CODEC_UCS2_82, 6},               // at or above U+8000, close together
    };
    for (const auto& c : cases) {
        PhoneBookCodecType coding = PB_CODEC_GSM;
        EXPECT_EQ(codec.GetPhoneBookCodedTextLength(c.text, coding), c.length) << c.text.size();
        EXPECT_EQ(coding, c.coding) << c.text.size();
    }
}

using AdapterSpecialChars = pemtest::TempRootTest;

TEST_F(AdapterSpecialChars, FoldingFollowsTheConfiguration)
{
    EXPECT_EQ(DisposeSmsSpecialChar(L"a\u00E7\u00E3o"), L"a\u00E7\u00E3o") << "off by default";
    root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_SMS_DisposeSpecialChar=1\n");
    EXPECT_EQ(DisposeSmsSpecialChar(L"a\u00E7\u00E3o \u00C1\u00DA"), L"a\u00E7ao AU") << "c-cedilla stays";
    wchar_t c = L'\u00F5';
    EXPECT_TRUE(DisposeSpecialChar(c));
    EXPECT_EQ(c, L'o');
    CCodecFunctor codec;
    EXPECT_EQ(codec.GetSmsSpliteCount(L"hello"), 0) << "no codec library: nothing measured";
}

// Notices of every modem are raised on the device whose functors were set up last.
TEST(AdapterForwarding, NoticesGoToTheDeviceBuiltLast)
{
    struct Listener : IRaxCallBack {
        std::vector<std::pair<int, std::wstring>> heard;
        void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring name) override { heard.emplace_back(id, name); }
    } listener;
    auto* first = new CRaxDevice(L"/dev/atttyUSB0", nullptr);
    EXPECT_EQ(IAbstractTeleFunctor::m_pTspRaxDevice.load(), first);
    auto* second = new CRaxDevice(L"/dev/atttyUSB3", nullptr);
    first->AddCallBack(KIV_RAX_CALLBACK_ALL, &listener);
    second->AddCallBack(KIV_RAX_CALLBACK_ALL, &listener);
    CProcessURCFunctor::ProcessCallURC();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], std::make_pair(2053, std::wstring(L"/dev/atttyUSB3")));
    CStkFunctor::tFucSTKEventCallback(22);
    EXPECT_EQ(listener.heard.back().first, 2052);
    EXPECT_EQ(CStkFunctor::m_eTypeCatEvent.load(), 7);
    CStkFunctor::tFucSTKEventCallback(40);
    EXPECT_EQ(CStkFunctor::m_eTypeCatEvent.load(), 0) << "an unknown toolkit id parks nothing";
    delete second;
    delete first;
}

TEST(AdapterUssdFunctor, TextsAndMissingSdkFunctions)
{
    EXPECT_TRUE(CUssdFunctor::IsSendableText("*100#"));
    for (const char* bad : {"*100#\r", "*1\n0#", "a\"b", "\x1A", "\x1B"}) EXPECT_FALSE(CUssdFunctor::IsSendableText(bad));
    CUssdFunctor ussd;
    EXPECT_EQ(ussd.SendUssdRequest(L""), KIV_RAX_ERROR_EMPTY_INPUT);
    EXPECT_EQ(ussd.GetUssdStatus(), 0) << "an empty request changes nothing";
    EXPECT_EQ(ussd.SendUssdRequest(L"*100#"), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(ussd.CancelUssdRequest(), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(ussd.GetUssdStatus(), 2) << "a cancel always ends the session";
    CStkFunctor stk;
    EXPECT_EQ(stk.CreateMainMenu(), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(stk.SetInputString(1, L"1234", 0), KIV_RAX_ERROR_NOT_SUPPORTED);
    KIV_RAX_STK_TEXT_INFO text;
    EXPECT_EQ(stk.GetStkRepotText(text), 0);
    EXPECT_EQ(text.m_Value, 1);
}

} // namespace

namespace {

TEST(AdapterPbFunctor, ChunksAndFreePlaces)
{
    const auto chunks = CPbFunctor::Chunks(1, 250);
    ASSERT_EQ(chunks.size(), 23u);
    EXPECT_EQ(chunks[0], std::make_pair(1u, 11u));
    EXPECT_EQ(chunks[1], std::make_pair(12u, 22u));
    EXPECT_EQ(chunks.back(), std::make_pair(243u, 250u));
    EXPECT_TRUE(CPbFunctor::Chunks(5, 4).empty()) << "first above last: nothing to read";

    PbFreePlaces places;
    places.InitEmptyIndex(1, 5);
    for (uint32_t used : {1u, 2u, 4u}) EXPECT_TRUE(places.UseEmptyIndex(used));
    uint32_t lowest = 0;
    ASSERT_TRUE(places.GetEmptyIndex(lowest));
    EXPECT_EQ(lowest, 3u);
    EXPECT_FALSE(places.UseEmptyIndex(1)) << "already taken";
    places.UnUseEmptyIndex(2);
    ASSERT_TRUE(places.GetEmptyIndex(lowest));
    EXPECT_EQ(lowest, 2u) << "a deleted place is the next new contact's";
    places.InitEmptyIndex(5, 4);
    EXPECT_TRUE(places.Empty());

    CPbFunctor pb;
    KIV_RAX_CONTACT_ITEM item;
    EXPECT_EQ(pb.SaveContact(item), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(pb.DeleteContact(3), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_TRUE(pb.GetContactMap().empty());
}

} // namespace
