// The MMS build's runtime: its log rules (one switch, the kind filter, the
// type files, the size cap), its ini size limit and its general diag packet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "Public/CommonConfig.h"
#include "Public/KV_LOG.h"
#include "Public/TypedLog.h"
#include "TempRoot.h"
#include "diag/DiagFrame.h"

namespace {

using pem::typedlog::Settings;
using pem::typedlog::Writer;

constexpr std::time_t kJan5 = 1704449472; // 2024-01-05 10:11:12 UTC
std::time_t fixedClock() { return kJan5; }

class MmsBuildLogTest : public pemtest::TempRootTest {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    std::string dated(const std::string& name) const { return "2024-01-05" + name; }
};

TEST_F(MmsBuildLogTest, RulesDecideWhetherAndWhereALineGoes)
{
    constexpr int kNoKind = -1;
    const struct Case {
        const char* why;
        Settings settings;
        int type, kind;
        const char* expectedFile; // nullptr: nothing written anywhere
    } cases[] = {
        {"type 0 is the error log", {1, 0, 0}, 0, kNoKind, "ErrorLog.txt"},
        {"type 1 is the warning log", {1, 0, 0}, 1, kNoKind, "WarningLog.txt"},
        {"other types use the caller's file", {1, 0, 0}, 2, kNoKind, "MMS_Recv.log"},
        {"WriteLog 2 writes nothing", {2, 0, 0}, 2, kNoKind, nullptr},
        {"WriteLog 0 writes nothing", {0, 0, 0}, 0, kNoKind, nullptr},
        {"LogOutputType 3 drops kind 4", {1, 0, 3}, 2, 4, nullptr},
        {"LogOutputType 3 keeps kind 3", {1, 0, 3}, 2, 3, "MMS_Recv.log"},
        {"LogOutputType 0 keeps every kind", {1, 0, 0}, 2, 4, "MMS_Recv.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const auto& [name, text] : root.files()) std::remove(root.file(name).c_str());
        Writer writer(c.settings, fixedClock);
        if (c.kind == kNoKind) {
            writer.output("hello", "MMS_Recv.log", c.type);
        } else {
            writer.outputKind("hello", "MMS_Recv.log", c.type, c.kind);
        }
        const auto files = root.files();
        if (!c.expectedFile) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.begin()->first, dated(c.expectedFile));
        EXPECT_EQ(files.begin()->second, "[ 2024-01-05 10:11:12 ] hello\n");
    }
}

// The line that would reach the cap deletes the file and is itself dropped;
// the next line starts a new file.
TEST_F(MmsBuildLogTest, SizeCapDropsTheFileAndTheLine)
{
    Writer writer({1, 60, 0}, fixedClock);
    const std::string file = dated("c.log");
    writer.output("first", "c.log", 2); // 0 + 5 + 24 < 60
    EXPECT_EQ(root.read(file), "[ 2024-01-05 10:11:12 ] first\n");
    writer.output("second", "c.log", 2); // 30 + 6 + 24 reaches 60
    EXPECT_FALSE(root.exists(file));
    writer.output("third", "c.log", 2);
    EXPECT_EQ(root.read(file), "[ 2024-01-05 10:11:12 ] third\n");
}

// A name with a folder in it never leads out of the log folder.
TEST_F(MmsBuildLogTest, FileNamesStayInTheWorkingDirectory)
{
    Writer writer({1, 0, 0}, fixedClock);
    writer.output("x", "../escape.log", 2);
    writer.output("x", "", 2);
    EXPECT_TRUE(root.files().empty());
}

// Through the process's own writer, configured by config.ini: the interface
// trace goes to the two interface files by kind, masks secrets, and kind 2
// (modem traffic) is not an interface kind.
TEST_F(MmsBuildLogTest, InterfaceTraceFollowsConfigIni)
{
    root.write("config.ini", "[FEATURE]\nWriteLog=1\nLogOutputType=0\n");
    const std::string today = [] {
        char date[16];
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
        return std::string(date);
    }();
    KVLOG_Interface(4, KVLOG_LEVEL_INFO, "client %d", 7);
    KVLOG_Interface(2, KVLOG_LEVEL_INFO, "traffic");
    {
        pem::log::Trace t("KVS_VerifyPIN");
        t.in("pin", pem::log::secret("2468"));
    }
    KVTYPELOG("Kind5.log", 2, 5, "kept");
    KVLOG("Plain.log", 0, "to the error log %s", "now");

    const auto files = root.files();
    EXPECT_EQ(files.count(today + "DataCard.txt"), 0u);
    ASSERT_EQ(files.count(today + "KvmInterface.txt"), 1u);
    EXPECT_NE(files.at(today + "KvmInterface.txt").find("] client 7\n"), std::string::npos);
    ASSERT_EQ(files.count(today + "KvsInterface.txt"), 1u);
    const std::string kvs = files.at(today + "KvsInterface.txt");
    EXPECT_NE(kvs.find("FUN:KVS_VerifyPIN InParam:pin:***"), std::string::npos) << kvs;
    EXPECT_EQ(kvs.find("2468"), std::string::npos);
    EXPECT_EQ(files.count(today + "Kind5.log"), 1u);
    ASSERT_EQ(files.count(today + "ErrorLog.txt"), 1u);
    EXPECT_NE(files.at(today + "ErrorLog.txt").find("to the error log now"), std::string::npos);
}

// Ini files beyond 8095 octets are not read, and a write never replaces such
// a file with the one key.
TEST(MmsBuildIni, FilesOverTheBufferAreNotRead)
{
    pemtest::TempRoot root;
    const auto fileOf = [](std::size_t size) {
        std::string text = "[A]\nkey=1\n;";
        text.append(size - text.size() - 1, 'x');
        return text + "\n";
    };
    const struct {
        std::size_t size;
        bool readable;
    } cases[] = {{8095, true}, {8096, false}, {9000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string text = fileOf(c.size);
        ASSERT_EQ(text.size(), c.size);
        root.write("big.ini", text);
        EXPECT_EQ(KVCFG_ReadInt("A", "key", -1, "big.ini"), c.readable ? 1 : -1);
        EXPECT_EQ(KVCFG_WriteString("A", "other", "2", "big.ini"), c.readable ? 1 : 0);
        if (!c.readable) {
            EXPECT_EQ(root.read("big.ini"), text);
        }
    }
}

TEST(MmsBuildDiag, GeneralRequestsCarryTheirLengthAndPacket)
{
    const struct Case {
        u16 id;
        u16 size;
        u16 first;  // 16-bit value at offset 23
        u32 second; // 32-bit value at offset 25
        int result;
        int frameLength; // 0: nothing written
        u32 length;
    } cases[] = {
        {0x1301, 20, 0, 0, 0, 24, 20},
        {0x4005, 8, 0, 0, 0, 12, 8},
        {0x0E00, 0, 10, 3, 0, 4 + 52, 52}, // 39 + 10 + 3
        {0x2001, 20, 0, 0, 0, 0, 0},       // a subsystem without general requests
        {0x0E00, 0, 0xFFFF, 0xFFFFFF00u, 19, 0, 0}, // longer than its packet
        {0x1301, 1152, 0, 0, 19, 0, 0},    // with its length, longer than the frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        AT_CMD_T command{};
        command.id = c.id;
        command.size = c.size;
        for (std::size_t i = 4; i < 64; ++i) command.parameters[i] = static_cast<char>(i);
        std::memcpy(command.parameters + 23, &c.first, 2);
        std::memcpy(command.parameters + 25, &c.second, 4);
        DIAG_FRAME_T frame{};
        EXPECT_EQ(General_Make_DIAG_CMD(&frame, &command), c.result);
        ASSERT_EQ(frame.length, c.frameLength);
        if (c.frameLength == 0) continue;
        u32 length = 0;
        std::memcpy(&length, frame.bytes, 4);
        EXPECT_EQ(length, c.length);
        const u8 header[4] = {0x4B, static_cast<u8>(c.id >> 8), static_cast<u8>(c.id & 0xFF), 0x00};
        EXPECT_EQ(std::memcmp(frame.bytes + 4, header, 4), 0);
        EXPECT_EQ(std::memcmp(frame.bytes + 4, command.parameters, length), 0);
    }
}

} // namespace
