#pragma once
// Forms of the linked registry against the running program's services and the
// simulated modem: the program folder is the working folder (the forms' pictures are
// named relative to it) and every test starts and ends with an empty form registry.
#include "OvTopFormManager.h"
#include "ServiceSimFixture.h"

#include <QDir>

namespace ovtest {

class RegistryFormsSimTest : public RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        m_PreviousDir = QDir::currentPath();
        QDir::setCurrent(appDir());
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        if (!m_PreviousDir.isEmpty())
            QDir::setCurrent(m_PreviousDir);
        RunningProgramTest::TearDown();
    }
    // The registry's form of the id, built.
    template <class Form>
    static Form *form(FormId id)
    {
        auto *f = qobject_cast<Form *>(OvTopFormManager::GetInstance()->GetOvForm(id));
        if (f)
            f->initFormUi();
        return f;
    }

private:
    QString m_PreviousDir;
};

} // namespace ovtest
