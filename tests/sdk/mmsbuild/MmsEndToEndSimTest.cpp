// The MMS road as a host takes it, through PemMms.so alone. Where the machine
// gives the test a network namespace of its own, the host first dials with
// PemMms through the stand-in pppd (the MMS peers stay on that namespace's
// loopback). The simulated modem receives WAP push SMS (encoded by python3-gammu; one push in one SMS,
// one in two), the host reads them with PemMms's SMS functions and stores
// them as push files, parses them, downloads both messages from the fake MMS
// centre through tinyproxy, sends a composed message that the centre accepts
// and one it refuses, and defers a message, also with the centre down. Every
// PDU the centre received is decoded by tshark.
#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "MmsCentre.h"
#include "MmsTestHost.h"
#include "PushFixtures.h"
#include "TsharkDissect.h"
#include "modemsim/Simulator.h"
#include "pem/PemData.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "pem/PemSms.h"

namespace {

constexpr const char* kProfile = "[sim]\npin_lock = off\n";
#ifdef PEM_PPPD_STANDIN
constexpr const char* kStandIn = PEM_PPPD_STANDIN;
#else
constexpr const char* kStandIn = nullptr; // a tree without the stand-in: no dialling
#endif

// A network namespace of the test's own with its loopback up, when the
// machine allows one; everything started afterwards lives in it.
struct OwnNetwork {
    bool entered = false;
    OwnNetwork()
    {
        if (::unshare(CLONE_NEWNET) != 0)
            return;
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::strcpy(request.ifr_name, "lo");
        entered = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                  (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
        if (fd >= 0)
            ::close(fd);
    }
};

#define PEM_FN(name) decltype(&::KV_##name) name = api.lib.fn<decltype(&::KV_##name)>("KV_" #name)

class MmsEndToEnd : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        root.write("config.ini", "[FEATURE]\n");
        root.write("etc/ppp/options", "lock\n");
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(kProfile));
        sim->start();
        ASSERT_GT(centre.port(), 0);
        ASSERT_TRUE(proxy.up());
        ASSERT_EQ(SdkAttach(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(OpenDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
        ASSERT_EQ(StartDevice(), PEM_ERROR_SUCCESS);
        ASSERT_EQ(InitSmsService(), PEM_ERROR_SUCCESS);
    }
    void TearDown() override
    {
        if (dialled) {
            EXPECT_EQ(StopDataSession(), PEM_ERROR_SUCCESS);
            UninitDataService();
            unsetenv("PEM_PPPD");
        }
        UninitSmsService();
        CloseDevice();
        SdkDetach();
    }

    // The modem receives the SMS; each is stored on the SIM.
    void arrive(const std::vector<std::string>& pdus)
    {
        for (const auto& pdu : pdus) {
            std::vector<std::string> notice;
            sim->withState([&](modemsim::ModemState& s) { notice = s.sms.receive(pdu); });
            ASSERT_EQ(notice.size(), 1u);
            sim->injectUnsolicited(notice[0]);
        }
    }
    // The host reads the SIM's messages with the given indexes and stores
    // them as push files "<stem>0.mms", "<stem>1.mms", ...
    std::string storePushFiles(const std::vector<s32>& indexes, const std::string& stem)
    {
        for (size_t i = 0; i < indexes.size(); ++i) {
            s32 tag = 0, format = 0, size = 0;
            char pdu[KV_SMS_READ_PDU_SIZE] = {};
            EXPECT_EQ(GetSMS(KV_SMS_LOCATION_SIM, indexes[i], &tag, &format, &size, pdu), PEM_ERROR_SUCCESS);
            std::ofstream(root.file(stem + "0123456789abcdef"[i] + ".mms")) << pdu << "\n";
        }
        return root.file(stem + "0.mms");
    }
    std::vector<s32> simIndexes()
    {
        std::vector<s32> list(30);
        s32 size = 30;
        EXPECT_EQ(GetSMSIndexList(KV_SMS_LOCATION_SIM, &size, list.data()), PEM_ERROR_SUCCESS);
        list.resize(static_cast<size_t>(size));
        return list;
    }
    // Downloads what info announces into file; the subject comes back.
    std::string download(MMSPushInfo& info, const std::string& file)
    {
        char subject[PEM_MMS_SUBJECT_SIZE] = {};
        EXPECT_EQ(api.download(&settings.record, &info, file.c_str(), subject), 0);
        std::free(info.transactionId), std::free(info.from), std::free(info.subject), std::free(info.contentLocation);
        return subject;
    }

    // Connects through the stand-in pppd; true once the session has its address.
    bool dial()
    {
        setenv("PEM_PPPD", kStandIn, 1);
        if (InitDataService(1) != PEM_ERROR_SUCCESS)
            return false;
        u32 pdp = 1, auth = 1;
        char name[] = "mms", apn[] = "mms.example", user[] = "mms", password[] = "mms";
        if (SetDefaultProfile(1, &pdp, nullptr, nullptr, nullptr, &auth, name, apn, user, password) != PEM_ERROR_SUCCESS)
            return false;
        u32 type = 1, reason = 0;
        if (StartDataSession(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &reason) != PEM_ERROR_SUCCESS)
            return false;
        dialled = true;
        for (int i = 0; i < 300; ++i) {
            u32 ip = 0, mask = 0, dhcp = 0, server = 0;
            char mac[24] = {};
            if (GetIPAddress(sizeof mac, mac, &ip, &mask, &dhcp, &server) == PEM_ERROR_SUCCESS && ip != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    OwnNetwork network; // first: the peers below start inside it
    bool dialled = false;
    std::unique_ptr<modemsim::Simulator> sim;
    mmstest::FakeCentre centre{root.path()};
    waptest::Proxy proxy{root.path(), "XTinyproxy Yes\n"};
    mmstest::MmsApi api;
    mmstest::Settings settings{centre.url("/mmsc"), proxy.port()};
    PEM_FN(SdkAttach);
    PEM_FN(SdkDetach);
    PEM_FN(OpenDevice);
    PEM_FN(StartDevice);
    PEM_FN(CloseDevice);
    PEM_FN(InitSmsService);
    PEM_FN(UninitSmsService);
    PEM_FN(GetSMS);
    PEM_FN(GetSMSIndexList);
    PEM_FN(InitDataService);
    PEM_FN(UninitDataService);
    PEM_FN(SetDefaultProfile);
    PEM_FN(StartDataSession);
    PEM_FN(StopDataSession);
    PEM_FN(GetIPAddress);
};

TEST_F(MmsEndToEnd, PushesFromTheModemToDownloadSendAndDeferral)
{
    if (network.entered && kStandIn) {
        ASSERT_TRUE(dial()) << "the data session did not come up";
    } else {
        std::printf("no network namespace of its own or no stand-in pppd: the MMS road runs without dialling\n");
    }
    const pem::mms::Octets one = mmstest::retrieveConf("First", "hello", "T-one");
    const pem::mms::Octets two = mmstest::retrieveConf("Second", "world", "T-two");
    centre.publish("one", one);
    centre.publish("two", two);
    mmstest::Notification first;
    first.transactionId = "T-one";
    first.location = centre.url("/m/one");
    first.size = static_cast<uint32_t>(one.size());
    mmstest::Notification second = first;
    second.transactionId = "T-two";
    second.location = centre.url("/m/two") + "?" + std::string(100, 'q');
    second.size = static_cast<uint32_t>(two.size());

    arrive(mmstest::pushSms(root.path(), {{mmstest::portsHeader(),
                                           mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd(first))}}));
    const auto parts = mmstest::splitPush(mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd(second)),
                                          128, 0x42);
    ASSERT_EQ(parts.size(), 2u);
    arrive(mmstest::pushSms(root.path(), parts));
    ASSERT_EQ(simIndexes(), (std::vector<s32>{1, 2, 3}));

    // One SMS.
    std::string name = storePushFiles({1}, "a");
    MMSPushInfo info{};
    s32 kind = 0;
    ASSERT_EQ(api.pushParse(name.data(), &info, &kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(info.contentLocation, first.location.c_str());
    EXPECT_EQ(download(info, root.file("one.mms")), "First");
    EXPECT_EQ(mmstest::readFile(root.file("one.mms")), std::string(one.begin(), one.end()));

    // Two SMS: the name ends on the second part's file.
    name = storePushFiles({2, 3}, "b");
    info = MMSPushInfo{};
    ASSERT_EQ(api.pushParse(name.data(), &info, &kind), 0);
    EXPECT_EQ(name, root.file("b1.mms"));
    EXPECT_STREQ(info.transactionId, "T-two");
    EXPECT_EQ(download(info, root.file("two.mms")), "Second");
    EXPECT_EQ(mmstest::readFile(root.file("two.mms")), std::string(two.begin(), two.end()));

    // A composed message, accepted and refused.
    int32_t bodyLength = 0;
    uint8_t* body = mmstest::composeText(api, L"Thanks!", &bodyLength);
    ASSERT_NE(body, nullptr);
    for (const auto& [path, result] : {std::pair{"/mmsc", 0}, std::pair{"/mmsc/82", 1}}) {
        MmsSendRequest request{};
        request.to = strdup("+4930555");
        request.body = body;
        request.bodyLength = bodyLength;
        mmstest::Settings target(centre.url(path), proxy.port());
        EXPECT_EQ(api.send(&request, &target.record), result) << path;
        std::free(request.transactionId), std::free(request.to);
    }
    std::free(body);

    EXPECT_EQ(api.notifyRecvOk("T-three", centre.url("/mmsc").c_str()), 0);
    const std::string down = "http://127.0.0.1:" + std::to_string(waptest::freePort()) + "/mmsc";
    EXPECT_EQ(api.notifyRecvOk("T-four", down.c_str()), 1);

    const auto posts = centre.posts();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0x85", "T-one"}, {"0x85", "T-two"}, {"0x80", ""}, {"0x80", ""}, {"0x83", "T-three"}};
    ASSERT_EQ(posts.size(), expected.size());
    for (size_t i = 0; i < posts.size(); ++i) {
        EXPECT_NE(posts[i].headers.find("X-Tinyproxy:"), std::string::npos) << i;
        const mmstest::Fields fields = mmstest::dissectPosted(posts[i].body, root.path());
        EXPECT_EQ(mmstest::oneValue(fields, "mmse.message_type"), expected[i].first) << i;
        if (!expected[i].second.empty()) {
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.transaction_id"), expected[i].second) << i;
        }
        EXPECT_EQ(fields.count("_ws.malformed"), 0u) << i;
    }
}

} // namespace
