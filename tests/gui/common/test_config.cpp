// The XML configuration store in a temporary program folder.
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"

#include <QProcess>
#include <QSystemSemaphore>
#include <thread>

namespace {

using ovtest::ProgramFolderTest;

class OvConfigTest : public ProgramFolderTest {
protected:
    static QString read(const QString &section, const QString &key, const QString &def = "default")
    {
        return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(section, key, def);
    }
    static bool isItemLine(const QString &line, const QString &id, const QString &value)
    {
        const QString a = QStringLiteral("id=\"%1\"").arg(id), b = QStringLiteral("value=\"%1\"").arg(value);
        return line == "<config " + a + " " + b + "/>" || line == "<config " + b + " " + a + "/>";
    }
    // Reads as a restarted program would: a new shared store loaded from the file.
    static QString readAfterRestart(const QString &section, const QString &key)
    {
        OvConfigFile::DropSharedStores();
        return read(section, key);
    }
};

TEST_F(OvConfigTest, CreatedWhenMissingAndFirstWriteAddsSectionAndItem)
{
    EXPECT_EQ(read("PublicConfig", "SoftwareName", "Dravelo"), "Dravelo");
    EXPECT_EQ(readFile("Config/OvConfig.xml"), "<OvConfiguration></OvConfiguration>");

    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_TRUE(config.WriteConfigItem("LogConfig", "DefaultLogLevel", "2"));
    EXPECT_TRUE(config.WriteConfigItem("LogConfig", "Other", "x"));
    // One element a line, no indentation; the order of attributes is not significant.
    const QStringList lines = readFile("Config/OvConfig.xml").split('\n');
    ASSERT_EQ(lines.size(), 7) << readFile("Config/OvConfig.xml").toStdString();
    EXPECT_EQ(lines[0], "<OvConfiguration>");
    EXPECT_EQ(lines[1], "<LogConfig>");
    EXPECT_TRUE(isItemLine(lines[2], "DefaultLogLevel", "2")) << lines[2].toStdString();
    EXPECT_TRUE(isItemLine(lines[3], "Other", "x")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "</LogConfig>");
    EXPECT_EQ(lines[5], "</OvConfiguration>");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(readAfterRestart("LogConfig", "DefaultLogLevel"), "2");
}

TEST_F(OvConfigTest, FileInProgramFolderIsPreferred)
{
    root.write("OvConfig.xml",
               "<OvConfiguration><PublicConfig><config id=\"SkinFileDir\" value=\"Blue\"/></PublicConfig>"
               "</OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "SkinFileDir"), "Blue");
    EXPECT_FALSE(root.exists("Config/OvConfig.xml"));
    EXPECT_EQ(OvConfigFile::GetConfigFile(kOvConfigFileName)->semaphoreKey(), "Global\\KIVR19K,OvConfig.xml");
}

TEST_F(OvConfigTest, SemaphoreKeyNamesTheAbsolutePath)
{
    EXPECT_EQ(OvConfigFile::GetConfigFile(kOvConfigFileName)->semaphoreKey(),
              "Global\\KIVR19K," + path("Config/OvConfig.xml"));
}

TEST_F(OvConfigTest, FirstOfDuplicatesWinsForReadAndWrite)
{
    writeConfig("<OvConfiguration>"
                "<S><config id=\"K\" value=\"first\"/><config id=\"K\" value=\"second\"/>"
                "<config id=\"NoValue\"/><other id=\"K2\" value=\"ignored\"/></S>"
                "<S><config id=\"K2\" value=\"in second section\"/></S>"
                "</OvConfiguration>");
    EXPECT_EQ(read("S", "K"), "first");
    EXPECT_EQ(read("S", "NoValue"), "");
    EXPECT_EQ(read("S", "K2"), "default");
    EXPECT_EQ(read("s", "K"), "default");

    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("S", "K", "changed"));
    const QString file = readFile("Config/OvConfig.xml");
    EXPECT_TRUE(file.contains("value=\"changed\"")) << file.toStdString();
    EXPECT_TRUE(file.contains("value=\"second\"")) << file.toStdString();
    EXPECT_EQ(readAfterRestart("S", "K"), "changed");
}

TEST_F(OvConfigTest, QuotesAmpersandsAndMarkupRoundTrip)
{
    const QString value = QStringLiteral("say \"hi\" & 'bye' <b> \u4e2d");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "Text", value));
    EXPECT_EQ(readAfterRestart("PublicConfig", "Text"), value);
}

TEST_F(OvConfigTest, UnreadableFileRefusesWritesAndKeepsContent)
{
    const QString broken = "<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/>";
    writeConfig(broken);
    startLog();
    EXPECT_FALSE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "B", "2"));
    EXPECT_EQ(readFile("Config/OvConfig.xml"), broken);
    const QStringList lines = logLines("main.log");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains("ERROR: OvConfigFile: Parse error at line")) << lines.first().toStdString();
}

// Regression: a write saved the cached tree and lost what the updater had written since.
TEST_F(OvConfigTest, WriteKeepsItemsAnotherWriterStoredSinceTheLoad)
{
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "A"), "1");  // loaded and cached
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig>"
                "<UpdatingInfo><config id=\"MainUIPid\" value=\"77\"/></UpdatingInfo></OvConfiguration>");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "B", "2"));
    EXPECT_EQ(read("UpdatingInfo", "MainUIPid"), "77");  // the cache follows the file after a write
    EXPECT_EQ(readAfterRestart("UpdatingInfo", "MainUIPid"), "77");
    EXPECT_EQ(read("PublicConfig", "B"), "2");
}

TEST_F(OvConfigTest, WritesWorkAgainOnceABrokenFileIsMended)
{
    writeConfig("<OvConfiguration><PublicConfig>");
    startLog();
    EXPECT_FALSE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    writeConfig("<OvConfiguration/>");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(readAfterRestart("PublicConfig", "A"), "1");
}

TEST_F(OvConfigTest, EmptyFileIsAnEmptyStore)
{
    writeConfig("");
    EXPECT_EQ(read("PublicConfig", "A"), "default");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(readAfterRestart("PublicConfig", "A"), "1");
}

TEST_F(OvConfigTest, UncachedHandleSeesChangesOfAnotherWriter)
{
    writeConfig("<OvConfiguration><UpdatingInfo><config id=\"MainUIPid\" value=\"1\"/></UpdatingInfo>"
                "</OvConfiguration>");
    EXPECT_EQ(read("UpdatingInfo", "MainUIPid"), "1");
    writeConfig("<OvConfiguration><UpdatingInfo><config id=\"MainUIPid\" value=\"2\"/></UpdatingInfo>"
                "</OvConfiguration>");
    EXPECT_EQ(read("UpdatingInfo", "MainUIPid"), "1");
    EXPECT_EQ(OvFunctionConfig(kOvConfigFileName, false).ReadConfigItem("UpdatingInfo", "MainUIPid", ""), "2");
}

TEST_F(OvConfigTest, ConcurrentWritersLoseNoItem)
{
    constexpr int kPerThread = 40;
    auto writer = [](const QString &prefix) {
        OvFunctionConfig config(kOvConfigFileName);
        for (int i = 0; i < kPerThread; ++i)
            config.WriteConfigItem("Threads", prefix + QString::number(i), QString::number(i));
    };
    OvConfigFile::GetConfigFile(kOvConfigFileName);  // first use on one thread, as at start-up
    std::thread a(writer, QStringLiteral("a")), b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    OvConfigFile::DropSharedStores();
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(read("Threads", "a" + QString::number(i)), QString::number(i));
        EXPECT_EQ(read("Threads", "b" + QString::number(i)), QString::number(i));
    }
}

// The updater holds the file's semaphore while it rewrites the file; the program's
// store in another process waits, then loads and keeps the updater's item.
TEST_F(OvConfigTest, SecondProcessIsSerialisedBySemaphore)
{
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>");
    QSystemSemaphore updater(OvConfigFile::SemaphoreKeyFor(path("Config/OvConfig.xml")), 1, QSystemSemaphore::Open);
    ASSERT_TRUE(updater.acquire());

    QProcess program;
    program.start(OV_CONFIG_HELPER, {appDir(), "PublicConfig", "C", "3"});
    ASSERT_TRUE(program.waitForStarted(10000));
    while (!program.canReadLine() && program.state() == QProcess::Running)
        program.waitForReadyRead(10000);
    EXPECT_EQ(program.readLine().trimmed(), "loading");
    program.waitForFinished(300);  // room for a store that ignored the semaphore to go ahead

    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/>"
                "<config id=\"B\" value=\"2\"/></PublicConfig></OvConfiguration>");
    updater.release();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(read("PublicConfig", "A"), "1");
    EXPECT_EQ(read("PublicConfig", "B"), "2");
    EXPECT_EQ(read("PublicConfig", "C"), "3");
}

constexpr const char *kApnFile =
    "<OvConfiguration>"
    "<NetworkConfig MCCMNC=\"46000\">"
    "<ConnectType>c20</ConnectType><IsDfault>c19</IsDfault><AskUsrNameAndPwd>c18</AskUsrNameAndPwd>"
    "<EnablePwd>c17</EnablePwd><EnableUsrName>c16</EnableUsrName><EnableAuth>c15</EnableAuth>"
    "<AbleDelete>c14</AbleDelete><AbleEdit>c13</AbleEdit><AutoPdp>c12</AutoPdp><AutoDns>c11</AutoDns>"
    "<AutoApn>c10</AutoApn><PdpAddress>c9</PdpAddress><AlterDns>c8</AlterDns><PreferDns>c7</PreferDns>"
    "<AuthType>c6</AuthType><PDPType>c5</PDPType><APN>c4</APN><DialNum>c3</DialNum>"
    "<UserPass>c2</UserPass><UserName>c1</UserName><Name>c0</Name>"
    "</NetworkConfig>"
    "<DefaultUSSDConfig><GroupId>u5</GroupId><CodeInfo>u4</CodeInfo><CodeTail>u3</CodeTail>"
    "<CodeBody>u2</CodeBody><CodeHead>u1</CodeHead><CodeName>u0</CodeName></DefaultUSSDConfig>"
    "<NetworkConfig MCCMNC=\"46001\"><Name>other</Name></NetworkConfig>"
    "<NetworkConfig MCCMNC=\"46000\"><Name>second</Name><APN>cmnet</APN></NetworkConfig>"
    "</OvConfiguration>";

TEST_F(OvConfigTest, ApnRecordHasTwentyOneFieldsInOrder)
{
    writeConfig(kApnFile);
    const OvConfigRows rows = OvFunctionConfig(kOvConfigFileName).readDefaultApn();
    ASSERT_EQ(rows.size(), 3);
    QStringList expected;
    for (int i = 0; i < 21; ++i)
        expected << "c" + QString::number(i);
    EXPECT_EQ(rows[0], expected);
    ASSERT_EQ(rows[2].size(), 21);
    EXPECT_EQ(rows[2][0], "second");
    EXPECT_EQ(rows[2][3], "");  // no DialNum element
    EXPECT_EQ(rows[2][4], "cmnet");

    const OvConfigRows ussd = OvFunctionConfig(kOvConfigFileName).readDefaultUSSDRecord();
    ASSERT_EQ(ussd.size(), 1);
    EXPECT_EQ(ussd[0], QStringList({"u0", "u1", "u2", "u3", "u4", "u5"}));
}

TEST_F(OvConfigTest, OperatorCodeMatchReturnsSevenFieldRowsInFileOrder)
{
    root.write("Config/OvGlobalApn.xml", kApnFile);
    OvFunctionConfig global("OvGlobalApn.xml");
    const OvConfigRows rows = global.autoMatchApn("46000");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"c0", "c1", "c2", "c6", "c4", "c3", "c5"}));
    EXPECT_EQ(rows[1], QStringList({"second", "", "", "", "cmnet", "", ""}));
    EXPECT_TRUE(global.autoMatchApn("4600").isEmpty());
    EXPECT_TRUE(global.autoMatchApn("99999").isEmpty());
}

} // namespace
