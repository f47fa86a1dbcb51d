// The MMS operations against a hostile centre (hostile.py): each returns by
// its deadline with its reason, and the next operation right after, against
// the well-behaved fake centre, works. The deadline's allowance is shortened
// for the test (PEM_MMS_DEADLINE_MS), the rest of the code is as shipped.
#include "pem/PemMms.h"

// The composer's C names, hidden from the library's own sources, which this
// test links: declared for the centre's helpers, never called here.
extern "C" {
int32_t fnCPS_NewMms(void);
uint8_t* fnCPS_GetMmsContentPdu(int32_t* length);
void fnCPS_Quit(void);
}

#include "MmsCentre.h"
#include "MmsTestHost.h"
#include "PushFixtures.h"
#include "mms/MMS_Recv.h"
#include "mms/MMS_SendC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Failure = pem::mms::WapSession::Failure;
// The allowance the test runs with, and what a slow test machine may add.
constexpr auto kAllowance = std::chrono::milliseconds(1500);
constexpr auto kSlack = std::chrono::milliseconds(1500);

class MmsHostile : public pemtest::TempRootTest {
protected:
    mmstest::FakeCentre centre{root.path()};
    waptest::Hostile peer{root.path()};

    void SetUp() override
    {
        ASSERT_GT(centre.port(), 0);
        ASSERT_GT(peer.port(), 0);
        centre.publish("ok", mmstest::retrieveConf("fine", "hello"));
    }

    using Notice = mmstest::Notice;
    // A download, its result and how long it took.
    struct Timed {
        int32_t result;
        Clock::duration took;
    };
    Timed download(const std::string& url, const std::string& centreUrl, uint32_t size = 1000)
    {
        Notice notice(url, size);
        mmstest::Settings settings(centreUrl, 0);
        const auto start = Clock::now();
        const int32_t result =
            KV_MMS_DownloadMms(&settings.record, &notice.info, root.file("in.mms").c_str(), nullptr);
        return {result, Clock::now() - start};
    }
    // The next download from the well-behaved centre works.
    void aNormalDownloadWorks()
    {
        EXPECT_EQ(download(centre.url("/m/ok"), centre.url("/mmsc")).result, 0);
        EXPECT_EQ(pem::mms::lastRecvError(), 0);
    }
};

TEST_F(MmsHostile, DownloadsEndByTheirDeadlineWithTheirReason)
{
    const struct {
        const char* kind;
        uint8_t reason;
    } cases[] = {
        {"endless-body", pem::mms::kRecvErrBuffer},
        {"endless-headers", pem::mms::kRecvErrReceive},
        {"trickle", pem::mms::kRecvErrDeadline},
        {"garbage", pem::mms::kRecvErrReceive},
        {"short", pem::mms::kRecvErrReceive},
        {"chunked-cut", pem::mms::kRecvErrReceive},
        {"redirect-https", pem::mms::kRecvErrHttps},
    };
    // The download's budget: the allowance and 1000 octets at 1024 octets/s.
    const auto budget = kAllowance + std::chrono::milliseconds(977);
    for (const auto& c : cases) {
        std::remove(root.file("in.mms").c_str());
        const Timed t = download(peer.url(c.kind), centre.url("/mmsc"));
        EXPECT_EQ(t.result, 1) << c.kind;
        EXPECT_EQ(pem::mms::lastRecvError(), c.reason) << c.kind;
        EXPECT_LT(t.took, budget + kSlack) << c.kind;
        EXPECT_FALSE(root.exists("in.mms")) << c.kind;
        aNormalDownloadWorks();
    }
    // An https content location: refused, nothing reaches the peer.
    const size_t before = peer.requests().size();
    EXPECT_EQ(download("https://127.0.0.1:" + std::to_string(peer.port()) + "/m/x?token=s3cr3t", centre.url("/mmsc")).result,
              1);
    EXPECT_EQ(pem::mms::lastRecvError(), pem::mms::kRecvErrHttps);
    EXPECT_EQ(peer.requests().size(), before);
    // Over the size limit before any network work.
    EXPECT_EQ(download(centre.url("/m/ok"), centre.url("/mmsc"), 307201).result, 1);
    EXPECT_EQ(pem::mms::lastRecvError(), pem::mms::kRecvErrBuffer);
}

// Regression: the acknowledgement's result was dropped.
TEST_F(MmsHostile, ARefusedOrHungAcknowledgementIsTheDownloadsReason)
{
    const struct {
        std::string centreUrl;
        uint8_t reason;
        Failure failure;
    } cases[] = {
        {peer.url("garbage"), pem::mms::kRecvErrAck, Failure::Transfer},
        {peer.url("refusing"), pem::mms::kRecvErrAck, Failure::Status}, // 404
        {peer.url("trickle"), pem::mms::kRecvErrDeadline, Failure::Deadline},
        {"https://127.0.0.1:" + std::to_string(peer.port()) + "/mmsc", pem::mms::kRecvErrAck, Failure::Https},
    };
    for (const auto& c : cases) {
        const Timed t = download(centre.url("/m/ok"), c.centreUrl);
        EXPECT_EQ(t.result, 0) << c.centreUrl << ": the message is stored all the same";
        EXPECT_TRUE(root.exists("in.mms"));
        EXPECT_EQ(pem::mms::lastRecvError(), c.reason) << c.centreUrl;
        EXPECT_EQ(pem::mms::lastAcknowledgement(), c.failure) << c.centreUrl;
        EXPECT_LT(t.took, 2 * kAllowance + kSlack) << c.centreUrl;
    }
    aNormalDownloadWorks();
    EXPECT_EQ(pem::mms::lastAcknowledgement(), Failure::None);
}

TEST_F(MmsHostile, NotificationResponsesAndSendsEndByTheirDeadline)
{
    const char* kinds[] = {"endless-body", "endless-headers", "trickle", "garbage", "short", "chunked-cut", "redirect-https"};
    for (const char* kind : kinds) {
        const auto start = Clock::now();
        EXPECT_EQ(KV_MMS_SendNotifyRecvOK("T-1", peer.url(kind).c_str()), 1) << kind;
        EXPECT_LT(Clock::now() - start, kAllowance + kSlack) << kind;
        EXPECT_EQ(KV_MMS_SendNotifyRecvOK("T-2", centre.url("/mmsc").c_str()), 0) << kind;
    }

    const struct {
        std::string url;
        Failure failure;
    } sends[] = {
        {peer.url("endless-body"), Failure::TooLong},
        {peer.url("trickle"), Failure::Deadline},
        {peer.url("garbage"), Failure::Transfer},
        {"https://127.0.0.1:" + std::to_string(peer.port()) + "/mmsc", Failure::Https},
        {centre.url("/mmsc/82"), Failure::Status},
        {centre.url("/mmsc"), Failure::None},
    };
    const uint8_t body[] = {0x84, 0xA3, 0x01, 0x01, 0x02, 0x83, 'h', 'i'};
    for (const auto& c : sends) {
        MmsSendRequest request{};
        request.to = strdup("+4930555");
        request.body = const_cast<uint8_t*>(body);
        request.bodyLength = sizeof body;
        mmstest::Settings target(c.url, 0);
        const auto start = Clock::now();
        EXPECT_EQ(KV_MMS_SendMms(&request, &target.record), c.failure == Failure::None ? 0 : 1) << c.url;
        EXPECT_LT(Clock::now() - start, kAllowance + kSlack) << c.url;
        EXPECT_EQ(pem::mms::lastSendFailure(), c.failure) << c.url;
        request.body = nullptr;
        std::free(request.transactionId), std::free(request.to);
    }
}

// Regression: an answer that never ended held the operation lock for good.
TEST_F(MmsHostile, AHungOperationHoldsTheNextOneOnlyUntilItsDeadline)
{
    std::thread hung([&] { EXPECT_EQ(KV_MMS_SendNotifyRecvOK("T-1", peer.url("trickle").c_str()), 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = Clock::now();
    EXPECT_EQ(KV_MMS_SendNotifyRecvOK("T-2", centre.url("/mmsc").c_str()), 0);
    EXPECT_LT(Clock::now() - start, kAllowance + kSlack);
    hung.join();
}

// Regression: a notice that came during a long download waited behind it on
// the download's lock and was reported unparsed.
TEST_F(MmsHostile, APushIsParsedAtOnceWhileTheLargestDownloadCrawls)
{
    const auto pdus = mmstest::pushSms(
        root.path(), {{mmstest::portsHeader(), mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd({}))}});
    ASSERT_EQ(pdus.size(), 1u);
    std::ofstream(root.file("push0.mms")) << pdus[0];
    // The largest message the limit allows, from a centre that sends an
    // octet every 2 s: the download runs its whole budget, 1.5 s + 3 s here.
    ::setenv("PEM_MMS_MIN_RATE", "102400", 1);
    const size_t asked = peer.requests().size();
    std::thread crawl([&] { EXPECT_EQ(download(peer.url("trickle"), centre.url("/mmsc"), 307200).result, 1); });
    for (int i = 0; i < 500 && peer.requests().size() == asked; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(peer.requests().size(), asked) << "the download never reached the centre";

    std::string name = root.file("push0.mms");
    name.resize(name.size() + 16, '\0'); // room for the name of a further part
    MMSPushInfo info{};
    int32_t kind = 0;
    const auto start = Clock::now();
    EXPECT_EQ(KV_MMS_PushParse(name.data(), &info, &kind), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(info.transactionId, "T-0001");
    std::free(info.transactionId), std::free(info.from), std::free(info.subject), std::free(info.contentLocation);
    crawl.join();
    ::unsetenv("PEM_MMS_MIN_RATE");
}

} // namespace
