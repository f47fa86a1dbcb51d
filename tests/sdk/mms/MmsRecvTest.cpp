// The download's pure parts: the receive context's claims (location length,
// one download at a time) and the subject cut to the host's buffer.
#include "mms/MMS_Recv.h"

#include <gtest/gtest.h>

#include <string>

using namespace pem::mms;

// The receive context outlasts a single call: a successful configuration claims it until
// MMS_RecvWapStackRelease. The test therefore releases it at the end, or the next download would
// be answered as busy.
TEST(MmsRecvContext, ClaimedOnceAndForShortEnoughLocations)
{
    const std::string at254 = "http://mmsc/" + std::string(254 - 12, 'x');
    ASSERT_EQ(at254.size(), 254u);
    // At 255 characters the location is one too long. Neither this refusal nor the null one may
    // claim the context, since the next call has to succeed.
    EXPECT_EQ(MMS_SRecvContextConfig(100, (at254 + "y").c_str(), 1, 0), MMS_RECV_URL_TOO_LONG);
    EXPECT_EQ(MMS_SRecvContextConfig(100, nullptr, 1, 0), MMS_RECV_URL_TOO_LONG);
    EXPECT_EQ(MMS_SRecvContextConfig(100, at254.c_str(), 1, 0), MMS_RECV_REQ_OK);
    EXPECT_EQ(MMS_SRecvContextConfig(100, at254.c_str(), 1, 0), MMS_RECV_BUSY);
    MMS_RecvWapStackRelease();
    EXPECT_EQ(MMS_SRecvContextConfig(100, "http://mmsc/m", 1, 0), MMS_RECV_REQ_OK);
    MMS_RecvWapStackRelease();
}

TEST(MmsRecvSubject, CutAtACharacterBoundary)
{
    const std::string euro = "\xE2\x82\xAC", clef = "\xF0\x9D\x84\x9E";
    // size includes the terminating zero. "a" plus the three-octet euro needs 5; with 4 the whole
    // euro is dropped, not cut.
    const struct {
        std::string subject;
        size_t size;
        std::string copied;
    } cases[] = {
        {"abc", 8, "abc"},
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"a" + euro, 5, "a" + euro},
        {"a" + euro, 4, "a"},
        {"ab" + euro, 4, "ab"},
        {euro + euro, 6, euro},
        {clef + "z", 5, clef},
        {clef, 4, ""},
        {"abc", 1, ""},
    };
    for (const auto& c : cases) {
        // Four extra characters behind the buffer reveal a write past its end.
        std::string out(c.size + 4, '#');
        copySubject(c.subject, out.data(), c.size);
        EXPECT_EQ(std::string(out.c_str()), c.copied) << c.subject << " in " << c.size;
        EXPECT_EQ(out.substr(c.size), "####") << "written past the buffer";
    }
}
