// PemMms.so as a host uses it, against a fake MMS centre (Python's
// http.server) reached through tinyproxy: downloads into the host's file
// with their acknowledgement, sends of a composed message accepted and
// refused, notification responses, every posted PDU decoded by tshark.
#include "MmsCentre.h"
#include "MmsTestHost.h"
#include "TsharkDissect.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <set>
#include <thread>

using mmstest::Fields;

namespace {

// Drives the library's exported calls end to end: each test publishes a PDU or composes a body,
// calls the library through api, then checks the result, the files written and the posts the fake
// centre recorded. Posted PDUs go through tshark, so the library's encoder is not judged by its
// own decoder. The members depend on their order: settings is built from the address of centre and
// the port of proxy, so both must be declared before it. Posts add up over a test, which is why
// the tests compare running totals.
class MmsTransport : public pemtest::TempRootTest {
protected:
    mmstest::FakeCentre centre{root.path()};
    waptest::Proxy proxy{root.path(), "XTinyproxy Yes\n"};
    mmstest::MmsApi api;
    mmstest::Settings settings{centre.url("/mmsc"), proxy.port()};

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a centre or proxy that did not
        // start is not mistaken for a transport error.
        ASSERT_GT(centre.port(), 0);
        ASSERT_TRUE(proxy.up());
    }

    using Notice = mmstest::Notice;

    Fields dissect(const pem::mms::Octets& pdu) { return mmstest::dissectPosted(pdu, root.path()); }
    static bool throughProxy(const mmstest::FakeCentre::Post& post)
    {
        // The proxy adds this header because the fixture configures it with "XTinyproxy Yes"; a
        // post that went straight to the centre lacks it.
        return post.headers.find("X-Tinyproxy:") != std::string::npos;
    }
};

TEST_F(MmsTransport, DownloadStoresThePduAndAcknowledgesThroughTheProxy)
{
    // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it.
    const std::string subject = "Gr\xC3\xBC\xC3\x9F" "e \xE4\xBD\xA0\xE5\xA5\xBD";
    // The body holds a 0x96 octet followed by text: it must not become the subject.
    const pem::mms::Octets pdu = mmstest::retrieveConf(subject, std::string("x\x96Wrong\0", 8));
    centre.publish("msg1", pdu);
    Notice notice(centre.url("/m/msg1"), static_cast<uint32_t>(pdu.size()));
    // A longer file of that name is replaced whole, not written over in part.
    std::ofstream(root.file("in.mms"), std::ios::binary) << std::string(3 * pdu.size(), '#');
    char buffer[PEM_MMS_SUBJECT_SIZE] = {};
    ASSERT_EQ(api.download(&settings.record, &notice.info, root.file("in.mms").c_str(), buffer), 0);

    EXPECT_EQ(mmstest::readFile(root.file("in.mms")), std::string(pdu.begin(), pdu.end()));
    EXPECT_EQ(std::string(buffer), subject);
    ASSERT_NE(api.subject(), nullptr);
    // The same subject is handed out twice: as UTF-8 in the caller's buffer and as wide characters
    // through api.subject().
    EXPECT_EQ(std::wstring(api.subject()), L"Gr\u00FC\u00DFe \u4F60\u597D");

    const auto posts = centre.posts();
    // The download itself is a GET, so the one post is the acknowledgement.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(throughProxy(posts[0])) << posts[0].headers;
    EXPECT_NE(posts[0].headers.find("User-Agent: KIV-T631/1.0"), std::string::npos);
    const Fields ack = dissect(posts[0].body);
    EXPECT_EQ(mmstest::oneValue(ack, "mmse.message_type"), "0x85");
    EXPECT_EQ(mmstest::oneValue(ack, "mmse.transaction_id"), "T-0001");
    EXPECT_EQ(mmstest::oneValue(ack, "mmse.report_allowed"), "0x81");

    // A new file holds a person's message: its owner's only, whatever the umask.
    const mode_t oldMask = ::umask(022);
    ASSERT_EQ(api.download(&settings.record, &notice.info, root.file("new.mms").c_str(), buffer), 0);
    ::umask(oldMask);
    struct stat st {};
    ASSERT_EQ(::stat(root.file("new.mms").c_str(), &st), 0);
    // With mask 022 an ordinary creation with mode 0666 would end as 0644, so 0600 has to come
    // from the library. The file needs a fresh name, as in.mms was created by the test with its
    // own mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Straight to the centre (no proxy): the acknowledgement takes the
// download's connection when the centre keeps it open, a new one otherwise.
TEST_F(MmsTransport, AcknowledgementTakesTheDownloadsConnectionWhereTheCentreKeepsIt)
{
    for (const bool keepAlive : {true, false}) {
        // A folder for each round keeps the two centres' records and the downloaded files apart.
        const std::string folder = root.file(keepAlive ? "kept" : "closed");
        ::mkdir(folder.c_str(), 0700);
        mmstest::FakeCentre direct(folder, keepAlive, true);
        ASSERT_GT(direct.port(), 0);
        mmstest::Settings straight(direct.url("/mmsc"), 0);
        const pem::mms::Octets pdu = mmstest::retrieveConf("kept", std::string(100000, 'k'));
        direct.publish("big", pdu);
        Notice notice(direct.url("/m/big"), static_cast<uint32_t>(pdu.size()));
        // The subject buffer may be null: the download still succeeds and acknowledges.
        ASSERT_EQ(api.download(&straight.record, &notice.info, (folder + "/in.mms").c_str(), nullptr), 0);
        EXPECT_EQ(mmstest::readFile(folder + "/in.mms"), std::string(pdu.begin(), pdu.end()));
        const auto posts = direct.posts();
        const auto gets = direct.getPeers();
        ASSERT_EQ(posts.size(), 1u);
        ASSERT_EQ(gets.size(), 1u);
        EXPECT_EQ(mmstest::oneValue(dissect(posts[0].body), "mmse.message_type"), "0x85");
        // Equal peers mean that the GET and the POST came over one connection. Comparing with
        // keepAlive checks both directions: shared when the centre keeps it open, different when
        // it does not.
        EXPECT_EQ(posts[0].peer == gets[0], keepAlive) << posts[0].peer << " " << gets[0];
    }
}

// Downloads that fail: result 1, no file, no acknowledgement.
TEST_F(MmsTransport, DownloadRefusesWhatItCannotTakeWhole)
{
    const pem::mms::Octets small = mmstest::retrieveConf("s", "hello");
    centre.publish("small", small);
    // small carries five body octets, so its size less five is the framing. The body is made to
    // land about eight octets short of 307201, and the resize below then sets the exact size.
    pem::mms::Octets big = mmstest::retrieveConf("b", std::string(307201 - small.size() + 5 - 8, 'b'));
    big.resize(307201, 'b'); // one octet above the cap
    centre.publish("big", big);
    // The same PDU one octet shorter sits exactly on the limit and must be accepted.
    pem::mms::Octets cap = big;
    cap.resize(307200);
    centre.publish("cap", cap);
    centre.publish("notmms", pem::mms::Octets{'<', 'h', 't', 'm', 'l', '>'});
    const std::string prefix = centre.url("/m/");
    // Prefix, "s" and the filling add up to 254 whatever the length of the centre's address:
    // prefix + 1 + (254 - prefix - 1). The centre is given only the part after the prefix as the
    // name.
    const std::string at254 = prefix + "s" + std::string(254 - prefix.size() - 1, 'x');
    centre.publish(at254.substr(prefix.size()), small);
    const std::string at255 = at254 + "y";

    const struct {
        const char* what;
        std::string url;
        // The size claimed by the notification, independent of what the centre sends: "big" claims
        // 1000 and delivers 307201, so the limit has to hold during the transfer too.
        uint32_t announced;
        std::string target;
        bool ok;
    } cases[] = {
        {"307200 octets announced and fetched", prefix + "cap", 307200, "t.mms", true},
        {"307201 octets announced", prefix + "small", 307201, "t.mms", false},
        {"307201 octets sent", prefix + "big", 1000, "t.mms", false},
        {"content location of 254 characters", at254, 100, "t.mms", true},
        {"content location of 255 characters", at255, 100, "t.mms", false},
        {"404", prefix + "missing", 100, "t.mms", false},
        {"connection closed inside the body", centre.url("/short"), 5000, "t.mms", false},
        {"not an m-retrieve-conf", prefix + "notmms", 100, "t.mms", false},
        {"file that cannot be written", prefix + "small", 100, "no/such/folder/t.mms", false},
    };
    size_t acknowledged = 0;
    for (const auto& c : cases) {
        // Clears the file of the case before, so that the existence check below speaks of this
        // case alone.
        std::remove(root.file("t.mms").c_str());
        Notice notice(c.url, c.announced);
        // A marker text: a failed download must leave the host's buffer untouched.
        char buffer[PEM_MMS_SUBJECT_SIZE] = "unchanged";
        EXPECT_EQ(api.download(&settings.record, &notice.info, root.file(c.target).c_str(), buffer), c.ok ? 0 : 1)
            << c.what;
        EXPECT_EQ(root.exists("t.mms"), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_STREQ(buffer, "unchanged") << c.what;
        } else {
            ++acknowledged;
        }
        // The centre's posts are never reset, so the total must equal the successes so far; a
        // failed download that acknowledged would raise it.
        EXPECT_EQ(centre.posts().size(), acknowledged) << c.what;
    }
}

TEST_F(MmsTransport, SubjectIsCutAtACharacterBoundaryToTheHostsBuffer)
{
    std::string subject;
    for (int i = 0; i < 300; ++i)
        subject += "\xC3\xA9"; // 600 octets of two-octet characters
    centre.publish("long", mmstest::retrieveConf(subject, "hello"));
    Notice notice(centre.url("/m/long"), 1000);
    // Eight octets beyond the promised size serve as a guard that shows any write past the end.
    char buffer[PEM_MMS_SUBJECT_SIZE + 8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(api.download(&settings.record, &notice.info, root.file("in.mms").c_str(), buffer), 0);
    const std::string got(buffer);
    // With a terminator to fit, 511 octets of text remain; the characters take two octets each, so
    // the cut falls back to 510, which is 255 whole characters.
    EXPECT_EQ(got.size(), PEM_MMS_SUBJECT_SIZE - 2u) << "511 octets would split a character";
    EXPECT_EQ(got, subject.substr(0, PEM_MMS_SUBJECT_SIZE - 2));
    EXPECT_EQ(std::string(buffer + PEM_MMS_SUBJECT_SIZE, 8), std::string(8, '#'));
}

// Regression: the written lock excluded nobody, so a second download while
// one was running found the receive context busy and failed.
TEST_F(MmsTransport, ConcurrentOperationsAreSerialised)
{
    const pem::mms::Octets pdu = mmstest::retrieveConf("c", std::string(100000, 'c'));
    centre.publish("c", pdu);
    // The start value -1 is neither success nor failure, so a slot that was never written shows
    // up.
    int results[4] = {-1, -1, -1, -1};
    std::vector<std::thread> hosts;
    // Each thread has its own copy of i, and with it its own result slot and target file; all else
    // is shared by reference.
    for (int i = 0; i < 4; ++i)
        hosts.emplace_back([&, i] {
            Notice notice(centre.url("/m/c"), static_cast<uint32_t>(pdu.size()));
            results[i] = api.download(&settings.record, &notice.info, root.file("c" + std::to_string(i)).c_str(),
                                      nullptr);
        });
    // The threads refer to locals of this test, so they must end before the results are read or
    // the scope is left.
    for (auto& t : hosts)
        t.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i], 0) << i;
        EXPECT_EQ(mmstest::readFile(root.file("c" + std::to_string(i))).size(), pdu.size()) << i;
    }
    // Each of the four downloads must have sent its own acknowledgement.
    EXPECT_EQ(centre.posts().size(), 4u);
}

TEST_F(MmsTransport, SendOfAComposedMessageAcceptedAndRefused)
{
    // The host composes one slide of text; PemMms encodes the body.
    int32_t bodyLength = 0;
    // One encoded body serves all three cases. Each request only borrows it and drops the pointer
    // at the end of its round, and it is freed once after the loop.
    uint8_t* body = mmstest::composeText(api, L"See you at eight", &bodyLength);
    ASSERT_NE(body, nullptr);
    ASSERT_GT(bodyLength, 0);

    const struct {
        // The path selects the centre's answer: /mmsc accepts, the other two refuse with the
        // status in their name.
        const char* path;
        int32_t result;
        const char* status;
    } cases[] = {{"/mmsc", 0, "0x80"}, {"/mmsc/82", 1, "0x82"}, {"/mmsc/84", 1, "0x84"}};
    size_t index = 0;
    std::set<std::string> ids;
    for (const auto& c : cases) {
        MmsSendRequest request{};
        // The test expects all three flags to leave as 0x81, though the request asks for 0, 1 and
        // 1. The builder on its own would write 0x80 for a hidden sender or a wanted read report,
        // so the send sets its own values first.
        request.senderVisible = 0;
        request.deliveryReport = 1;
        request.readReport = 1;
        // The texts must be heap copies: the send empties cc and bcc in the record, and this test
        // releases the recipient, the subject and the transaction id with free.
        request.to = strdup("+4930555");
        request.cc = strdup("+4930666");
        request.bcc = strdup("+4930777");
        request.subject = wcsdup(L"Dinner");
        request.body = body;
        request.bodyLength = bodyLength;
        request.expiry = 3600;
        mmstest::Settings target(centre.url(c.path), proxy.port());
        EXPECT_EQ(api.send(&request, &target.record), c.result) << c.path;

        // The transaction id is the record's own copy of the one the send wrote.
        ASSERT_NE(mmstest::field(request.transactionId), nullptr);
        EXPECT_NE(mmstest::field(request.transactionId), api.transactionIdBuffer);
        EXPECT_STREQ(request.transactionId, api.transactionIdBuffer);
        // rfind from position 0 tests only the beginning, so this checks the prefix.
        EXPECT_EQ(std::string(request.transactionId).rfind("KIV_MMS_-", 0), 0u);
        EXPECT_TRUE(ids.insert(request.transactionId).second) << "each send has a transaction id of its own";
        EXPECT_EQ(mmstest::field(request.cc), nullptr);
        EXPECT_EQ(mmstest::field(request.bcc), nullptr);

        const auto posts = centre.posts();
        // Refused sends count as well: the PDU reached the centre, and only its answer made the
        // result 1.
        ASSERT_EQ(posts.size(), ++index) << c.path;
        EXPECT_TRUE(throughProxy(posts.back()));
        const Fields sent = dissect(posts.back().body);
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.message_type"), "0x80");
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.transaction_id"), mmstest::field(request.transactionId));
        // The request holds the bare number; the address type is added in encoding.
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.to"), "+4930555/TYPE=PLMN");
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.subject").find("Dinner") != std::string::npos, true);
        // Recipients in copy and the expiry set above must not appear in the PDU.
        EXPECT_EQ(sent.count("mmse.cc"), 0u);
        EXPECT_EQ(sent.count("mmse.bcc"), 0u);
        EXPECT_EQ(sent.count("mmse.expiry.rel"), 0u);
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.sender_visibility"), "0x81");
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.delivery_report"), "0x81");
        EXPECT_EQ(mmstest::oneValue(sent, "mmse.read_report"), "0x81");
        EXPECT_EQ(mmstest::allValues(sent, "wsp.header.content_type").size() >= 1, true);

        request.body = nullptr; // shared between the cases
        std::free(request.transactionId), std::free(request.to), std::free(request.subject);
    }
    std::free(body);
}

TEST_F(MmsTransport, NotificationResponseCountsOnlyWhenTheCentreAnswered)
{
    // A download first: its settings' proxy carries the responses.
    centre.publish("n", mmstest::retrieveConf("n", "hello"));
    Notice notice(centre.url("/m/n"), 100);
    ASSERT_EQ(api.download(&settings.record, &notice.info, root.file("n.mms").c_str(), nullptr), 0);

    EXPECT_EQ(api.notifyRecvOk("T-9", centre.url("/mmsc").c_str()), 0);
    auto posts = centre.posts();
    // The first post is the acknowledgement of the download, so the response is the second.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_TRUE(throughProxy(posts[1]));
    const Fields resp = dissect(posts[1].body);
    EXPECT_EQ(mmstest::oneValue(resp, "mmse.message_type"), "0x83");
    EXPECT_EQ(mmstest::oneValue(resp, "mmse.transaction_id"), "T-9");
    EXPECT_EQ(mmstest::oneValue(resp, "mmse.status"), "0x83");

    // The centre down: the proxy answers with an error, nothing arrives.
    const std::string down = "http://127.0.0.1:" + std::to_string(waptest::freePort()) + "/mmsc";
    EXPECT_EQ(api.notifyRecvOk("T-10", down.c_str()), 1);
    EXPECT_EQ(api.notifyRecvOk("T-11", nullptr), 1);
    // Neither failed response may have reached the centre.
    EXPECT_EQ(centre.posts().size(), 2u);
}

} // namespace

namespace {

// The transport's helpers: a fresh current request and settings, and their
// release with everything they own, also after a send made them the host's
// (malloc'd) records. The sanitizer trees catch a leak or a double release.
TEST_F(MmsTransport, CurrentRequestAndSettingsAreReleasedWithTheirTexts)
{
    // The functions are looked up by name in the loaded library; decltype takes their signatures
    // from the header's declarations.
    const auto inipara = api.lib.fn<decltype(&MMS_SendC_Inipara)>("MMS_SendC_Inipara");
    const auto freepara = api.lib.fn<decltype(&MMS_SendC_Freepara)>("MMS_SendC_Freepara");
    EXPECT_EQ(inipara(), 0);
    EXPECT_EQ(freepara(), 0);
    EXPECT_EQ(freepara(), 0) << "nothing left to release";

    // Both records and their texts come from the C heap because the library takes them over with
    // the send and frees them itself. The other tests pass records that it must not free.
    auto* request = static_cast<MmsSendRequest*>(std::calloc(1, sizeof(MmsSendRequest)));
    request->to = strdup("+4930555");
    request->subject = wcsdup(L"Owned");
    auto* target = static_cast<MMSSetting*>(std::calloc(1, sizeof(MMSSetting)));
    target->sMMSCenter = strdup(centre.url("/mmsc").c_str());
    target->sWAPAddress = strdup("127.0.0.1");
    target->sWAPPort = strdup(std::to_string(proxy.port()).c_str());
    char* hostText = strdup("the host's own");
    // The pointer is copied octet by octet into the start of the hostTexts2 area, which needs
    // neither the member's type nor its alignment. Nothing in the test frees this text, so it
    // counts as one of those the release must cover.
    std::memcpy(reinterpret_cast<char*>(target) + offsetof(MMSSetting, hostTexts2), &hostText, sizeof hostText);
    EXPECT_EQ(api.send(request, target), 0);
    // From here on request and target are gone and must not be touched.
    EXPECT_EQ(freepara(), 0);
}

} // namespace
