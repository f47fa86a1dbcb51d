// PemMms.so in a host where Wapcore.so is nowhere on the loader's search
// path: every operation fails cleanly, before any network work.
#include "MmsCentre.h"

#include <gtest/gtest.h>

namespace {

// Calls the library through MmsApi where Wapcore cannot be loaded and expects 1 from each call
// made. The fake centre is running with a message published, so the missing file and the empty
// list of posts show that nothing was attempted, not that nothing could answer.
TEST(MmsWithoutWapcore, EveryOperationFailsWithoutNetworkWork)
{
    pemtest::TempRoot root;
    mmstest::FakeCentre centre(root.path());
    ASSERT_GT(centre.port(), 0);
    centre.publish("m", mmstest::retrieveConf("s", "hello"));
    mmstest::MmsApi api;
    mmstest::Settings settings(centre.url("/mmsc"), 0);

    EXPECT_EQ(api.loadOrgFun(), 1);
    // Named strings, because the notice record keeps raw pointers into them during the download.
    std::string location = centre.url("/m/m"), id = "T-1";
    MMSPushInfo info{};
    info.contentLocation = location.data();
    info.transactionId = id.data();
    info.messageSize = 100;
    char subject[PEM_MMS_SUBJECT_SIZE] = "unchanged";
    EXPECT_EQ(api.download(&settings.record, &info, root.file("m.mms").c_str(), subject), 1);
    EXPECT_FALSE(root.exists("m.mms"));
    EXPECT_STREQ(subject, "unchanged");

    MmsSendRequest request{};
    request.to = strdup("+4930555");
    EXPECT_EQ(api.send(&request, &settings.record), 1);
    EXPECT_EQ(mmstest::field(request.transactionId), nullptr) << "no id is made for a send that cannot start";
    std::free(request.to);

    EXPECT_EQ(api.notifyRecvOk("T-1", centre.url("/mmsc").c_str()), 1);
    EXPECT_TRUE(centre.posts().empty());
}

} // namespace
