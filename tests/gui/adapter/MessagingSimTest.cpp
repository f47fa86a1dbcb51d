// The message functors through the real SDK and codec libraries against the
// simulated modem: a long text to two numbers, a new message and a delivery
// report arriving, class 0 and a cell broadcast.
#include "AdapterFixture.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Functor/SmsIndexTools.h"

namespace adaptertest {
namespace {

using modemsim::ModemState;

// A SMS-DELIVER from +27838890001, "hellohello", and the same as class 0.
const std::string kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
const std::string kClass0 = "07917283010010F5040BC87238880900F10010993092516195800AE8329BFD4697D9EC37";

class AdapterMessagingTest : public AdapterMessagingSimTest {};

TEST_F(AdapterMessagingTest, LongTextGoesInThreePartsToEachOfTwoNumbers)
{
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    const std::wstring text(400, L'x');
    ASSERT_EQ(f->Sms().SendSmsMesaage(std::vector<std::wstring>{L"+4915112345678", L"+4915187654321"}, text, 0),
              KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    EXPECT_EQ(f->Sms().SendSmsMesaage(L"+4915100000000", L"second", 0), KIV_RAX_ERROR_BUSY)
        << "one send at a time";
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED, 1, 20s));
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_RECEIVER_NUM), 2u);
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_SMS_SENDING_SMS_COUNT), 6u);
    std::vector<unsigned int> succeeded;
    EXPECT_EQ(f->Sms().GetSendSuccessfullyCount(succeeded), 6);
    EXPECT_EQ(succeeded, (std::vector<unsigned int>{0, 1}));

    std::vector<std::string> sent;
    sim->withState([&](ModemState& s) { sent = s.sms.sent; });
    ASSERT_EQ(sent.size(), 6u);
    // Destination fields: length 0D, type 91, the digits in swapped pairs.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(modemsim::pdu::destinationField(sent[i]), i < 3 ? "0D91945111325476F8" : "0D91945181674523F1") << i;
    EXPECT_TRUE(modemsim::pdu::wantsStatusReport(sent[0])) << "status reports are on by default";
}

TEST_F(AdapterMessagingTest, NewMessageAndReportArrive)
{
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    readAll(f);
    arrive(kDeliver);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS));
    const auto fresh = f->Sms().GetNewSmsMesaage();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh.begin()->second.m_Content, L"hellohello");
    EXPECT_EQ(fresh.begin()->second.m_Number, L"27838890001");
    EXPECT_EQ(fresh.begin()->second.m_Location, LOCATION_SIM);

    // A message that asks for a report; the report is stored and announced.
    ASSERT_EQ(f->Sms().SendSmsMesaage(L"+4915112345678", L"report me", 0), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_REPORT, 1, 20s));
    const auto reports = f->Sms().GetNewStatusReport();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.begin()->second.m_Number, L"+4915112345678");
    EXPECT_EQ(reports.begin()->second.m_StatusClass, 0u) << "delivered";
}

// The SIM and the modem's memory hold messages at the same indexes. Two threads
// of requests (the GUI's service and a second client) delete and mark messages
// of one store each while new messages arrive and a read-all runs: every delete
// goes right after the choice of its own store, a mark of the modem's memory
// never goes to the SIM, and each store keeps exactly what it should.
TEST_F(AdapterMessagingTest, DeletesAndMarksUnderLoadHitTheirOwnStore)
{
    constexpr int kCount = 12;
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    const auto text = [](const char* store, int index) { return store + std::string(" ") + std::to_string(index); };
    sim->withState([&](ModemState& s) {
        for (int i = 1; i <= kCount; ++i)
            for (const char* store : {"SM", "ME"})
                s.sms.store(store)->messages[i] = {0, modemsim::pdu::deliver("+4915100000001", text(store, i))};
    });
    readAll(f);
    std::vector<KIV_RAX_SMS_INFO> simMessages, meMessages;
    for (const auto& [key, info] : f->Sms().GetSmsCollect())
        (info.m_Location == LOCATION_SIM ? simMessages : meMessages).push_back(info);
    ASSERT_EQ(simMessages.size(), std::size_t{kCount}) << meMessages.size();
    ASSERT_EQ(meMessages.size(), std::size_t{kCount});
    sim->clearTranscript();
    recorder.clear();

    // SIM: odd indexes deleted, even ones marked; the modem's memory the other way.
    const auto work = [&f](const std::vector<KIV_RAX_SMS_INFO>& messages, int deleteParity) {
        for (const KIV_RAX_SMS_INFO& info : messages) {
            const int index = static_cast<int>(CSmsIndexTools::ParseSmsIndex(info.m_ComplexIndex).m_StorageIndex);
            const int rc = index % 2 == deleteParity ? f->Sms().DeleteSmsMessage(info) : f->Sms().SetSms_Read(info);
            EXPECT_EQ(rc, KIV_RAX_ERROR_SUCCESS) << index;
        }
    };
    std::thread simRequests(work, simMessages, 1);
    std::thread meRequests(work, meMessages, 0);
    for (int i = 0; i < 4; ++i) arrive(modemsim::pdu::deliver("+4915100000002", "new " + std::to_string(i)));
    ASSERT_EQ(f->Sms().ReadAllSmsMesaage(), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    simRequests.join();
    meRequests.join();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED, 1, 30s));

    const std::vector<std::string> journal = sim->commands();
    int deletes = 0;
    for (std::size_t k = 0; k < journal.size(); ++k) {
        int index = 0;
        if (std::sscanf(journal[k].c_str(), "AT+CMGD=%d,0", &index) == 1) {
            ++deletes;
            ASSERT_GT(k, 0u);
            EXPECT_EQ(journal[k - 1].rfind(index % 2 == 1 ? "AT+CPMS=\"SM\"" : "AT+CPMS=\"ME\"", 0), 0u)
                << journal[k] << " after " << journal[k - 1];
        }
        // A mark read (the mark unread after reading a message that was unread goes to
        // the SIM's own messages, new ones among them).
        int state = 0;
        if (std::sscanf(journal[k].c_str(), "AT+ZTAG=%d,%d", &index, &state) == 2 && state == 1) {
            EXPECT_EQ(index % 2, 0) << journal[k];
        }
    }
    EXPECT_EQ(deletes, kCount);
    for (const char* store : {"SM", "ME"}) {
        std::set<std::string> left;
        sim->withState([&](ModemState& s) {
            for (const auto& [index, m] : s.sms.store(store)->messages) left.insert(m.pdu);
        });
        const int kept = std::string(store) == "SM" ? 0 : 1;
        for (int i = 1; i <= kCount; ++i)
            EXPECT_EQ(left.count(modemsim::pdu::deliver("+4915100000001", text(store, i))), i % 2 == kept ? 1u : 0u)
                << store << " " << i;
    }
}

// A copy handed over is deleted from the modem only while the device that held
// it runs: after a stop (the modem pulled, another perhaps plugged in) its index
// may hold another message, so the copy is left for the next start to read.
TEST_F(AdapterMessagingTest, CopiesHeldAtAStopAreLeftOnTheModem)
{
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    readAll(f);
    sim->withState([](ModemState& s) { s.sms.mem3 = "ME"; });
    const auto meSize = [this] {
        std::size_t n = 0;
        sim->withState([&](ModemState& s) { n = s.sms.store("ME")->messages.size(); });
        return n;
    };
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "stopped between" : "running");
        recorder.clear();
        arrive(kDeliver);
        ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS));
        ASSERT_EQ(f->Sms().GetNewSmsMesaage().size(), 1u);
        const unsigned long mark = f->Sms().HandedOverSmsMark(false);
        ASSERT_NE(mark, 0u) << "the copy in the modem's memory is held";
        ASSERT_EQ(meSize(), 1u);
        if (stopFirst) {
            f->Close();
            EXPECT_EQ(f->Sms().HandedOverSmsMark(false), 0u);
        }
        f->Sms().DeleteHandedOverSms(false, mark);
        EXPECT_EQ(meSize(), stopFirst ? 1u : 0u);
    }
}

// 100 messages announced in one write all reach a listener that takes the new
// messages on each announcement, each once complete, none lost.
class BurstListener : public IRaxCallBack {
public:
    explicit BurstListener(ISmsFunctor& sms) : sms_(sms) {}
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring) override
    {
        if (id != KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS) return;
        const auto arrived = sms_.GetNewSmsMesaage();
        std::lock_guard<std::mutex> hold(lock_);
        for (const auto& [key, info] : arrived) texts_[key] = info.m_Content;
    }
    std::map<unsigned long, std::wstring> texts()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return texts_;
    }

private:
    ISmsFunctor& sms_;
    std::mutex lock_;
    std::map<unsigned long, std::wstring> texts_;
};

TEST_F(AdapterMessagingTest, ABurstOfAHundredMessagesReachesTheListenerWhole)
{
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    readAll(f);
    BurstListener listener(f->Sms());
    controller().AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &listener);
    std::string lines;
    sim->withState([&](ModemState& s) {
        s.sms.store("SM")->capacity = 255;
        for (int i = 0; i < 100; ++i)
            for (const std::string& line :
                 s.sms.receive(modemsim::pdu::deliver("+4915200000" + std::to_string(100 + i), "Burst " + std::to_string(i))))
                lines += (lines.empty() ? "" : "\r\n") + line;
    });
    sim->injectUnsolicited(lines);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (listener.texts().size() < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    controller().RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &listener);
    const auto texts = listener.texts();
    ASSERT_EQ(texts.size(), 100u);
    std::set<std::wstring> distinct;
    for (const auto& [key, text] : texts) distinct.insert(text);
    EXPECT_EQ(distinct.size(), 100u);
    EXPECT_EQ(distinct.count(L"Burst 0"), 1u);
    EXPECT_EQ(distinct.count(L"Burst 99"), 1u);
}

TEST_F(AdapterMessagingTest, ClassZeroAndCellBroadcastAreShown)
{
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    arrive(kClass0);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_CLASS0_SMS_RESPONSE_CALLBACK));
    f->Sms().DisposeNewClass0Sms();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_CLASS0_DISPOSED));
    KIV_RAX_CLASS0_SMS_INFO class0;
    f->Sms().GetNewClass0SmsInfo(class0);
    EXPECT_EQ(class0.m_Content, L"hellohello");
    EXPECT_EQ(class0.m_Number, L"27838890001");
    size_t stored = 1;
    sim->withState([&](ModemState& s) { stored = s.sms.store("SM")->messages.size(); });
    EXPECT_EQ(stored, 0u) << "class 0 is not stored";

    const std::string page = modemsim::pdu::broadcastPage("Road works on the A1");
    std::vector<std::string> notice;
    sim->withState([&](ModemState& s) { s.sms.cnmi[2] = 2; notice = s.sms.broadcast(page); });
    ASSERT_EQ(notice.size(), 2u);
    sim->injectUnsolicited(notice[0] + "\r\n" + notice[1]);
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_CELL_BROADCAST_RESPONSE_CALLBACK));
    f->Sms().DisposeCellBroadcast();
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_CELL_BROADCAST_DISPOSED));
    KIV_RAX_CELL_BROADCAST_INFO broadcast;
    f->Sms().GetCellBroadcastInfo(broadcast);
    EXPECT_EQ(broadcast.m_Length, 88u);
    EXPECT_EQ(broadcast.m_Content.substr(0, 20), L"Road works on the A1");
}

} // namespace
} // namespace adaptertest
