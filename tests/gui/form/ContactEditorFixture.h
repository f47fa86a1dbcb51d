#pragma once
// The phonebook module page with the contact editor shown, against a phonebook service
// of the test's own (the PC store), with helpers to reach the editor's fields.
#include "FormPhoneBook/OvFormCreateContact.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "PhonebookFormsFixture.h"

#include <QLineEdit>

namespace ovtest {

class ContactEditorFormTest : public PhonebookFormTest {
protected:
    void SetUp() override
    {
        PhonebookFormTest::SetUp();
        module = built<OvFormPhonebookModule>(OvForms::PhonebookModule);
        ASSERT_TRUE(module);
        editor = built<OvFormCreateContact>(OvForms::CreateContact);
        ASSERT_TRUE(editor);
        module->resize(700, 520);
        module->show();
    }
    // The SIM book as a SIM of these limits reports it, ready.
    void simReady(int name, int mobile, int home, int office, int email)
    {
        OvServicePhoneBookBeanForUiRead *bean = pbBean();
        bean->m_SimNameMaxLength = name;
        bean->m_SimNumberMaxLength = mobile;
        bean->m_SimHomeNumberMaxLength = home;
        bean->m_SimOfficeNumberMaxLength = office;
        bean->m_SimEmailMaxLength = email;
        bean->m_SimReady = true;
        bean->EmitSignalPB(PB_SIM_STATUS_READY);
    }
    static void setPhonebookConfig(const char *key, const QString &value)
    {
        setConfig(QStringLiteral("PhoneBookConfig"), QLatin1String(key), value);
    }
    template <class W>
    W *field(const char *name) const
    {
        return editor->findChild<W *>(QLatin1String(name));
    }
    QLineEdit *edit(const char *name) const { return field<QLineEdit>(name); }
    void openNewPcContact() { openOnModule([this] { editor->initFormForCreatPcContact(-1, QString()); }); }
    template <class F>
    void openOnModule(F init)
    {
        init();
        module->slotToCreateContacts();
    }
    // The PC store's contacts, as the service reads them back.
    static QVector<OvContactRecord> pcContacts()
    {
        book()->loadPbRecordModel(LOCATION_PC);
        QVector<OvContactRecord> out;
        OvContactsModel &model = pbBean()->m_ContactsModel;
        for (int row = 0; row < model.rowCount(); ++row)
            if (book()->getPbRecordItem(model.index(row, 10).data().toInt()))
                out << pbBean()->m_CurrentRecord;
        return out;
    }
    static QStringList pcNames()
    {
        QStringList names;
        for (const OvContactRecord &c : pcContacts())
            names << c.getContactName();
        return names;
    }

    OvFormPhonebookModule *module = nullptr;
    OvFormCreateContact *editor = nullptr;
};

} // namespace ovtest
