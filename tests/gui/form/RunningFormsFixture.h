#pragma once
// The program's forms on its services running against the simulated modem: the
// program folder is the current directory, the form registry starts empty and message
// boxes run a hundred times faster; all put back at the end.
#include "FormRegistryScope.h"
#include "ServiceSimFixture.h"

#include <QDir>
#include <optional>

namespace ovtest {

class RunningFormsTest : public RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        setConfig("LogConfig", "LogServerEnabled", "0");
        m_PreviousDir = QDir::currentPath();
        QDir::setCurrent(appDir());
        m_Registry.emplace();
    }
    void TearDown() override
    {
        m_Registry.reset();
        QDir::setCurrent(m_PreviousDir);
        RunningProgramTest::TearDown();
    }

private:
    QString m_PreviousDir;
    std::optional<FormRegistryScope> m_Registry;
};

} // namespace ovtest
