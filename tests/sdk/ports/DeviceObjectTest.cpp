// The device object and its facade without a modem on the other side.
#include <gtest/gtest.h>

#include "TempRoot.h"
#include "pem/PemErrors.h"
#include "ports/DeviceManager.h"
#include "ports/DeviceManagerObj.h"

namespace {

s32 ignoreData(const char*, s32) { return 0; }

class DeviceObjectTest : public pemtest::TempRootTest {
protected:
    // Runs after a failed assertion too, so the object that the initializer below makes for each
    // test is released however the test ends.
    void TearDown() override { freeDeviceManagerObj(obj); }
    DeviceManagerObj* obj = newDeviceManagerObj();
};

TEST_F(DeviceObjectTest, ClosedObjectRefusesWritesAndIgnoresClose) {
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->IsOpened(obj), 0);
    obj->Close(obj, 0);
    EXPECT_EQ(obj->Write(obj, "AT\r", 3), PEM_ERROR_PORT_NOT_OPEN);
    // Registering works before an open and returns the processor now in force, here the one just
    // passed.
    EXPECT_EQ(obj->RegisterDataProcessor(obj, ignoreData), ignoreData);
    EXPECT_EQ(obj->SetDCBParam(obj, 9600, 7, 2), 1);
    EXPECT_EQ(obj->SetWriteMode(obj, 1), 1);
    EXPECT_EQ(obj->ReadDataWaiting(obj, 10), 1);
}

TEST_F(DeviceObjectTest, OpenFailsForMissingEmptyAndNonTerminalPaths) {
    // This path exists but is no terminal, so its open has to fail for another reason than the
    // missing USB0.
    root.write("dev/atttyUSB1", "a plain file");
    for (const char* path : {"/dev/atttyUSB0", "", "/dev/atttyUSB1"}) {
        EXPECT_EQ(obj->Open(obj, path), 0) << path;
        EXPECT_EQ(obj->IsOpened(obj), 0) << path;
    }
    EXPECT_EQ(obj->Open(obj, nullptr), 0);
}

TEST_F(DeviceObjectTest, FacadeWithoutObjectOrPort) {
    // The facade's open returns 0 for success and 1 for failure, the reverse of the object's Open.
    EXPECT_EQ(DevMan_Open("/dev/atttyUSB0"), 1);
    EXPECT_EQ(DevMan_IsOpened(), 0);
    EXPECT_EQ(DevMan_SetReadDataCallback(ignoreData), 1);

    ASSERT_EQ(DevMan_Init(), 0);
    EXPECT_EQ(DevMan_SetReadDataCallback(nullptr), 1);
    EXPECT_EQ(DevMan_SetReadDataCallback(ignoreData), 0);
    // The object exists now but the port does not, so opening, sending and waiting fail while
    // closing succeeds.
    EXPECT_EQ(DevMan_Open("/dev/atttyUSB0"), 1);
    EXPECT_EQ(DevMan_SendData("AT\r", 3, 0), 1);
    EXPECT_EQ(DevMan_ReadDataWaiting(5), 1);
    EXPECT_EQ(DevMan_Close(), 0);
    EXPECT_EQ(DevMan_Unit(), 0);
}

} // namespace
