// Port names by kind and the driver version through PemDevManager.so, against
// the simulator's ports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SdkLibrary.h"
#include "TempRoot.h"
#include "modemsim/Simulator.h"
#include "pem/PemDeviceNames.h"

namespace {

using CountFn = s32 (*)(u32*);
using NameFn = s32 (*)(u32, char*, s32);
using ModemNameFn = s32 (*)(u32, char*, s32, void*);
using VersionFn = s32 (*)(void*, char*, s32);

// The library is loaded anew for each test and before its body runs, so before any simulator
// starts. The ports must therefore be looked up at the time of each call, not at load.
class DeviceNamesTest : public pemtest::TempRootTest {
protected:
    pemtest::SdkLibrary lib{"PemDevManager.so"};

    // Reads a whole list through one pair of count and name functions, then asks for one index
    // past its end.
    std::vector<std::string> names(const char* countName, const char* nameName)
    {
        // Starts at 99 so that a count left unwritten makes the loop ask for names that do not
        // exist.
        u32 count = 99;
        EXPECT_EQ(lib.fn<CountFn>(countName)(&count), PEM_ERROR_SUCCESS);
        std::vector<std::string> out;
        for (u32 i = 0; i < count; ++i) {
            char name[256] = {};
            EXPECT_EQ(lib.fn<NameFn>(nameName)(i, name, sizeof name), PEM_ERROR_SUCCESS);
            out.emplace_back(name);
        }
        char beyond[256] = {};
        // With two ports, index 2 is an invalid parameter. With none, index 0 succeeds and gives
        // an empty name, so a caller cannot take success alone as a found device.
        EXPECT_EQ(lib.fn<NameFn>(nameName)(count, beyond, sizeof beyond),
                  count == 0 ? PEM_ERROR_SUCCESS : PEM_ERROR_INVALID_PARAMETER);
        EXPECT_STREQ(beyond, "");
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(DeviceNamesTest, ListsTheSimulatorsPortsByKind)
{
    // The numbers become the ttyUSB suffixes. Port 3 is of the extat kind and must not show up in
    // the AT list, which holds 0 and 5 only.
    modemsim::Simulator sim(root.path(), modemsim::Profile::parse("[ports]\n"
                                                                  "at = 0, 5\n"
                                                                  "extat = 3\n"
                                                                  "modem = 1\n"
                                                                  "diag = 2\n"
                                                                  "voice = 4\n"));
    sim.start();
    EXPECT_EQ(names("KV_GetDeviceCount", "KV_GetDeviceName"), (Names{"/dev/atttyUSB0", "/dev/atttyUSB5"}));
    EXPECT_EQ(names("KV_GetDeviceCount_Diag", "KV_GetDeviceName_Diag"), (Names{"/dev/diagttyUSB2"}));
    EXPECT_EQ(names("KV_GetDeviceCount_VoUSB", "KV_GetDeviceName_VoUSB"), (Names{"/dev/voicettyUSB4"}));

    u32 modems = 0;
    // Asked for without the helper because the modem's name function takes a fourth argument.
    ASSERT_EQ(lib.fn<CountFn>("KV_GetDeviceCount_Modem")(&modems), PEM_ERROR_SUCCESS);
    ASSERT_EQ(modems, 1u);
    char modem[256] = {};
    EXPECT_EQ(lib.fn<ModemNameFn>("KV_GetDeviceName_Modem")(0, modem, sizeof modem, nullptr), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(modem, "/dev/modemttyUSB1");

    // A name is bounded by the caller's size: too small a buffer is refused whole.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(lib.fn<NameFn>("KV_GetDeviceName")(0, small, sizeof small), PEM_ERROR_STRING_SIZE_TOO_SMALL);
    // Compared by length, since the untouched buffer has no terminator.
    EXPECT_EQ(std::string(small, sizeof small), std::string(8, 'x'));
    char exact[15] = {}; // "/dev/atttyUSB0" and its terminator
    // The size here includes the terminator: 14 characters need 15.
    EXPECT_EQ(lib.fn<NameFn>("KV_GetDeviceName")(0, exact, sizeof exact), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(exact, "/dev/atttyUSB0");

    sim.unplug();
    // Also runs the helper's branch for an empty list.
    EXPECT_EQ(names("KV_GetDeviceCount", "KV_GetDeviceName"), Names{});
}

TEST_F(DeviceNamesTest, RefusesMissingOutputs)
{
    char name[16] = {};
    EXPECT_EQ(lib.fn<CountFn>("KV_GetDeviceCount")(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(lib.fn<NameFn>("KV_GetDeviceName")(0, nullptr, 16), PEM_ERROR_INVALID_PARAMETER);
    // A size of zero is refused even with a valid buffer.
    EXPECT_EQ(lib.fn<NameFn>("KV_GetDeviceName_Diag")(0, name, 0), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(lib.fn<VersionFn>("KV_GetDriverVersion")(nullptr, nullptr, 16), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(lib.fn<VersionFn>("KV_GetDriverVersion")(nullptr, name, 0), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(DeviceNamesTest, DriverVersionIsReadUnderTheSysrootAndCutToTheBuffer)
{
    char version[8];
    std::memset(version, 'x', sizeof version);
    auto getVersion = lib.fn<VersionFn>("KV_GetDriverVersion");
    // There is no version file yet, so the call fails and leaves the buffer alone.
    EXPECT_EQ(getVersion(nullptr, version, sizeof version), PEM_ERROR_FALSE);
    EXPECT_EQ(version[0], 'x');

    root.write(".driverVersion.ini", "[DRIVER_VERSION]\nLinux_Driver_Version=PEM-DRV-2.0.17\n");
    // The same library finds the file written since, so the earlier failure is not remembered.
    EXPECT_EQ(getVersion(nullptr, version, sizeof version), PEM_ERROR_SUCCESS);
    // Eight bytes hold 7 characters and the terminator. Unlike a port name, a version that is too
    // long is cut and still reported as success.
    EXPECT_STREQ(version, "PEM-DRV");
    char whole[32] = {};
    EXPECT_EQ(getVersion(nullptr, whole, sizeof whole), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(whole, "PEM-DRV-2.0.17");
}

} // namespace
