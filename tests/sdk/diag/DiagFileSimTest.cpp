// The file service over the simulated modem's diag port: real serial port,
// diag engine and frames; the simulator keeps the files.
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "diag/DiagEngine.h"
#include "services/FileService.h"

namespace {

using namespace pemtest::services;
using namespace std::chrono_literals;

constexpr const char* kDiagPort = "/dev/diagttyUSB2";

class DiagFileSimTest : public ServiceSimTest {
protected:
    void SetUp() override
    {
        // The second value governs how long a missing reply is waited for, so the tests that lose
        // replies stay quick.
        pem::diag::setDiagTiming({1ms, 50ms});
        startModem("");
        open();
    }
    void TearDown() override
    {
        // The result is ignored on purpose: a test may have closed the device itself or never
        // opened it. The default timing is put back afterwards so that later tests don't inherit
        // the short one.
        KVS_CloseDiagDevice();
        pem::diag::setDiagTiming({});
        ServiceSimTest::TearDown();
    }
    // Returns a copy, so checks look at a snapshot and not at the simulator's live state.
    modemsim::DiagFiles files()
    {
        modemsim::DiagFiles copy;
        sim->withState([&](modemsim::ModemState& s) { copy = s.diagFiles; });
        return copy;
    }
    void setFiles(const std::function<void(modemsim::DiagFiles&)>& f)
    {
        sim->withState([&](modemsim::ModemState& s) { f(s.diagFiles); });
    }
};

TEST_F(DiagFileSimTest, FileCommandsNeedTheDiagPortOpen)
{
    s32 fd = -1;
    EXPECT_EQ(KVS_File_Open(&fd, 0, 0, "/x"), PEM_ERROR_DEVICE_NOT_OPENED);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(KVS_CloseDiagDevice(), PEM_ERROR_DEVICE_NOT_OPENED);
    // Neither refused open may leave the service half open, as the valid open that follows has to
    // succeed.
    EXPECT_EQ(KVS_OpenDiagDevice("/dev/diagttyUSB9"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_OpenDiagDevice(nullptr), PEM_ERROR_INVALID_PARAMETER);
    ASSERT_EQ(KVS_OpenDiagDevice(kDiagPort), PEM_ERROR_SUCCESS);
    EXPECT_EQ(KVS_OpenDiagDevice(kDiagPort), PEM_ERROR_DEVICE_OPENED);
    // Port 2 is the one kDiagPort names. Opening it and the refused calls before and after must
    // put nothing on the wire.
    EXPECT_TRUE(sim->received(modemsim::PortId{modemsim::Role::Diag, 2}).empty());
}

TEST_F(DiagFileSimTest, LongFileIsWrittenInPacketsAndLandsWhole)
{
    ASSERT_EQ(KVS_OpenDiagDevice(kDiagPort), PEM_ERROR_SUCCESS);
    s32 fd = -1;
    ASSERT_EQ(KVS_File_Open(&fd, 0x41, 0644, "/nv/item_files/pem.cfg"), PEM_ERROR_SUCCESS);
    EXPECT_GE(fd, 0);

    // The count wraps at 256, so 1300 bytes are five full runs of 0 to 255 and 20 bytes more.
    std::vector<u8> data(1300);
    std::iota(data.begin(), data.end(), 0); // every byte value, flags and escapes included
    u32 offset = 0;
    // The offset is read and then advanced by the bytes written, 0 to 1000 to 1300. The data
    // pointer isn't, so the caller moves it for the second call.
    ASSERT_EQ(KVS_File_Write(fd, &offset, 1000, data.data()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(offset, 1000u);
    ASSERT_EQ(KVS_File_Write(fd, &offset, 300, data.data() + 1000), PEM_ERROR_SUCCESS);
    EXPECT_EQ(offset, 1300u);
    ASSERT_EQ(KVS_File_Close(fd), PEM_ERROR_SUCCESS);
    ASSERT_EQ(KVS_Delete_Directory("/nv/old"), PEM_ERROR_SUCCESS);

    const auto fs = files();
    ASSERT_EQ(fs.files.count("/nv/item_files/pem.cfg"), 1u);
    EXPECT_EQ(fs.files.at("/nv/item_files/pem.cfg"), data);
    EXPECT_TRUE(fs.open.empty());
    EXPECT_EQ(fs.removedDirectories, std::vector<std::string>{"/nv/old"});
    EXPECT_EQ(KVS_File_Close(fd), PEM_ERROR_FALSE); // closed already: the modem's error number
}

TEST_F(DiagFileSimTest, FailuresLeaveTheCallersValuesAndTheChannelUsable)
{
    ASSERT_EQ(KVS_OpenDiagDevice(kDiagPort), PEM_ERROR_SUCCESS);
    s32 fd = -1;
    ASSERT_EQ(KVS_File_Open(&fd, 0, 0, "/f"), PEM_ERROR_SUCCESS);
    std::vector<u8> data(100, 0x55);

    // A write that falls 40 bytes short fails as a whole: the offset stays 0 and does not move to
    // 60.
    setFiles([](modemsim::DiagFiles& f) { f.writeShortBy = 40; });
    u32 offset = 0;
    EXPECT_EQ(KVS_File_Write(fd, &offset, 100, data.data()), PEM_ERROR_FALSE);
    EXPECT_EQ(offset, 0u);

    setFiles([](modemsim::DiagFiles& f) {
        f.writeShortBy = 0;
        // Holds for one reply only; the last write below succeeds without clearing it.
        f.corruptNextReply = true;
    });
    EXPECT_EQ(KVS_File_Write(fd, &offset, 100, data.data()), PEM_ERROR_FALSE); // reply dropped: time-out
    EXPECT_EQ(offset, 0u);

    setFiles([](modemsim::DiagFiles& f) { f.silent = true; });
    // An unusual start value, so that even a -1 stored on failure would be noticed.
    s32 other = -7;
    EXPECT_EQ(KVS_File_Open(&other, 0, 0, "/g"), PEM_ERROR_FALSE);
    EXPECT_EQ(other, -7);

    setFiles([](modemsim::DiagFiles& f) { f.silent = false; });
    // Same descriptor and same offset as the failed writes, which shows that a retry needs no
    // reopening.
    EXPECT_EQ(KVS_File_Write(fd, &offset, 100, data.data()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(offset, 100u);
    EXPECT_EQ(KVS_File_Close(fd), PEM_ERROR_SUCCESS);
}

TEST_F(DiagFileSimTest, ClosingTheServiceWakesAWaitingTransaction)
{
    pem::diag::setDiagTiming({1ms, 10s}); // the reply would take 20 s to miss
    ASSERT_EQ(KVS_OpenDiagDevice(kDiagPort), PEM_ERROR_SUCCESS);
    setFiles([](modemsim::DiagFiles& f) { f.silent = true; });
    // The delay gives the open below time to send its request and start waiting. Nothing after
    // this point may be an ASSERT: returning before join would destroy a running thread and end
    // the program.
    std::thread closer([] {
        std::this_thread::sleep_for(100ms);
        KVS_CloseDiagDevice();
    });
    const auto start = std::chrono::steady_clock::now();
    s32 fd = -1;
    EXPECT_NE(KVS_File_Open(&fd, 0, 0, "/h"), PEM_ERROR_SUCCESS);
    // The bound lies far above the 100 ms delay and far below the 20 s time-out, so only the close
    // can have ended the wait in time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    closer.join();
}

} // namespace
