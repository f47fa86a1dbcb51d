#pragma once
// The phonebook's pages against a phonebook service of their own in the test's
// program folder (the PC store; no modem), with helpers to fill the store and to
// answer the message boxes the pages ask.
#include "ContactSaves.h"
#include "FormTestFixture.h"

#include "OvFormMessageBox.h"
#include "OvLanguageTool.h"
#include "OvServicePhoneBook.h"
#include "OvServicePhoneBookBeanForUiRead.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <memory>

namespace ovtest {

class PhonebookFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        auto *service = new OvServicePhoneBook;
        m_Previous = OvServiceManager::GetInstance()->replaceServiceForTests(ServicePhoneBook, service);
        startWithItsGroups(service);
    }
    // A new service on the same folder (it reads its settings when made); forms go too.
    void restartService()
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvTopFormManager::InitFormName();
        auto *service = new OvServicePhoneBook;
        OvServiceBase *old = OvServiceManager::GetInstance()->replaceServiceForTests(ServicePhoneBook, service);
        old->Deinit();
        delete old;
        startWithItsGroups(service);
    }
    // The stock groups of a new folder are stored by the service's store thread after
    // its start, and the lists read them then: the pages are opened after that, as a
    // user opens them.
    static void startWithItsGroups(OvServicePhoneBook *service)
    {
        auto *bean = qobject_cast<OvServicePhoneBookBeanForUiRead *>(service->GetBeanForUiRead());
        QSignalSpy groupsRead(bean, &OvServicePhoneBookBeanForUiRead::signalGroupItemChanged);
        service->Init();
        EXPECT_TRUE(!groupsRead.isEmpty() || groupsRead.wait(5000)) << "the stock groups were not read";
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvServiceBase *ours = OvServiceManager::GetInstance()->replaceServiceForTests(ServicePhoneBook, m_Previous);
        if (ours)
            ours->Deinit();
        delete ours;
        FormTest::TearDown();
    }

    static OvServicePhoneBook *book()
    {
        return static_cast<OvServicePhoneBook *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    }
    static OvServicePhoneBookBeanForUiRead *pbBean()
    {
        return static_cast<OvServicePhoneBookBeanForUiRead *>(OvServiceManager::GetReadBean(ServicePhoneBook));
    }
    static QString word(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }

    // Adds PC contacts (name, mobile number) to the default group 1.
    static void addPcContacts(const QList<QPair<QString, QString>> &contacts, int group = 1)
    {
        for (const auto &[name, mobile] : contacts) {
            OvContactRecord c;
            c.setContactName(name);
            c.setPhoneNumber(mobile);
            c.setLocation(1);
            c.setGroupId(group);
            ASSERT_TRUE(addedContact(c));
        }
    }
    // A save through the service; a PC contact's waits for its end on the store thread.
    static bool addedContact(const OvContactRecord &record) { return ovtest::AddedContact(book(), pbBean(), record); }
    static bool updatedContact(const OvContactRecord &record)
    {
        return ovtest::UpdatedContact(book(), pbBean(), record);
    }
    // The saves the pages started (OK in the editor, a drop on a group) have ended.
    static bool savesEnded() { return ovtest::StoreWritesDone(book()); }

    // Selects these rows of the table as a user's clicks would (the selection model).
    static void selectRows(QTableView *table, const QList<int> &rows)
    {
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 2),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QStringList column(QAbstractItemModel *model, int column)
    {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, column).data().toString();
        return out;
    }

    // The next message box that shows gets this answer (1 OK, 2 Cancel); its text is kept.
    void answerNextBox(int answer)
    {
        // Polls for two seconds at most, so an unasked answer never reaches a later box.
        auto timer = new QTimer(&m_BoxPoller);
        auto tries = std::make_shared<int>(400);
        QObject::connect(timer, &QTimer::timeout, [this, timer, tries, answer] {
            auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
            if (box && box->isVisible()) {
                m_BoxTexts << box->messageText();
                timer->stop();
                timer->deleteLater();
                answer == 1 ? box->slotAccept() : box->slotReject();
            } else if (--*tries == 0) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start(5);
    }
    // Every message box that shows from now on is answered OK and its text kept, caught as it
    // shows: a notice that closes itself soon after is not missed by polling.
    void answerEveryBoxWithOk()
    {
        struct Watcher : QObject {
            QStringList *texts;
            explicit Watcher(QStringList *t, QObject *parent) : QObject(parent), texts(t) {}
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *box = qobject_cast<OvFormMessageBox *>(watched);
                if (box && event->type() == QEvent::Show) {
                    *texts << box->messageText();
                    QPointer<OvFormMessageBox> guard(box);
                    QTimer::singleShot(0, box, [guard] {
                        if (guard && guard->isVisible())
                            guard->slotAccept();
                    });
                }
                return false;
            }
        };
        qApp->installEventFilter(new Watcher(&m_BoxTexts, &m_BoxPoller));
    }
    // The next Qt file dialog that shows is closed with this path ("" cancels it).
    void answerFileDialog(const QString &path)
    {
        auto timer = new QTimer(&m_BoxPoller);
        auto tries = std::make_shared<int>(400);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, path] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                timer->stop();
                timer->deleteLater();
                if (path.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(path);
                    static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
                }
                return;
            }
            if (--*tries == 0) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start(5);
    }
    QStringList m_BoxTexts;
    QObject m_BoxPoller;

private:
    OvServiceBase *m_Previous = nullptr;
};

} // namespace ovtest
