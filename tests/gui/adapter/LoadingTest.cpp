// Library folders with a library missing, or with a library that lacks
// exports: loading says which, nothing crashes, and the operations whose
// slots stayed empty answer "not supported".
#include "AdapterFixture.h"

#include <algorithm>
#include <unistd.h>

#include "Core/RaxDevice.h"
#include "SdkApi/LoadLibrary.h"

namespace adaptertest {
namespace {

class AdapterLoadingTest : public AdapterSimTest {
protected:
    // A library folder under the test root: each name linked to a build library.
    void makeLibraryFolder(const std::vector<std::pair<std::string, std::string>>& links)
    {
        const std::string folder = root.file("sdk");
        root.write("sdk/.keep", "");
        for (const auto& [name, target] : links)
            ASSERT_EQ(symlink((std::string(PEM_BUILD_LIB_DIR) + "/" + target).c_str(), (folder + "/" + name).c_str()), 0);
        setenv("PEMDASH_SDK_DIR", folder.c_str(), 1);
    }

    static bool listed(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
};

TEST_F(AdapterLoadingTest, MissingLibraryIsReportedAndInitFails)
{
    makeLibraryFolder({{"PemSdk.so", "PemSdk.so"}, {"PemDevManager.so", "PemDevManager.so"}, {"PemVousb.so", "PemVousb.so"}});
    EXPECT_EQ(controller().Init(), 1);
    EXPECT_FALSE(controller().IsInited());
    EXPECT_FALSE(controller().IsAlreadyRun());
    const auto report = GetSdkLoadReport();
    EXPECT_EQ(report.missingLibraries, std::vector<std::string>{"PemCodec.so"});
    EXPECT_NE(qSdkApi.hLibrary, nullptr);
    EXPECT_NE(qDeviceApi.KV_GetDeviceCount, nullptr);
    EXPECT_EQ(qVousbApi.hLibrary, nullptr) << "tables after the missing library stay untouched";
    EXPECT_EQ(qVousbApi.KV_InitVousb, nullptr);
}

// The start opens the libraries and fills the tables on a thread of its own: a library
// missing then fails the first load all the same, and is reported by it.
TEST_F(AdapterLoadingTest, MissingLibraryFoundAheadFailsTheFirstLoad)
{
    makeLibraryFolder({{"PemSdk.so", "PemSdk.so"}, {"PemDevManager.so", "PemDevManager.so"}, {"PemVousb.so", "PemVousb.so"}});
    StartSdkLibraryPreload();
    EXPECT_FALSE(LoadR19QSdkDll());
    EXPECT_EQ(GetSdkLoadReport().missingLibraries, std::vector<std::string>{"PemCodec.so"});
    EXPECT_NE(qDeviceApi.KV_GetDeviceCount, nullptr);
    EXPECT_EQ(qVousbApi.hLibrary, nullptr);
    EXPECT_EQ(controller().Init(), 1);
}

// The SDK library replaced by one that exports only the port names: the
// ports are still seen, and every SDK operation answers "not supported".
TEST_F(AdapterLoadingTest, LibraryWithoutExportsAnswersNotSupported)
{
    makeLibraryFolder({{"PemSdk.so", "PemDevManager.so"},
                       {"PemDevManager.so", "PemDevManager.so"},
                       {"PemCodec.so", "PemCodec.so"},
                       {"PemVousb.so", "PemVousb.so"}});
    startModem();
    controller().AddCallBack(KIV_RAX_CALLBACK_ALL, &recorder);
    ASSERT_EQ(controller().Init(), 0);
    EXPECT_FALSE(controller().IsInited()) << "no attach without KV_SdkAttach";
    const auto report = GetSdkLoadReport();
    EXPECT_TRUE(report.missingLibraries.empty());
    EXPECT_TRUE(listed(report.missingExports, "PemSdk.so:KV_SdkAttach"));
    EXPECT_TRUE(listed(report.missingExports, "PemSdk.so:KV_OpenDevice"));
    EXPECT_FALSE(listed(report.missingExports, "PemDevManager.so:KV_GetDeviceCount"));

    ASSERT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_CONTROLLER_INSERTED));
    auto* device = dynamic_cast<CRaxDevice*>(controller().GetRaxDevice(std::wstring(kAtPort)).get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Open(), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(device->Start(), KIV_RAX_ERROR_DEVICE_NOT_OPENED);
    int functionality = -1;
    EXPECT_EQ(device->GetFunctionality(functionality), KIV_RAX_ERROR_NOT_SUPPORTED);
    IFunctorManager* functors = device->GetFunctorMgr();
    EXPECT_EQ(functors->GetSimSettingFunctor()->SetPuk(L"12345678", L"1234"), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(functors->GetNetworkSettingFunctor()->SetPrefMode(2), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(functors->GetCardFunctor()->RestoreFactory(), KIV_RAX_ERROR_NOT_SUPPORTED);
    int band = 0;
    EXPECT_EQ(functors->GetNetworkSettingFunctor()->GetNetBand(band), KIV_RAX_ERROR_NOT_SUPPORTED);
    // Names no library provides: the LTE search ends with its failure event.
    EXPECT_EQ(functors->GetNetworkSettingFunctor()->SearchBackgroundLTENetwork(), KIV_RAX_ERROR_SUCCESS);
    EXPECT_TRUE(recorder.waitFor(KIV_RAX_CALLBACK_DEVICE_SEARCH_LTE_NET_FINISHED_FAILED));
    int mode = 0;
    EXPECT_EQ(functors->GetNetworkSettingFunctor()->GetLteFrequencyPreference(mode), KIV_RAX_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(controller().Deinit(), 0);
}

} // namespace
} // namespace adaptertest
