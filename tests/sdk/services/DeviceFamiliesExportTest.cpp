// The device families are exported by PemSdk and PemVousb and by no other
// deliverable; the port-name functions by PemDevManager and PemVousb only.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// These names are only looked up as text with dlsym, so neither compiler nor linker notices a
// misspelled or renamed export. A new entry is expected from both carriers and must be absent from
// the other two libraries.
const char* const kDeviceFamilies[] = {
    // SDK and device life cycle
    "KV_IsAlreadyRun", "KV_CloseRun", "KV_SdkAttach", "KV_SdkDetach", "KV_OpenDevice", "KV_CloseDevice",
    "KV_StartDevice", "KV_GetCurrentDevice", "KV_SetLogPath", "KV_GetDeviceCapabilities", "KV_GetRunLockFailure",
    // identity, power and modes
    "KV_GetManufacturer", "KV_GetModelID", "KV_GetFirmwareRevision", "KV_GetHardwareRevision", "KV_GetIMEI",
    "KV_GetIMSI", "KV_GetVoiceNumber", "KV_GetSerialNumber", "KV_GetICCID", "KV_GetSPNInfo", "KV_GetOperationMode",
    "KV_SetOperationMode", "KV_GetPower", "KV_SetPower", "KV_GetSMSPPDownloadMode", "KV_SetSMSPPDownloadMode",
    "KV_SetZRSDL",
    // SIM security
    "KV_GetPINStatus", "KV_VerifyPIN", "KV_ChangePIN", "KV_UnblockPIN", "KV_SetPINProtection", "KV_SetFacilityLock",
    "KV_GetZVPINState", "KV_SetZVPINState", "KV_GetZPSWDCode", "KV_SetZPSWDCode", "KV_GetLockLefttimes",
    "KV_SetLockCode", "KV_GetLockStatus", "KV_GetHardLockStatus"};

const char* const kPortNames[] = {"KV_GetDeviceCount",        "KV_GetDeviceName",       "KV_GetDeviceCount_Modem",
                                  "KV_GetDeviceName_Modem",   "KV_GetDeviceCount_Diag", "KV_GetDeviceName_Diag",
                                  "KV_GetDeviceCount_VoUSB",  "KV_GetDeviceName_VoUSB", "KV_GetDriverVersion"};

// A false flag is an expectation too: every name of that list must then be missing from the
// library.
struct Carrier {
    const char* library;
    bool deviceFamilies;
    bool portNames;
};

class DeviceFamiliesExport : public ::testing::TestWithParam<Carrier> {};

TEST_P(DeviceFamiliesExport, ExportedWhereTheLibraryCarriesThem)
{
    const Carrier carrier = GetParam();
    void* handle = dlopen((std::string(PEM_BUILD_LIB_DIR) + "/" + carrier.library).c_str(), RTLD_NOW | RTLD_LOCAL);
    // Stops here on a failed load, since glibc's dlsym takes a null handle as a search of the
    // global scope and the lookups below would answer for the wrong objects.
    ASSERT_NE(handle, nullptr) << dlerror();
    // dlsym on a handle also searches the library's dependencies, so an expected absence covers
    // the libraries it links as well. For PemDevManager.so (false, true) each lookup here must
    // give null and each port name below must not.
    for (const char* name : kDeviceFamilies)
        EXPECT_EQ(dlsym(handle, name) != nullptr, carrier.deviceFamilies) << carrier.library << " " << name;
    for (const char* name : kPortNames)
        EXPECT_EQ(dlsym(handle, name) != nullptr, carrier.portNames) << carrier.library << " " << name;
    dlclose(handle);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, DeviceFamiliesExport,
                         ::testing::Values(Carrier{"PemSdk.so", true, false}, Carrier{"PemVousb.so", true, true},
                                           Carrier{"PemDevManager.so", false, true},
                                           Carrier{"PemCodec.so", false, false}));

// The parameterised tests register as "Deliverables/DeviceFamiliesExport", so this plain test can
// share the suite name without mixing fixtures.
TEST(DeviceFamiliesExport, CapabilitiesAnswerBeforeAttach)
{
    void* handle = dlopen((std::string(PEM_BUILD_LIB_DIR) + "/PemSdk.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The casts must repeat the exported signatures by hand, as dlsym gives back an untyped
    // pointer.
    auto capabilities = reinterpret_cast<int (*)()>(dlsym(handle, "KV_GetDeviceCapabilities"));
    ASSERT_NE(capabilities, nullptr);
    EXPECT_EQ(capabilities(), 1);
    auto manufacturer = reinterpret_cast<int (*)(unsigned char, char*)>(dlsym(handle, "KV_GetManufacturer"));
    char text[256] = {};
    // 255 leaves the last of the 256 bytes for a terminator.
    EXPECT_EQ(manufacturer(255, text), 7); // PEM_ERROR_DEVICE_NOT_OPENED, passed through unchanged
    dlclose(handle);
}

} // namespace
