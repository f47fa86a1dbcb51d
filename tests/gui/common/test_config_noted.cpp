// Defaults of items a start found missing: noted, answered at once, and stored with one
// write of the file (the start wrote the whole file, synced, once per missing item).
// Writes are counted as the file's replacements the kernel reports.
#include "FileReplacements.h"
#include "OvConfigLock.h"
#include "OvConfigValue.h"
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"
#include "OvSaveFailure.h"
#include "ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class OvConfigNotedTest : public ovtest::ProgramFolderTest {
protected:
    static QString read(const char *section, const char *key)
    {
        return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(section, key, "<absent>");
    }
    pemtest::FileReplacements watchWrites() const { return {path("Config").toStdString(), "OvConfig.xml"}; }
};

const QString kStartFile = "<OvConfiguration><PublicConfig><config id=\"Held\" value=\"mine\"/></PublicConfig>"
                           "<BasicConfig><config id=\"needStartUpForm\" value=\"0\"/></BasicConfig></OvConfiguration>";

// What a start notes: into a section the file lacks, into ones it has, and one item the
// file holds (which keeps its value).
const struct {
    const char *section, *key, *value;
} kMissing[] = {
    {"AlertConfig", "DefaultConnectAlert", "/s/online.wav"},
    {"AlertConfig", "isConnectMute", "0"},
    {"PublicConfig", "Held", "default"},
    {"BasicConfig", "isAutoReonnect", "0"},
    {"AlertConfig", "isSmsMute", "0"},
    {"PublicConfig", "IsQuitAppDeviceRemoved", "0"},
};

TEST_F(OvConfigNotedTest, OneWriteStoresWhatWritesOneByOneStored)
{
    // The file as the start made it before: a write for each item the file lacked.
    writeConfig(kStartFile);
    {
        OvFunctionConfig config(kOvConfigFileName);
        for (const auto &m : kMissing)
            if (config.ReadConfigItem(m.section, m.key, "-1") == "-1")
                ASSERT_TRUE(config.WriteConfigItem(m.section, m.key, m.value));
    }
    const QString oneByOne = readFile("Config/OvConfig.xml");

    OvConfigFile::DropSharedStores();
    writeConfig(kStartFile);
    auto writes = watchWrites();
    ASSERT_TRUE(writes.ok());
    for (const auto &m : kMissing)
        OvConfig::noteMissing({m.section, m.key}, m.value);
    EXPECT_EQ(read("AlertConfig", "DefaultConnectAlert"), "/s/online.wav") << "answered before it is written";
    EXPECT_EQ(read("PublicConfig", "Held"), "mine");
    EXPECT_EQ(writes.count(), 0) << "noting waits for no disk";
    EXPECT_TRUE(OvConfig::writeNoted());
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(readFile("Config/OvConfig.xml"), oneByOne) << "same items, values and order";
    EXPECT_TRUE(OvConfig::writeNoted());
    EXPECT_EQ(writes.count(), 1) << "nothing owed, nothing written";
    OvConfigFile::DropSharedStores();
    for (const auto &m : kMissing)
        EXPECT_EQ(read(m.section, m.key), m.section == QLatin1String("PublicConfig") && m.key == QLatin1String("Held")
                                              ? "mine" : m.value) << m.key;
}

// The next write of any item takes the noted ones along, before its own item; an item
// stored since the noting (by the user, or another program) keeps its value.
TEST_F(OvConfigNotedTest, NotedItemsGoWithTheNextWriteAndNeverReplaceAStoredOne)
{
    writeConfig(kStartFile);
    auto writes = watchWrites();
    OvConfig::noteMissing({"AlertConfig", "isCallMute"}, "0");
    OvConfig::noteMissing({"AlertConfig", "isSmsMute"}, "0");
    OvConfig::noteMissing({"AlertConfig", "isPersonalSmsAlert"}, "0");
    EXPECT_TRUE(OvConfig::write({"AlertConfig", "isSmsMute"}, "1"));
    EXPECT_EQ(writes.count(), 1);
    const QString text = readFile("Config/OvConfig.xml");
    EXPECT_LT(text.indexOf("isCallMute"), text.indexOf("isSmsMute")) << text.toStdString();
    EXPECT_LT(text.indexOf("isSmsMute"), text.indexOf("isPersonalSmsAlert")) << "in the order noted";
    EXPECT_TRUE(OvConfig::writeNoted());
    EXPECT_EQ(writes.count(), 1) << "written already";

    OvConfig::noteMissing({"PublicConfig", "Later"}, "default");
    // Another program stores the item before our write.
    writeConfig(readFile("Config/OvConfig.xml").replace("</PublicConfig>", "<config id=\"Later\" value=\"theirs\"/></PublicConfig>"));
    EXPECT_TRUE(OvConfig::writeNoted());
    OvConfigFile::DropSharedStores();
    EXPECT_EQ(read("AlertConfig", "isCallMute"), "0");
    EXPECT_EQ(read("AlertConfig", "isSmsMute"), "1");
    EXPECT_EQ(read("PublicConfig", "Later"), "theirs");
}

// A write of the noted items that fails is told as any failed save: once, the file
// kept whole; the program goes on with the defaults it read.
TEST_F(OvConfigNotedTest, AFailedWriteOfTheNotedItemsIsToldOnceAndKeepsTheFile)
{
    writeConfig(kStartFile);
    EXPECT_EQ(read("PublicConfig", "Held"), "mine");
    int told = 0;
    OvSaveFailure::SetListener([&told](OvSaveFailure::Kind kind) { told += kind == OvSaveFailure::Kind::Settings; });
    OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Settings);
    {
        pemtest::ReadOnlyFolder readOnly(path("Config").toStdString());
        if (!readOnly.ok()) {
            OvSaveFailure::SetListener({});
            GTEST_SKIP() << readOnly.error();
        }
        for (const auto &m : kMissing)
            OvConfig::noteMissing({m.section, m.key}, m.value);
        EXPECT_FALSE(OvConfig::writeNoted());
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(OvSaveFailure::NoRoom(OvSaveFailure::Kind::Settings));
        EXPECT_EQ(readFile("Config/OvConfig.xml"), kStartFile);
        EXPECT_EQ(read("AlertConfig", "isConnectMute"), "0");
    }
    OvSaveFailure::SetListener({});
    OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Settings);
}

// Regression: a write held this process's reads while it waited (for the updater's lock,
// for the disk to sync), so the start's defaults written on a side thread still held the
// GUI thread. Reads go on, with the values as they were, while a write waits.
TEST_F(OvConfigNotedTest, ReadsGoOnWhileAWriteWaits)
{
    writeConfig(kStartFile);
    EXPECT_EQ(read("PublicConfig", "Held"), "mine");
    OvConfigLock::SetWaitLimit(5s);
    OvConfigLock updater(OvConfigFile::SemaphoreKeyFor(path("Config/OvConfig.xml")));
    ASSERT_TRUE(updater.acquire());
    std::thread writer([] { OvConfig::write({"PublicConfig", "Held"}, "new"); });
    std::this_thread::sleep_for(300ms); // room for the writer to reach its wait
    EXPECT_EQ(read("PublicConfig", "Held"), "mine") << "the read waited for the write";
    EXPECT_EQ(read("BasicConfig", "needStartUpForm"), "0");
    updater.release();
    writer.join();
    OvConfigLock::SetWaitLimit(10s);
    EXPECT_EQ(read("PublicConfig", "Held"), "new");
}

} // namespace
