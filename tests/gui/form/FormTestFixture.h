#pragma once
// Forms against a staged program folder: the registry starts empty with its name table
// filled, and the message boxes' display times run a hundred times faster.
#include "OvStagedProgramTest.h"
#include "FormRegistryScope.h"

#include "OvApnDbAccessor.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvFormMessageBox.h"
#include "OvServiceConnect.h"
#include "OvServiceManager.h"
#include "OvServiceVoice.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QSqlDatabase>
#include <QThread>
#include <optional>

namespace ovtest {

// The text of the form's label of that name, "<missing>" without one.
inline QString labelText(const QWidget *form, const char *name)
{
    const auto *label = form->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// A service's read-bean as its own type.
template <class Bean>
Bean *bean(ServiceModuleId id)
{
    return static_cast<Bean *>(OvServiceManager::GetReadBean(id));
}

class FormTest : public StagedProgramTest {
protected:
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        m_Registry.emplace();
    }
    void TearDown() override
    {
        waitForVoiceSideWork();
        m_Registry.reset();
        StagedProgramTest::TearDown();
    }

    // The voice service writes call-log rows and the missed-call count on a thread of
    // its own: they are in before the test's folder and settings stores go.
    static void waitForVoiceSideWork()
    {
        for (OvServiceBase *service : OvServiceManager::GetInstance()->createdServices())
            if (auto *voice = dynamic_cast<OvServiceVoice *>(service))
                waitUntil([voice] { return !voice->hasPendingSideWork(); }, 10000);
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

    // The connection service keeps its connection to "OvDb" open from the test that
    // made the service, in that test's folder: open it again in this test's folder and
    // give the database there its APN and connection-log tables.
    static void reopenConnectDatabase()
    {
        const auto reopen = [] {
            QSqlDatabase::removeDatabase(QStringLiteral("TagOvDb#") +
                                         QString::number(quintptr(QThread::currentThreadId()), 16));
        };
        reopen();
        // The connection service writes the profiles on a thread of its own.
        if (auto *connect = dynamic_cast<OvServiceConnect *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect))) {
            connect->storeWork().post(reopen);
            connect->storeWork().waitForDone();
        }
        OvApnDbAccessor(QStringLiteral("OvDb")).CheckTableExist();
        OvConnectRecordDbAccessor(QStringLiteral("OvDb")).CheckTableExist();
    }

    QStringList formLog() const { return logLines(QStringLiteral("Form.log")); }
    QStringList notImplemented() const { return logLines(QStringLiteral("NotImplement.log")); }
    // Lines of Form.log that contain the text.
    QStringList formLogWith(const QString &text) const { return formLog().filter(text); }

private:
    std::optional<FormRegistryScope> m_Registry;
};

} // namespace ovtest
