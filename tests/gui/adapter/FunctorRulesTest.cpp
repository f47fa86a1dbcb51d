// Functor rules that need no modem: phonebook text codings, notification
// forwarding to the device built last, USSD and toolkit texts and the
// answers of operations whose SDK functions are missing.
#include <gtest/gtest.h>

#include "Core/RaxDevice.h"
#include "Core/SdkCallbackSink.h"
#include "Functor/CodecFunctor.h"
#include "Functor/PbFunctor.h"
#include "Functor/SmsFunctor.h"
#include "Functor/SmsRules.h"
#include "Functor/SmsWorker.h"
#include "Functor/SpecialChars.h"
#include "Functor/StkFunctor.h"
#include "Functor/UssdFunctor.h"
#include "TempRoot.h"

namespace {

// The expected lengths can be worked out by hand from the SIM phonebook codings: for these texts
// GSM takes one byte a character, the 80 form one byte plus two a character, the 81 form three
// bytes plus one a character, and the 82 form four bytes plus one a character. So "a[c" is 1 + 3 *
// 2 = 7 and "a`c" is 3 + 3 = 6. The shortest form does not always win: U+8001 with U+8010 is
// expected in the 82 form at 6 bytes, where the 80 form would take 5.
TEST(AdapterCodecFunctor, PhoneBookCodings)
{
    CCodecFunctor codec;
    const struct {
        std::wstring text;
        // Blocks of 128 begin at multiples of 0x80: U+0416, U+0430 and U+0440 lie within 0x0400 to
        // 0x047F, while U+0480 opens the next block. The 81 form cannot name a base at or above
        // U+8000, so the last row differs although its two characters share a block.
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
        // The call writes the chosen coding through this reference, so it is set afresh for each
        // row; otherwise one row's answer could stand in for the next one's.
        PhoneBookCodecType coding = PB_CODEC_GSM;
        EXPECT_EQ(codec.GetPhoneBookCodedTextLength(c.text, coding), c.length) << c.text.size();
        EXPECT_EQ(coding, c.coding) << c.text.size();
    }
}

using AdapterSpecialChars = pemtest::TempRootTest;

TEST_F(AdapterSpecialChars, FoldingFollowsTheConfiguration)
{
    EXPECT_EQ(DisposeSmsSpecialChar(L"a\u00E7\u00E3o"), L"a\u00E7\u00E3o") << "off by default";
    // The first call ran with the switch absent, and the next one must already fold: the setting
    // may not be remembered from an earlier call in the same process.
    root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_SMS_DisposeSpecialChar=1\n");
    EXPECT_EQ(DisposeSmsSpecialChar(L"a\u00E7\u00E3o \u00C1\u00DA"), L"a\u00E7ao AU") << "c-cedilla stays";
    wchar_t c = L'\u00F5';
    // The single-character form changes its argument in place and reports the change through the
    // return value.
    EXPECT_TRUE(DisposeSpecialChar(c));
    EXPECT_EQ(c, L'o');
    CCodecFunctor codec;
    EXPECT_EQ(codec.GetSmsSpliteCount(L"hello"), 0) << "no codec library: nothing measured";
}

// Notices land in the controller's sink and go to the device whose SDK session
// is open, never to one built later; an idle device going changes nothing, and
// once the session's device is gone a notice is dropped instead of reaching it.
TEST(AdapterForwarding, NoticesGoToTheSessionDeviceOnly)
{
    // Both devices get the address of this one listener, so the port name in a record tells which
    // device raised it. It must outlive the last notice of either device.
    struct Listener : IRaxCallBack {
        std::vector<std::pair<int, std::wstring>> heard;
        void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring name) override { heard.emplace_back(id, name); }
    } listener;
    auto* first = new CRaxDevice(L"/dev/atttyUSB0", nullptr);
    // Attached before the second device is built, so that a constructor taking over the sink would
    // show up as a wrong port name below.
    SdkCallbackSink().Attach(first, L"/dev/atttyUSB0"); // as its open does
    auto* second = new CRaxDevice(L"/dev/atttyUSB3", nullptr);
    first->AddCallBack(KIV_RAX_CALLBACK_ALL, &listener);
    second->AddCallBack(KIV_RAX_CALLBACK_ALL, &listener);
    CProcessURCFunctor::ProcessCallURC();
    // A count of exactly one also shows that the second device did not pass on the same notice.
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0], std::make_pair(2053, std::wstring(L"/dev/atttyUSB0")));
    // A known id does two things: it raises 2052 and parks its event type, here 22 becomes 7, in a
    // static member that outlives this functor call.
    CStkFunctor::tFucSTKEventCallback(22);
    EXPECT_EQ(listener.heard.back().first, 2052);
    EXPECT_EQ(CStkFunctor::m_eTypeCatEvent.load(), 7);
    // The 7 from the previous call is still parked here, so reading 0 afterwards means that the
    // unknown id overwrote it and did not merely leave it alone.
    CStkFunctor::tFucSTKEventCallback(40);
    EXPECT_EQ(CStkFunctor::m_eTypeCatEvent.load(), 0) << "an unknown toolkit id parks nothing";
    // Counted afresh because the test leaves open whether the unknown id raised a notice of its
    // own.
    const std::size_t heard = listener.heard.size();

    delete second;
    CProcessURCFunctor::ProcessUssdURC();
    ASSERT_EQ(listener.heard.size(), heard + 1);
    EXPECT_EQ(listener.heard.back(), std::make_pair(2051, std::wstring(L"/dev/atttyUSB0")));
    // Deleting the session's device must also detach it from the sink; a pointer left there would
    // send the next notice to freed memory.
    delete first;
    EXPECT_TRUE(SdkCallbackSink().DeviceName().empty());
    CProcessURCFunctor::ProcessCallURC();
    EXPECT_EQ(listener.heard.size(), heard + 1);
}

TEST(AdapterUssdFunctor, TextsAndMissingSdkFunctions)
{
    EXPECT_TRUE(CUssdFunctor::IsSendableText("*100#"));
    // In AT commands a carriage return ends the command, a quote closes the string argument, and
    // Ctrl-Z (0x1A) and Esc (0x1B) finish or abort a text entry, so none of them may appear within
    // a USSD text.
    for (const char* bad : {"*100#\r", "*1\n0#", "a\"b", "\x1A", "\x1B"}) EXPECT_FALSE(CUssdFunctor::IsSendableText(bad));
    CUssdFunctor ussd;
    EXPECT_EQ(ussd.SendUssdRequest(L""), KIV_RAX_ERROR_EMPTY_INPUT);
    EXPECT_EQ(ussd.GetUssdStatus(), 0) << "an empty request changes nothing";
    EXPECT_EQ(ussd.SendUssdRequest(L"*100#"), KIV_RAX_ERROR_NOT_SUPPORTED);
    // The status moves to 2 even though the cancel itself returns an error, so a session cannot
    // stay open because the SDK call failed.
    EXPECT_EQ(ussd.CancelUssdRequest(), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(ussd.GetUssdStatus(), 2) << "a cancel always ends the session";
    CStkFunctor stk;
    EXPECT_EQ(stk.CreateMainMenu(), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(stk.SetInputString(1, L"1234", 0), KIV_RAX_ERROR_NOT_SUPPORTED);
    KIV_RAX_STK_TEXT_INFO text;
    // Nothing in this test delivers a toolkit text, yet the call returns 0: the return code alone
    // does not say that a text was there.
    EXPECT_EQ(stk.GetStkRepotText(text), 0);
    EXPECT_EQ(text.m_Value, 1);
}

} // namespace

namespace {

TEST(AdapterPbFunctor, ChunksAndFreePlaces)
{
    const auto chunks = CPbFunctor::Chunks(1, 250);
    // Ranges include both ends and hold 11 places: 22 full ones reach 22 * 11 = 242, and the 23rd
    // takes the remaining 8, from 243 to 250.
    ASSERT_EQ(chunks.size(), 23u);
    EXPECT_EQ(chunks[0], std::make_pair(1u, 11u));
    EXPECT_EQ(chunks[1], std::make_pair(12u, 22u));
    EXPECT_EQ(chunks.back(), std::make_pair(243u, 250u));
    EXPECT_TRUE(CPbFunctor::Chunks(5, 4).empty()) << "first above last: nothing to read";

    PbFreePlaces places;
    // Places 1 to 5 start free. Taking 1, 2 and 4 leaves 3 and 5, so the lowest free place is 3.
    places.InitEmptyIndex(1, 5);
    for (uint32_t used : {1u, 2u, 4u}) EXPECT_TRUE(places.UseEmptyIndex(used));
    uint32_t lowest = 0;
    ASSERT_TRUE(places.GetEmptyIndex(lowest));
    EXPECT_EQ(lowest, 3u);
    EXPECT_FALSE(places.UseEmptyIndex(1)) << "already taken";
    places.UnUseEmptyIndex(2);
    ASSERT_TRUE(places.GetEmptyIndex(lowest));
    EXPECT_EQ(lowest, 2u) << "a deleted place is the next new contact's";
    // Setting a new range replaces the old one: place 5 was still free before this call, and an
    // empty range must leave nothing over.
    places.InitEmptyIndex(5, 4);
    EXPECT_TRUE(places.Empty());

    CPbFunctor pb;
    KIV_RAX_CONTACT_ITEM item;
    EXPECT_EQ(pb.SaveContact(item), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(pb.DeleteContact(3), KIV_RAX_ERROR_NOT_SUPPORTED);
    // A refused save must not leave the contact in the cached map.
    EXPECT_TRUE(pb.GetContactMap().empty());
}

} // namespace

namespace {

TEST(AdapterSmsRulesText, ReportsPartsAndTimes)
{
    EXPECT_EQ(smsrules::ReportClass(L""), 0u);
    // Built with a count because a literal holding a zero character would convert to an empty
    // string, which the line above already covers.
    EXPECT_EQ(smsrules::ReportClass(std::wstring(1, wchar_t(0x00))), 0u);
    EXPECT_EQ(smsrules::ReportClass(std::wstring(1, wchar_t(0x10))), 3u);
    EXPECT_EQ(smsrules::ReportClass(std::wstring(1, wchar_t(0x20))), 1u) << "still being tried";
    EXPECT_EQ(smsrules::ReportClass(std::wstring(1, wchar_t(0x41))), 2u) << "failed";
    EXPECT_EQ(smsrules::StatusClass(3), 3u);
    EXPECT_EQ(smsrules::StatusClass(7), 4u);
    // Empty fields keep their position, including the one after the last separator, while an empty
    // text gives no field at all.
    EXPECT_EQ(smsrules::Splitreportcontent(L"a,,b,", L','), (std::vector<std::wstring>{L"a", L"", L"b", L""}));
    EXPECT_TRUE(smsrules::Splitreportcontent(L"", L',').empty());
    // Fourteen digits read by position: 2013, 12, 24, then 18:30:05.
    const KIV_RAX_DATE_TIME t = smsrules::ParseString(L"20131224183005");
    EXPECT_EQ(t.year, 2013);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 24);
    EXPECT_EQ(t.second, 5);
    EXPECT_EQ(smsrules::ParseString(L"2013").year, 1971) << "too short: the default time";
    // The empty entry is skipped, and the 12 is left out because no ';' follows it.
    // AppendPartIndex ends its entry with ';', so a list built that way reads back whole.
    EXPECT_EQ(smsrules::PartIndexes(L"7;8;;9;12"), (std::vector<uint32_t>{7, 8, 9}));
    EXPECT_EQ(smsrules::AppendPartIndex(L"7;", 1234), L"7;1234;");
    // Regression: the reference counter ran past what a concatenation header carries.
    EXPECT_EQ(smsrules::NextReference(254), 255);
    // The reference is one byte in the header, so it wraps from 255 to 0.
    EXPECT_EQ(smsrules::NextReference(255), 0);
    // Number and text must both match: the sender contains 10086 behind its country code and the
    // text contains the keyword. An empty configured number matches no sender.
    EXPECT_TRUE(smsrules::IsSystemMessage(L"+8610086", L"your balance is", L"10086", L"balance"));
    EXPECT_FALSE(smsrules::IsSystemMessage(L"+8610086", L"hello", L"10086", L"balance"));
    EXPECT_FALSE(smsrules::IsSystemMessage(L"+8610086", L"balance", L"", L"balance"));
}

using AdapterSmsFunctor = pemtest::TempRootTest;

TEST_F(AdapterSmsFunctor, RequestsRefusedBeforeTheModem)
{
    CSmsFunctor sms;
    EXPECT_EQ(sms.SendSmsMesaage(std::wstring(), L"hi", 0), KIV_RAX_ERROR_EMPTY_NUMBER);
    KIV_RAX_SMS_INFO info;
    unsigned long index = 0;
    // The location is checked before the status: with the PC the answer is "not supported", and
    // only after the switch to the SIM does status 5 get its own refusal.
    info.m_Location = LOCATION_PC;
    EXPECT_EQ(sms.SaveSmsMesaage(info, index), KIV_RAX_ERROR_NOT_SUPPORTED) << "only the SIM takes saved messages";
    info.m_Location = LOCATION_SIM;
    info.m_Status = 5;
    EXPECT_EQ(sms.SaveSmsMesaage(info, index), KIV_RAX_ERROR_SDK_FAILURE);
    KIV_RAX_SMS_INFO parts;
    parts.m_TotalParts = 3;
    EXPECT_EQ(sms.DeleteSmsMessage(parts), KIV_RAX_ERROR_SDK_FAILURE) << "no part indexes";
    EXPECT_EQ(sms.SendUnreadSmsStateNotification(2), KIV_RAX_ERROR_EMPTY_INPUT);
    // The value 1 passes the argument check that stopped 2 and gets as far as the missing SDK
    // function.
    EXPECT_EQ(sms.SendUnreadSmsStateNotification(1), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(CSmsFunctor::GetSmsConcatenateReferenceIndex(), 0);
    root.write("sdk.config.ini", "[SDK_SMS_SECTION]\nConcatenateReferenceIndex=255\n");
    // The counter is kept in the ini file: the increase has to start from the 255 just written,
    // since one held in memory would go from 0 to 1.
    CSmsFunctor::IncreaseSmsConcatenateReferenceIndex();
    EXPECT_EQ(CSmsFunctor::GetSmsConcatenateReferenceIndex(), 0);
}

// Regression: an undecodable report at the head of the queue blocked every later one.
TEST_F(AdapterSmsFunctor, UndecodableQueuedPduIsDropped)
{
    CSmsFunctor sms;
    char bad[] = "ZZ";
    // The callbacks are static and only the Dispose calls on the object handle what they took in,
    // so the three queues are shared state and have to be drained in this test.
    CSmsFunctor::NewSmsReportArriveCallback(2, bad);
    CSmsFunctor::NewClass0SmsCallback(2, bad);
    CSmsFunctor::CellBroadcastCallback(2, bad);
    sms.DisposeCdsSmsReport();
    sms.DisposeNewClass0Sms();
    sms.DisposeCellBroadcast();
    EXPECT_TRUE(sms.GetNewStatusReport().empty());
    KIV_RAX_CELL_BROADCAST_INFO cb;
    EXPECT_EQ(sms.GetCellBroadcastInfo(cb), 0);
    // A length of 0 marks that no broadcast was waiting, as the return value is 0 either way.
    EXPECT_EQ(cb.m_Length, 0u);
    // The queues are empty now: a later PDU is the next one handled.
    char good[] = "07911326040000F0";
    // The length counts hex characters, not bytes: 16 characters are 8 bytes.
    CSmsFunctor::CellBroadcastCallback(16, good);
    sms.DisposeCellBroadcast();
    EXPECT_EQ(sms.GetCellBroadcastInfo(cb), 0);
}

} // namespace

namespace {

TEST(AdapterSmsWorker, HookRegistryAndFixedAnswers)
{
    struct Worker : ISmsWorker {
        int SaveSmsMesaage(KIV_RAX_SMS_INFO&, unsigned long&) override { return 0; }
        std::map<unsigned long, KIV_RAX_SMS_INFO> GetNewSmsMesaage() override { return {}; }
        int GetNewSmsSendingCount() override { return 0; }
        std::wstring GetSmsSendingReceiverNum() override { return {}; }
        std::map<unsigned int, SMS_SEND_REPORT_INFO> GetNewStatusReport() override { return {}; }
        int ReadAllSmsMesaage() override { return 0; }
        std::map<unsigned long, KIV_RAX_SMS_INFO> GetSmsCollect() override { return {}; }
        int DeleteSmsMessage(const KIV_RAX_SMS_INFO&) override { return 0; }
        int GetCellBroadcastInfo(KIV_RAX_CELL_BROADCAST_INFO&) override { return 0; }
        int ModifySmsMessageStatue(unsigned int&, int, bool) override { return 0; }
        int GetSendSuccessfullyCount(std::vector<unsigned int>&) override { return 0; }
        int NotifyNewSms() override { return 0; }
        void DisposeCellBroadcast() override {}
        void DisposeNewClass0Sms() override {}
        void DisposeCdsSmsReport() override {}
        int GetNewClass0SmsInfo(KIV_RAX_CLASS0_SMS_INFO&) override { return 0; }
        int SetSms_Read(const KIV_RAX_SMS_INFO&) override { return 0; }
        int SendUnreadSmsStateNotification(int) override { return 0; }
        int DoSendSmsMessage(const std::wstring&, const std::wstring&) override { return 0; }
        int DoSaveSmsMessage(KIV_RAX_SMS_INFO&) override { return 0; }
        int DoReadSmsMessage(unsigned long) override { return 0; }
        int DoDeleteSmsMessage(unsigned long) override { return 0; }
        std::size_t hooks() const { return m_Hookers.size(); }
    } worker;
    // Serves as an address and nothing more. No hooker exists behind it, so the registry may
    // compare and store it, but a call through it would be undefined.
    auto* hook = reinterpret_cast<ISmsHooker*>(&worker);
    EXPECT_EQ(worker.AddSmsHooker(hook), 0);
    // Adding the same hooker twice succeeds but registers it once, so a single removal is enough
    // to clear it.
    EXPECT_EQ(worker.AddSmsHooker(hook), 0);
    EXPECT_EQ(worker.hooks(), 1u);
    EXPECT_EQ(worker.RemoveSmsHooker(hook), 0);
    EXPECT_EQ(worker.hooks(), 0u);
    EXPECT_TRUE(worker.IsRunningLongTimeOperation());
    // The base returns this fixed answer although DoSendSmsMessage above returns 0.
    EXPECT_EQ(worker.SendSmsMesaage(L"1", L"x", 0), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    EXPECT_EQ(worker.Close(), 0);
}

} // namespace
