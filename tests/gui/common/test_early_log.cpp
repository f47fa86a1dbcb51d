// A process of its own: the logger does not exist yet when the configuration store
// meets its first problem.
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"

namespace {

using ovtest::ProgramFolderTest;

// Regression: problems found before the log was initialised were lost.
TEST_F(ProgramFolderTest, ConfigurationProblemBeforeTheLogIsWrittenOnceItIsUp)
{
    ASSERT_EQ(OvLog::GetInstance(), nullptr);
    writeConfig("<OvConfiguration><PublicConfig>");
    EXPECT_FALSE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_TRUE(logLines("main.log").isEmpty());

    startLog();
    // The logger's own read of the file reports the problem again; the kept lines follow.
    const QString text = logLines("main.log").join('\n');
    EXPECT_EQ(text.count("ERROR: OvConfigFile: Parse error at line"), 2) << text.toStdString();
    EXPECT_EQ(text.count("ERROR: OvConfigFile: write of PublicConfig/A refused: Parse error"), 1);
}

} // namespace
