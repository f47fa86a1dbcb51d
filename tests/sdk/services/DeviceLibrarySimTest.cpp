// A client's whole road through a loaded SDK library against the simulated
// modem: attach, open, start with a PIN-locked SIM, wrong and right PIN,
// identity, PUK unblock, close, detach. Run through PemSdk.so and PemVousb.so.
// The run writes the SDK logs, which must not hold any of the codes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemDevice.h"

namespace {

// The PIN and PUK are repeated as text in kProfile below and must be changed in both places. None
// of the four codes may occur inside another logged text, such as the IMEI or IMSI, or the log
// search at the end would fail without a leak.
constexpr const char* kPin = "2468";
constexpr const char* kWrongPin = "9731";
constexpr const char* kPuk = "86420135";
constexpr const char* kNewPin = "5713";

constexpr const char* kProfile = "[identity]\n"
                                 "manufacturer = PEM Mobile\n"
                                 "model = PM100\n"
                                 "revision = PM100_V1.0.0B01\n"
                                 "imei = 356938035643809\n"
                                 "[subscriber]\n"
                                 "imsi = 460001234567890\n"
                                 "[simfile]\n"
                                 "12258 = 98680021436587092143\n"
                                 "[sim]\n"
                                 "pin_lock = on\n"
                                 "pin = 2468\n"
                                 "puk = 86420135\n";

// The exported functions the road uses, bound by name.
struct DeviceApi {
    // decltype only takes the type from pem/PemDevice.h, so the test binary needs no link to the
    // library, and a changed signature in the header is followed here by itself.
    explicit DeviceApi(const pemtest::SdkLibrary& lib)
        : sdkAttach(lib.fn<decltype(&KV_SdkAttach)>("KV_SdkAttach")),
          sdkDetach(lib.fn<decltype(&KV_SdkDetach)>("KV_SdkDetach")),
          openDevice(lib.fn<decltype(&KV_OpenDevice)>("KV_OpenDevice")),
          startDevice(lib.fn<decltype(&KV_StartDevice)>("KV_StartDevice")),
          closeDevice(lib.fn<decltype(&KV_CloseDevice)>("KV_CloseDevice")),
          getPinStatus(lib.fn<decltype(&KV_GetPINStatus)>("KV_GetPINStatus")),
          verifyPin(lib.fn<decltype(&KV_VerifyPIN)>("KV_VerifyPIN")),
          changePin(lib.fn<decltype(&KV_ChangePIN)>("KV_ChangePIN")),
          unblockPin(lib.fn<decltype(&KV_UnblockPIN)>("KV_UnblockPIN")),
          getImei(lib.fn<decltype(&KV_GetIMEI)>("KV_GetIMEI")),
          getImsi(lib.fn<decltype(&KV_GetIMSI)>("KV_GetIMSI")),
          getIccid(lib.fn<decltype(&KV_GetICCID)>("KV_GetICCID")),
          getManufacturer(lib.fn<decltype(&KV_GetManufacturer)>("KV_GetManufacturer")),
          getModel(lib.fn<decltype(&KV_GetModelID)>("KV_GetModelID")),
          getFirmware(lib.fn<decltype(&KV_GetFirmwareRevision)>("KV_GetFirmwareRevision"))
    {
    }
    // These point into the loaded library and can be called only while it stays loaded. The test
    // declares the library before this object, so it is destroyed after it.
    decltype(&KV_SdkAttach) sdkAttach;
    decltype(&KV_SdkDetach) sdkDetach;
    decltype(&KV_OpenDevice) openDevice;
    decltype(&KV_StartDevice) startDevice;
    decltype(&KV_CloseDevice) closeDevice;
    decltype(&KV_GetPINStatus) getPinStatus;
    decltype(&KV_VerifyPIN) verifyPin;
    decltype(&KV_ChangePIN) changePin;
    decltype(&KV_UnblockPIN) unblockPin;
    decltype(&KV_GetIMEI) getImei;
    decltype(&KV_GetIMSI) getImsi;
    decltype(&KV_GetICCID) getIccid;
    decltype(&KV_GetManufacturer) getManufacturer;
    decltype(&KV_GetModelID) getModel;
    decltype(&KV_GetFirmwareRevision) getFirmware;
};

// A failed getter does not stop the test. The buffer starts zeroed and is returned as it stands,
// so the caller's comparison then usually fails as well.
std::string text(s32 (*get)(u8, char*))
{
    char buffer[256] = {};
    EXPECT_EQ(get(255, buffer), PEM_ERROR_SUCCESS);
    return buffer;
}

// The parameter is the library's file name. WithParamInterface adds it without a second
// ::testing::Test base, which TestWithParam would bring in beside the one from the fixture.
class DeviceLibraryTest : public pemtest::TempRootTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // Every log level on, into a folder of the test.
        root.write("config.ini", "[FEATURE]\nWriteLog=1\n");
        // Puts the logs folder in place before KV_SetLogPath names it.
        root.write("logs/.keep", "");
    }
};

TEST_P(DeviceLibraryTest, AttachUnlockIdentifyAndDetach)
{
    modemsim::Simulator sim(root.path(), modemsim::Profile::parse(kProfile));
    sim.start();
    pemtest::SdkLibrary lib(GetParam());
    const DeviceApi api(lib);
    auto setLogPath = lib.fn<decltype(&KV_SetLogPath)>("KV_SetLogPath");
    // Set before the attach, so that the calls carrying the codes are logged in the folder
    // searched at the end.
    ASSERT_EQ(setLogPath((root.path() + "/logs").c_str()), PEM_ERROR_SUCCESS);

    ASSERT_EQ(api.sdkAttach(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api.openDevice(root.file("dev/atttyUSB0").c_str()), PEM_ERROR_SUCCESS);
    // This result does not end the session: the device stays open, the PIN can be verified on it,
    // and the start is then repeated.
    EXPECT_EQ(api.startDevice(), PEM_ERROR_SIM_PIN_REQUIRED);

    s32 state = 0, pinLeft = 0, pukLeft = 0;
    EXPECT_EQ(api.verifyPin(1, kWrongPin, &pinLeft, &pukLeft), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    ASSERT_EQ(api.getPinStatus(1, &state, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, KV_PIN_STATE_PIN_REQUIRED);
    // The wrong PIN took one of three tries, 3 to 2; the right one below sets the count back to 3.
    EXPECT_EQ(pinLeft, 2);
    EXPECT_EQ(api.verifyPin(1, kPin, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinLeft, 3);
    EXPECT_EQ(api.startDevice(), PEM_ERROR_SUCCESS);

    EXPECT_EQ(text(api.getImei), "356938035643809");
    EXPECT_EQ(text(api.getImsi), "460001234567890");
    EXPECT_EQ(text(api.getIccid), "98680021436587092143");
    EXPECT_EQ(text(api.getManufacturer), "PEM Mobile");
    EXPECT_EQ(text(api.getModel), "PM100");
    EXPECT_EQ(text(api.getFirmware), "PM100_V1.0.0B01");

    // Three wrong old PINs block the PIN; the PUK sets a new one.
    for (int i = 0; i < 3; ++i) api.changePin(1, kWrongPin, kNewPin, &pinLeft, &pukLeft);
    // The results of the three changes are not checked; the state is. The count stood at 3 after
    // the verified PIN, so exactly three failures are needed to reach the PUK state.
    ASSERT_EQ(api.getPinStatus(1, &state, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    EXPECT_EQ(state, KV_PIN_STATE_PUK_REQUIRED);
    EXPECT_EQ(api.unblockPin(1, kPuk, kNewPin, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinLeft, 3);
    EXPECT_EQ(pukLeft, 10);
    ASSERT_EQ(api.getPinStatus(1, &state, &pinLeft, &pukLeft), PEM_ERROR_SUCCESS);
    // Unblocking also counts as verifying: no further verifyPin is needed with the new PIN.
    EXPECT_EQ(state, KV_PIN_STATE_ENABLED_VERIFIED);
    // Looks into the simulator itself, so the new PIN is known to have reached the SIM and not
    // just to have been reported as set.
    sim.withState([](modemsim::ModemState& s) { EXPECT_EQ(s.security.sim.pin, kNewPin); });

    EXPECT_EQ(api.closeDevice(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api.sdkDetach(), PEM_ERROR_SUCCESS);

    // The codes went to the modem, and nowhere into the logs.
    EXPECT_NE(sim.received(sim.primaryPort()).find(std::string("AT+CPIN=") + kWrongPin), std::string::npos);
    const std::string logs = root.allText("logs");
    // This and the next check prove that the calls and the PIN command were logged at all. With
    // empty logs the search for the codes would pass without showing anything.
    EXPECT_NE(logs.find("FUN:KVS_VerifyPIN"), std::string::npos);
    EXPECT_NE(logs.find("AT+CPIN="), std::string::npos);
    for (const char* code : {kPin, kWrongPin, kPuk, kNewPin}) EXPECT_EQ(logs.find(code), std::string::npos) << code;
}

// Test names may not contain a dot, so ".so" is cut off: 6 characters give PemSdk, 8 give
// PemVousb. Another library would also be cut to 8 characters, and its length has to be added
// here.
INSTANTIATE_TEST_SUITE_P(Libraries, DeviceLibraryTest, ::testing::Values("PemSdk.so", "PemVousb.so"),
                         [](const auto& info) { return std::string(info.param).substr(0, info.param == std::string("PemSdk.so") ? 6 : 8); });

} // namespace
