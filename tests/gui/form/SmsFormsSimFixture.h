#pragma once
// The SMS forms offscreen against the real SMS service, the SDK libraries of this
// build and the simulated modem. Message boxes are the real ones, answered by a timer
// as a user would.
#include "FormMain/OvFormMain.h"
#include "FormLookups.h"
#include "FormPhoneBook/OvFormSelectContact.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsCapacity.h"
#include "FormSms/OvFormSmsCount.h"
#include "FormSms/OvFormSmsMasterplate.h"
#include "FormSms/OvFormSmsRead.h"
#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "SmsServiceSimFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace ovtest {

inline OvFormMessageBox *box(FormId id)
{
    return qobject_cast<OvFormMessageBox *>(OvTopFormManager::GetInstance()->GetCachedForm(id));
}
// The text of the message box of the id while it shows, else empty.
inline QString shownText(FormId id = OvForms::MessageBox)
{
    OvFormMessageBox *b = box(id);
    return b && b->isVisible() ? b->messageText() : QString();
}

// Answers the next question of the warning box (OK or Close) and records its text.
class Answer : public QObject {
public:
    explicit Answer(bool ok) : m_Ok(ok)
    {
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            OvFormMessageBox *b = box(OvForms::MessageBox);
            if (!b || !b->isVisible() || !b->isModal() || !b->findChild<QPushButton *>("pushButtonOK")->isVisible())
                return;
            text = b->messageText();
            find<QPushButton>(b, m_Ok ? "pushButtonOK" : "pushButtonClose")->click();
            m_Timer.stop();
        });
        m_Timer.start(5);
    }
    QString text;

private:
    bool m_Ok;
    QTimer m_Timer;
};

class SmsFormsTest : public ovtest::SmsServiceTest {
protected:
    void SetUp() override
    {
        ovtest::SmsServiceTest::SetUp();
        if (IsSkipped())
            return;
        m_PreviousDir = QDir::currentPath();
        QDir::setCurrent(appDir());
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
        OvFormMessageBox::SetTimeScale(0.01);
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvFormMessageBox::SetTimeScale(1.0);
        if (!m_PreviousDir.isEmpty())
            QDir::setCurrent(m_PreviousDir);
        ovtest::SmsServiceTest::TearDown();
    }

    template <class Form>
    static Form *form(FormId id)
    {
        auto *f = qobject_cast<Form *>(OvTopFormManager::GetInstance()->GetOvForm(id));
        if (f)
            f->initFormUi();
        return f;
    }
    static OvFormMain *mainWindow() { return form<OvFormMain>(OvForms::Main); }
    static OvFormSms *page() { return form<OvFormSms>(OvForms::Sms); }
    static OvFormNewSmsBox *compose() { return form<OvFormNewSmsBox>(OvForms::NewSmsBox); }
    static QLineEdit *numberEdit() { return find<QLineEdit>(compose(), "lineEditInputNumber"); }
    static QTextEdit *textEdit() { return find<QTextEdit>(compose(), "textEditSmsContent"); }
    static QPushButton *composeButton(const char *name) { return find<QPushButton>(compose(), name); }
    // The stack's current form, as the SMS page shows it.
    static QWidget *frontOfPage() { return find<QStackedWidget>(page(), "stackedWidgetSms")->currentWidget(); }

    void startWithPages()
    {
        startSms();
        mainWindow();
        page();
    }

    QString m_PreviousDir;
};

// The same with the editions' .ui files of the SMS page, the conversation list and the
// contact picker.
class EditionSmsFormsTest : public SmsFormsTest {
protected:
    void SetUp() override
    {
        SmsFormsTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *form : {"SmsForm", "SmsChatForm", "SelectContactForm"})
            setConfig(QStringLiteral("UiFileConfig"), QLatin1String(form), QLatin1String(form) + QStringLiteral("_R19K.ui"));
    }
};

} // namespace ovtest
