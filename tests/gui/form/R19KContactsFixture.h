#pragma once
// The R19K phonebook pages (list, editor, portrait choosers) on the R19K registry's
// phonebook module, against a phonebook service of the test's own: PC contacts through
// the service, SIM contacts as the service keeps them after reading the SIM book.
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "OvContactRecordListModel.h"
#include "OvContactsDbAccessor.h"
#include "OvFormCreateContact_R19K.h"
#include "OvFormPhonebook_R19K.h"
#include "PhonebookFormsFixture.h"

#include <QCheckBox>
#include <QCursor>
#include <QTest>

namespace ovtest {

class R19KContactsTest : public PhonebookFormTest {
protected:
    void SetUp() override
    {
        PhonebookFormTest::SetUp();
        for (const char *form : {"PhonebookListModeForm", "CreateContactForm", "PbPhotoForm", "PbPhotoDefaultForm"})
            setConfig(QStringLiteral("UiFileConfig"), QLatin1String(form), QLatin1String(form) + QStringLiteral("_R19K.ui"));
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("DisplayClassicPBMode"), QStringLiteral("0"));
        setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Call"), callFunction());
    }
    // MainFunction/MainFunc_Call for the pages built in this test.
    virtual QString callFunction() const { return QStringLiteral("enabled"); }

    // PC contacts Ann, Bob (no mobile number) and Cid; SIM contacts Sam and Sue.
    void addBothLocations()
    {
        addPcContacts({{QStringLiteral("Ann"), QStringLiteral("111")},
                       {QStringLiteral("Bob"), QString()},
                       {QStringLiteral("Cid"), QStringLiteral("333")}});
        addSimContact(QStringLiteral("Sam"), QStringLiteral("777"));
        addSimContact(QStringLiteral("Sue"), QStringLiteral("888"));
    }
    static void addSimContact(const QString &name, const QString &mobile)
    {
        OvContactRecord c;
        c.setContactName(name);
        c.setPhoneNumber(mobile);
        c.setLocation(0);
        ASSERT_TRUE(OvContactsDbAccessor(QStringLiteral("OvDb")).InsertItem(c));
    }
    // The phonebook module shown with the list page in front.
    void openList()
    {
        module = built<OvFormPhonebookModule>(OvForms::PhonebookModule);
        ASSERT_TRUE(module);
        list = built<OvFormPhonebook_R19K>(OvForms::PhoneBookListMode);
        editor = built<OvFormCreateContact_R19K>(OvForms::CreateContact);
        ASSERT_TRUE(list && editor);
        module->resize(760, 560);
        module->show();
        module->slotToPhonebookListModeForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(module));
        QCoreApplication::processEvents();
        table = list->listView();
    }

    int rowOf(const QString &name) const
    {
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 0).data().toMap().value(QStringLiteral("1")).toString() == name)
                return r;
        return -1;
    }
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            out << table->model()->index(r, 0).data().toMap().value(QStringLiteral("1")).toString();
        return out;
    }
    QStringList markedNames() const
    {
        QStringList out;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, 0).data(OvContactRecordListModel::MobileSelectedRole).toBool())
                out << names().at(r);
        return out;
    }
    // A real click at this point of the row (the cursor moved there first, as a mouse does).
    void clickAt(int row, QPoint inRow, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = table->visualRect(table->model()->index(row, 0)).topLeft() + inRow;
        QCursor::setPos(table->viewport()->mapToGlobal(at));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, at);
    }
    // A click in the middle of the row's check box.
    void clickBox(const QString &name, Qt::KeyboardModifiers modifiers = {})
    {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        clickAt(row, QPoint(table->columnWidth(0) - 20, table->rowHeight(row) - 10), modifiers);
    }
    QCheckBox *selectAll() const { return list->findChild<QCheckBox *>(QStringLiteral("checkBoxSelect")); }
    template <class W>
    W *listChild(const char *name) const
    {
        return list->findChild<W *>(QLatin1String(name));
    }

    OvFormPhonebookModule *module = nullptr;
    OvFormPhonebook_R19K *list = nullptr;
    OvFormCreateContact_R19K *editor = nullptr;
    QTableView *table = nullptr;
};

} // namespace ovtest
