// Long message and phonebook work in steps on the device's worker, through the
// real SDK libraries against the simulated modem: what the user asks goes
// between the steps, a message arriving during a long send is handled before
// the send ends, and a shutdown during a long send ends it at once with the
// send's end still told.
#include "AdapterFixture.h"

#include <algorithm>
#include <future>
#include <thread>

#include "Core/RaxDevice.h"

namespace adaptertest {
namespace {

// A SMS-DELIVER from +27838890001, "hellohello".
const std::string kArrivingDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";

class AdapterWorkerJobsTest : public AdapterMessagingSimTest {
protected:
    // Messages set up and a SIM book of 110 places (ten chunks), 50 of them filled.
    CFunctorManager* startWithBook()
    {
        CFunctorManager* f = startMessaging("[phonebook]\nsim_size = 110\nsim_fill = 50\n");
        if (f == nullptr) return nullptr;
        EXPECT_EQ(f->PbSetting().InitPbConfig(), KIV_RAX_ERROR_SUCCESS);
        return f;
    }

    // A text of three parts to each of two numbers.
    static int sendSixParts(CFunctorManager* f)
    {
        return f->Sms().SendSmsMesaage(std::vector<std::wstring>{L"+4915112345678", L"+4915187654321"},
                                       std::wstring(400, L'x'), 0);
    }

    static IRaxDevice* device() { return dynamic_cast<IRaxDevice*>(controller().GetRaxDevice(std::wstring(kAtPort)).get()); }

    // The journal's lines that hold `part`, by position.
    std::vector<std::size_t> positions(const std::string& part)
    {
        std::vector<std::size_t> out;
        const auto journal = sim->commands();
        for (std::size_t k = 0; k < journal.size(); ++k)
            if (journal[k].find(part) != std::string::npos) out.push_back(k);
        return out;
    }

    // True once the journal holds `count` lines with `part`.
    bool waitForLines(const std::string& part, std::size_t count, std::chrono::milliseconds bound = 20s)
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (positions(part).size() < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // The position of the code's first event among all heard.
    std::size_t firstHeard(KIV_RAX_CALLBACK code)
    {
        const auto events = recorder.events();
        for (std::size_t k = 0; k < events.size(); ++k)
            if (events[k].code == code) return k;
        return events.size();
    }
};

// The worker is held while a six-part send (three parts to each of two numbers)
// and a read of the SIM book are started and the user asks the radio's state:
// once free, the worker takes the send's first part, the book's first chunk and
// then the user's request, before either long work goes on; both still end whole.
TEST_F(AdapterWorkerJobsTest, AUserRequestGoesBetweenTheStepsOfALongSendAndABookRead)
{
    CFunctorManager* f = startWithBook();
    ASSERT_NE(f, nullptr);
    IRaxDevice* modem = device();
    ASSERT_NE(modem, nullptr);
    sim->clearTranscript();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    ASSERT_TRUE(modem->Request("Gate", [gate] { gate.wait(); return 0; }, {}));
    ASSERT_EQ(sendSixParts(f), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_EQ(f->Pb().ReadAllContact(), KIV_RAX_ERROR_SUCCESS);
    auto heardAtAnswer = std::make_shared<std::promise<std::pair<std::size_t, std::size_t>>>();
    auto answered = heardAtAnswer->get_future();
    ASSERT_TRUE(modem->Request(
        "RadioState",
        [modem] {
            int functionality = 0;
            return modem->GetFunctionality(functionality);
        },
        [this, heardAtAnswer](int) {
            heardAtAnswer->set_value({recorder.count(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED),
                                      recorder.count(KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED)});
        }));
    release.set_value();

    ASSERT_EQ(answered.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(answered.get(), std::make_pair(std::size_t{0}, std::size_t{0}))
        << "the request waited for the whole send or the whole book";
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED, 1, 30s));
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED, 1, 30s));
    const auto sent = positions("+CMGS=");
    const auto radio = positions("+CFUN?");
    ASSERT_EQ(sent.size(), 6u);
    ASSERT_EQ(radio.size(), 1u);
    EXPECT_LT(sent[0], radio[0]);
    EXPECT_LT(radio[0], sent[1]) << "the request came after the send's second part";
    std::vector<unsigned int> succeeded;
    EXPECT_EQ(f->Sms().GetSendSuccessfullyCount(succeeded), 6);
    EXPECT_EQ(succeeded, (std::vector<unsigned int>{0, 1}));
    EXPECT_TRUE(f->Pb().LastReadSucceeded());
    EXPECT_EQ(f->Pb().GetContactMap().size(), 50u) << "the book is handed over whole";
}

// A message that arrives while a long text goes out in six parts (three to each
// of two numbers, every part answered late) is read and announced between the
// parts, and the send still ends with every part out.
TEST_F(AdapterWorkerJobsTest, AMessageArrivingDuringALongSendIsHandledBeforeItEnds)
{
    CFunctorManager* f = startMessaging();
    ASSERT_NE(f, nullptr);
    readAll(f);
    sim->setDelay("+CMGS=", 300ms);
    sim->clearTranscript();
    ASSERT_EQ(sendSixParts(f), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(waitForLines("+CMGS=", 1));
    arrive(kArrivingDeliver); // lands while the first part waits for its answer
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, 1, 20s));
    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED, 1, 30s));

    const auto sent = positions("+CMGS=");
    const auto read = positions("+CMGR=");
    ASSERT_EQ(sent.size(), 6u);
    ASSERT_FALSE(read.empty()) << "the new message was read";
    EXPECT_LT(read.front(), sent.back()) << "the new message waited for the whole send";
    EXPECT_LT(firstHeard(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS),
              firstHeard(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED));
    const auto fresh = f->Sms().GetNewSmsMesaage();
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh.begin()->second.m_Content, L"hellohello");
    std::vector<unsigned int> succeeded;
    EXPECT_EQ(f->Sms().GetSendSuccessfullyCount(succeeded), 6);
    EXPECT_EQ(succeeded, (std::vector<unsigned int>{0, 1}));
}

// A shutdown (quit, removal) while a six-part send waits for the modem on its
// first part (every part answered 2 s late) and a read of the SIM book waits
// behind it: the shutdown returns with the first part the only one out, the
// send's end is told once, as a failure, and the read hands nothing over.
TEST_F(AdapterWorkerJobsTest, ShutdownDuringALongSendEndsItAndStillTellsItsEnd)
{
    CFunctorManager* f = startWithBook();
    ASSERT_NE(f, nullptr);
    IRaxDevice* modem = device();
    ASSERT_NE(modem, nullptr);
    sim->setDelay("+CMGS=", 2000ms);
    sim->clearTranscript();
    ASSERT_EQ(sendSixParts(f), KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY);
    ASSERT_TRUE(waitForLines("+CMGS=", 1));
    ASSERT_EQ(f->Pb().ReadAllContact(), KIV_RAX_ERROR_SUCCESS);

    modem->Shutdown(0);
    EXPECT_EQ(positions("+CMGS=").size(), 1u) << "the shutdown waited for the send's parts";
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_SMS_SEND_SMS_FINISHED), 1u) << "the send's end is told";
    EXPECT_FALSE(f->Sms().IsSendingSms());
    std::vector<unsigned int> succeeded;
    EXPECT_EQ(f->Sms().GetSendSuccessfullyCount(succeeded), 0);
    EXPECT_TRUE(succeeded.empty());
    EXPECT_EQ(recorder.count(KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED), 0u);
    EXPECT_TRUE(f->Pb().GetContactMap().empty());
    EXPECT_EQ(f->Sms().SendSmsMesaage(L"+4915112345678", L"after", 0), KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
}

} // namespace
} // namespace adaptertest
