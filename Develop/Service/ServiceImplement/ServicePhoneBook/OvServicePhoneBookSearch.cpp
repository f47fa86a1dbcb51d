// Searches of the phonebook: by text in a store or a group, and by number on the
// number's last digits through the tail index of the number columns. The look-ups
// by number take no lock: the SMS and call services ask them while they work.
#include "OvServicePhoneBook.h"

#include "OvDataTransformTool.h"
#include "OvDefaultHeadPortrait.h"
#include "OvGlobalEnv.h"
#include "OvConfigValue.h"
#include "OvContactNumberIndex.h"
#include "OvContactTextSearch.h"

#include <QDir>
#include <QMutexLocker>

QMap<int, OvContactRecord> OvServicePhoneBook::convertRecordMapToEntityMap(QMap<int, OvDbItemBase *> rows)
{
    QMap<int, OvContactRecord> out;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (const auto *record = dynamic_cast<OvContactRecord *>(it.value()))
            out.insert(it.key(), *record);
        delete it.value();
    }
    return out;
}

std::optional<OvContactRecord> OvServicePhoneBook::storedRecord(int id)
{
    std::unique_ptr<OvDbItemBase> row(m_ContactsAccessor->GetItem(id));
    if (const auto *record = dynamic_cast<OvContactRecord *>(row.get()))
        return *record;
    return std::nullopt;
}

void OvServicePhoneBook::forEachStored(const QVector<int> &ids,
                                       const std::function<bool(int index, const OvContactRecord &record)> &take)
{
    QVector<const QMap<int, OvContactRecord> *> fresh;
    if (const OvDbSqliteBase::ChangeStamp now = m_ContactsAccessor->changeStamp(); now != OvDbSqliteBase::ChangeStamp())
        for (const Snapshot *snapshot : {&m_PageSnapshot, &m_ListSnapshot, &m_SelectSnapshot})
            if (snapshot->stamp == now)
                fresh.append(&snapshot->records);
    for (int i = 0; i < ids.size(); ++i) {
        const OvContactRecord *found = nullptr;
        for (const QMap<int, OvContactRecord> *rows : std::as_const(fresh))
            if (const auto at = rows->constFind(ids[i]); at != rows->cend()) {
                found = &*at;
                break;
            }
        if (found) {
            if (!take(i, *found))
                return;
        } else if (const std::optional<OvContactRecord> read = storedRecord(ids[i])) {
            if (!take(i, *read))
                return;
        }
    }
}

QVector<OvContactRecord> OvServicePhoneBook::storedRecords(const QVector<int> &ids)
{
    QVector<OvContactRecord> records;
    records.reserve(ids.size());
    forEachStored(ids, [&records](int, const OvContactRecord &record) {
        records.append(record);
        return true;
    });
    return records;
}

QMap<int, OvContactRecord> OvServicePhoneBook::readContactEntitysFromDb(int code, bool byGroup)
{
    return readContactEntitysFromDb(*m_ContactsAccessor, code, byGroup);
}

QMap<int, OvContactRecord> OvServicePhoneBook::readContactEntitysFromDb(OvContactsDbAccessor &db, int code,
                                                                        bool byGroup)
{
    if (byGroup)
        return convertRecordMapToEntityMap(db.LoadGroupItem(code));
    if (code == 3)
        return convertRecordMapToEntityMap(db.LoadAllItem());
    if (code == LOCATION_SIM || code == LOCATION_PC)
        return convertRecordMapToEntityMap(db.LoadPCOrSIMItem(code));
    return {};
}

QMap<int, OvContactRecord> OvServicePhoneBook::searchContactEntitysFromDb(int kind, const QString &text, int id,
                                                                         bool fuzzy)
{
    switch (kind) {
    case 0: return convertRecordMapToEntityMap(m_ContactsAccessor->SearchAllItem(text, fuzzy));
    case 1: return convertRecordMapToEntityMap(m_ContactsAccessor->SearchPCOrSIMItem(text, id, fuzzy));
    case 2: return convertRecordMapToEntityMap(m_ContactsAccessor->SearchGroupItem(text, id, fuzzy));
    default: OvWriteNotImplementLog(QStringLiteral(__FILE__), __LINE__, QString::number(kind)); return {};
    }
}

OvServicePhoneBook::NumberKeyRule OvServicePhoneBook::numberKeyRule()
{
    const QString &section = OvConfigSection::PhoneBook;
    NumberKeyRule rule;
    if (OvConfig::isOn({section, QStringLiteral("isNeedTransferEquivalentString")})) {
        rule.before = OvConfig::text({section, QStringLiteral("beforeReplaceString")});
        rule.after = OvConfig::text({section, QStringLiteral("afterReplaceString")});
    }
    return rule;
}

// The number's last PhoneNumMatchBit characters (the whole number when shorter),
// optionally with one text of the tail replaced; empty when nothing can match.
QString OvServicePhoneBook::numberKey(const QString &number, const NumberKeyRule &rule, NumberMatchType &type) const
{
    QString key;
    type = OvDataTransformTool::getNumberMatchType(number, key, m_PhoneNumMatchBit);
    if (!rule.before.isEmpty() && !rule.after.isEmpty() && key.contains(rule.before))
        key.replace(rule.before, rule.after);
    return key;
}

// The key matched against the end of the three number fields; a number no longer
// than the match length must equal a field.
QMap<int, OvContactRecord> OvServicePhoneBook::searchContactEntitysByNumber(const QString &number, int store)
{
    NumberMatchType type;
    const QString key = numberKey(number, numberKeyRule(), type);
    if (key.isEmpty())
        return {};
    return convertRecordMapToEntityMap(m_ContactsAccessor->searchNumberMatchItem(key, store, type));
}

QString OvServicePhoneBook::defaultPortrait(bool onSim)
{
    return QDir::toNativeSeparators(OvGlobalEnv::GetAppWorkingPath()) + QDir::separator() + QStringLiteral("Skin") +
           QDir::separator() + (onSim ? QStringLiteral("photo_0_SIM.png") : QStringLiteral("photo_0.png"));
}

QString OvServicePhoneBook::searchNameByNumber(const QString &number)
{
    if (number.isEmpty())
        return number;
    QMap<int, OvContactRecord> matches = searchContactEntitysByNumber(number, LOCATION_PC);
    if (matches.isEmpty())
        matches = searchContactEntitysByNumber(number, LOCATION_SIM);
    return matches.isEmpty() ? number : matches.first().getContactName();
}

QString OvServicePhoneBook::searchPortaitPathByNumber(const QString &number)
{
    const QMap<int, OvContactRecord> pc = searchContactEntitysByNumber(number, LOCATION_PC);
    if (!pc.isEmpty())
        return pc.first().getHeadPortraitPath();
    return defaultPortrait(!searchContactEntitysByNumber(number, LOCATION_SIM).isEmpty());
}

QHash<QString, OvNumberContact> OvServicePhoneBook::searchNamesAndPortraitsByNumbers(const QStringList &numbers)
{
    QHash<QString, OvNumberContact> found;
    if (numbers.isEmpty())
        return found;
    // One read of the contacts serves every number: the same answers as the look-ups
    // of one number, without a query each.
    OvContactNumberIndex index(m_ContactsAccessor->loadContactNumbers());
    const NumberKeyRule rule = numberKeyRule();
    for (const QString &number : numbers) {
        if (found.contains(number))
            continue;
        NumberMatchType type;
        const QString key = numberKey(number, rule, type);
        const OvContactNumbers *pc = index.first(LOCATION_PC, key, type);
        const OvContactNumbers *sim = pc ? nullptr : index.first(LOCATION_SIM, key, type);
        OvNumberContact contact;
        contact.name = pc ? pc->name : sim ? sim->name : number;
        contact.portrait = pc ? pc->portrait : defaultPortrait(sim != nullptr);
        found.insert(number, contact);
    }
    return found;
}

QString OvServicePhoneBook::searchSoundPathByNumber(const QString &number)
{
    const QMap<int, OvContactRecord> pc = searchContactEntitysByNumber(number, LOCATION_PC);
    return pc.isEmpty() ? QString() : pc.first().getSoundFilePath();
}

QStringList OvServicePhoneBook::getPbNumbersByName(const QString &name)
{
    return m_ContactsAccessor->findNumbersByName(name);
}

QStringList OvServicePhoneBook::getAllContactsName(int store)
{
    if (store != LOCATION_PC && store != 3)
        return {};
    QStringList names;
    for (const OvContactRecord &record : readContactEntitysFromDb(store, false))
        names << record.getContactName();
    return names;
}

// The rows the page shows are filtered in memory while the database is unchanged
// since they were read; otherwise the database is searched.
bool OvServicePhoneBook::searchPbContacts(int store, int group, const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    using OvContactTextSearch::Fields;
    const Snapshot &shown = m_PageSnapshot;
    QMap<int, OvContactRecord> matches;
    if (group != -1) {
        matches = shown.group == group && isCurrent(shown)
                      ? OvContactTextSearch::matching(shown.records, text, Fields::Group)
                      : searchContactEntitysFromDb(2, text, group, true);
    } else if (store != -1) {
        if (shown.group == -1 && shown.store == store && isCurrent(shown))
            matches = OvContactTextSearch::matching(shown.records, text, Fields::Store);
        else
            matches = store == 3 ? searchContactEntitysFromDb(0, text, store, true)
                                 : searchContactEntitysFromDb(1, text, store, true);
    } else {
        return false;
    }
    showInContactsTable(matches);
    return true;
}

bool OvServicePhoneBook::searchContactForSelect(int store, const QString &text)
{
    if (store == -1)
        return false;
    const QMap<int, OvContactRecord> matches = store == 3 ? searchContactEntitysFromDb(0, text, store, true)
                                                          : searchContactEntitysFromDb(1, text, store, true);
    m_Bean.m_ContactsModel.setSelectedContacts(matches);
    return true;
}

bool OvServicePhoneBook::getPortraitImageList(const QString &kind)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    QMap<int, OvDbItemBase *> rows = m_PortraitAccessor->LoadDefaultHeadProtraitItem(kind);
    if (rows.isEmpty())
        return false;
    m_Bean.m_PortraitImageList.clear();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (const auto *portrait = dynamic_cast<OvDefaultHeadPortrait *>(it.value()))
            m_Bean.m_PortraitImageList << portrait->getHeadPortraitURL();
        delete it.value();
    }
    return true;
}

bool OvServicePhoneBook::translateHeader(const QStringList &headers)
{
    m_Bean.m_ContactsModel.setHeaderDataForChangeLanguage(headers);
    return true;
}
