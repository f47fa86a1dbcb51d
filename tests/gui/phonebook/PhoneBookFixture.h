#pragma once
// A staged program folder (English wordings, skin pictures) and small builders of
// contacts and groups for the phonebook models.
#include "OvContactRecord.h"
#include "OvGroupRecord.h"
#include "OvStagedProgramTest.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QSet>
#include <QVector>

namespace ovtest {

struct ContactSpec {
    int id;
    QString name;
    int group = -1;
    int location = 1;
    QString mobile = QString();
    QString home = QString();
    QString office = QString();
    QString email = QString();
    QString portrait = QString();
};

inline OvContactRecord Contact(const ContactSpec &spec)
{
    OvContactRecord record;
    record.setID(spec.id);
    record.setContactName(spec.name);
    record.setGroupId(spec.group);
    record.setLocation(spec.location);
    record.setPhoneNumber(spec.mobile);
    record.setHomeNumber(spec.home);
    record.setOfficeNumber(spec.office);
    record.setEmail(spec.email);
    record.setHeadPortraitPath(spec.portrait);
    return record;
}

inline QMap<int, OvContactRecord> Contacts(const QList<ContactSpec> &specs)
{
    QMap<int, OvContactRecord> map;
    for (const ContactSpec &spec : specs)
        map.insert(spec.id, Contact(spec));
    return map;
}

// A change to merge into rows filled with some contacts: the IDs dropped and the
// contacts written (a written ID replaces its contact).
struct ContactChange {
    const char *what;
    QSet<int> dropped;
    QMap<int, OvContactRecord> written;
    // The contacts after the change: what a new fill shows.
    QMap<int, OvContactRecord> appliedTo(QMap<int, OvContactRecord> contacts) const
    {
        for (int id : dropped)
            contacts.remove(id);
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            contacts.insert(it.key(), it.value());
        return contacts;
    }
};

// The four default groups (names are wording ids) and the user's groups.
inline QVector<OvGroupRecord> Groups(const QList<QPair<int, QString>> &user = {})
{
    QVector<OvGroupRecord> groups{{1, "PbGroup_Family_Str", "1"},
                                  {2, "PbGroup_Colleague_Str", "1"},
                                  {3, "PbGroup_Friend_Str", "1"},
                                  {4, "PbGroup_Others_Str", "1"}};
    for (const auto &[id, name] : user)
        groups.append(OvGroupRecord(id, name, QString()));
    return groups;
}

inline QMap<int, OvGroupRecord> GroupMap(const QVector<OvGroupRecord> &groups)
{
    QMap<int, OvGroupRecord> map;
    for (const OvGroupRecord &group : groups)
        map.insert(group.getID(), group);
    return map;
}

// A model watched by the model tester for the whole test: a fault stops the test.
class PhoneBookModelTest : public StagedProgramTest {
protected:
    template <class Model> void watch(Model &model)
    {
        m_Testers.emplace_back(
            std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    void TearDown() override
    {
        m_Testers.clear();
        StagedProgramTest::TearDown();
    }
    QString word(const char *id) const { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }

private:
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_Testers;
};

} // namespace ovtest
