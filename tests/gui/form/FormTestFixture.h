#pragma once
// Forms against a staged program folder: the registry starts empty with its name table
// filled, and the message boxes' display times run a hundred times faster.
#include "OvStagedProgramTest.h"

#include "OvFormMessageBox.h"
#include "OvTopFormManager.h"

namespace ovtest {

class FormTest : public StagedProgramTest {
protected:
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
        OvFormMessageBox::SetTimeScale(0.01);
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvFormMessageBox::SetTimeScale(1.0);
        StagedProgramTest::TearDown();
    }

    static OvTopFormManager &registry() { return *OvTopFormManager::GetInstance(); }

    template <class Form>
    static Form *built(FormId id)
    {
        auto *form = qobject_cast<Form *>(registry().GetOvForm(id));
        if (form)
            form->initFormUi();
        return form;
    }

    QStringList formLog() const { return logLines(QStringLiteral("Form.log")); }
    QStringList notImplemented() const { return logLines(QStringLiteral("NotImplement.log")); }
    // Lines of Form.log that contain the text.
    QStringList formLogWith(const QString &text) const { return formLog().filter(text); }
};

} // namespace ovtest
