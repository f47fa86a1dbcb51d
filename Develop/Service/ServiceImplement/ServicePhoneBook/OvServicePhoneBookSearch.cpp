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
#include <QThread>

#include <optional>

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
    return searchContactEntitysFromDb(*m_ContactsAccessor, kind, text, id, fuzzy);
}

QMap<int, OvContactRecord> OvServicePhoneBook::searchContactEntitysFromDb(OvContactsDbAccessor &db, int kind,
                                                                         const QString &text, int id, bool fuzzy)
{
    switch (kind) {
    case 0: return convertRecordMapToEntityMap(db.SearchAllItem(text, fuzzy));
    case 1: return convertRecordMapToEntityMap(db.SearchPCOrSIMItem(text, id, fuzzy));
    case 2: return convertRecordMapToEntityMap(db.SearchGroupItem(text, id, fuzzy));
    default: OvWriteNotImplementLog(QStringLiteral(__FILE__), __LINE__, QString::number(kind)); return {};
    }
}

void OvServicePhoneBook::searchPageAside(int kind, const QString &text, int id)
{
    showPageSearchAside([kind, text, id, database = m_ContactsAccessor->GetDatabaseName()] {
        OvContactsDbAccessor db(database);
        return searchContactEntitysFromDb(db, kind, text, id, true);
    });
}

void OvServicePhoneBook::showPageSearchAside(std::function<QMap<int, OvContactRecord>()> find)
{
    // Shown unless the user typed again or opened a view meanwhile.
    const unsigned round = nextSearchRound(), page = m_PageRound;
    auto matches = std::make_shared<OvContactsModel::Rows>();
    m_SideWork.post(
        [this, matches, find = std::move(find), round] {
            if (round != m_SearchRoundAsked.load())
                return; // typed again: only the last search is made
            *matches = OvContactsModel::RowsOf(find());
        },
        this, [this, matches, round, page] {
            QMutexLocker lock(&m_Mutex);
            if (round == m_SearchRound && page == m_PageRound)
                showInContactsTable(*matches);
            m_SideWork.release(std::move(*matches));
        });
}

unsigned OvServicePhoneBook::nextSearchRound()
{
    m_SearchRoundAsked.store(++m_SearchRound);
    return m_SearchRound;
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

namespace {

// One number looked up through the tail index (0.04-0.08 ms) costs about as much as
// putting this many contacts into the table of every number (a read of 100,000 takes
// 0.12-0.17 s): fewer numbers than the book's contacts over this are looked up one by one.
constexpr qsizetype kContactsPerLookUp = 40;
// A book this small is read whole in a few milliseconds.
constexpr int kSmallBook = 5000;
// This many numbers looked up one by one take some 40-80 ms of a large book.
constexpr qsizetype kQuickLookUps = 1000;

} // namespace

bool OvServicePhoneBook::numberLookUpsAreQuick(qsizetype numbers) const
{
    const int contacts = m_PcCountForLookUps.load();
    return (contacts >= 0 && contacts < kSmallBook) || numbers <= kQuickLookUps;
}

OvNumberContact OvServicePhoneBook::lookUpNumber(OvContactsDbAccessor &db, const QString &number,
                                                 const NumberKeyRule &rule)
{
    OvNumberContact contact{number, defaultPortrait(false)};
    NumberMatchType type;
    const QString key = numberKey(number, rule, type);
    if (key.isEmpty())
        return contact;
    const QMap<int, OvContactRecord> pc =
        convertRecordMapToEntityMap(db.searchNumberMatchItem(key, LOCATION_PC, type));
    if (!pc.isEmpty())
        return {pc.first().getContactName(), pc.first().getHeadPortraitPath()};
    const QMap<int, OvContactRecord> sim =
        convertRecordMapToEntityMap(db.searchNumberMatchItem(key, LOCATION_SIM, type));
    if (!sim.isEmpty())
        return {sim.first().getContactName(), defaultPortrait(true)};
    return contact;
}

QHash<QString, OvNumberContact> OvServicePhoneBook::searchNamesAndPortraitsByNumbers(const QStringList &numbers)
{
    QHash<QString, OvNumberContact> found;
    if (numbers.isEmpty())
        return found;
    const NumberKeyRule rule = numberKeyRule();
    // Asked on another service's thread (a large box or log named aside), the look-up
    // reads through an accessor of its own.
    std::optional<OvContactsDbAccessor> own;
    OvContactsDbAccessor &db = QThread::currentThread() == thread()
                                   ? *m_ContactsAccessor
                                   : own.emplace(m_ContactsAccessor->GetDatabaseName());
    // Few numbers against a large book (before the PC count is told, few at all): each
    // through the tail index, not a read of every contact.
    const int contacts = m_PcCountForLookUps.load();
    if (contacts < 0 ? numbers.size() <= kQuickLookUps : numbers.size() * kContactsPerLookUp < contacts) {
        for (const QString &number : numbers)
            if (!found.contains(number))
                found.insert(number, lookUpNumber(db, number, rule));
        return found;
    }
    // One read of the contacts serves every number: the same answers as the look-ups
    // of one number, without a query each.
    OvContactNumberIndex index(db.loadContactNumbers());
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

namespace {

// Rows held in memory from this many on are filtered on the side work.
constexpr qsizetype kLargeHeldRows = 5000;

} // namespace

// The rows the page shows are filtered in memory while the database is unchanged
// since they were read; otherwise the database is searched.
bool OvServicePhoneBook::searchPbContacts(int store, int group, const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    using OvContactTextSearch::Fields;
    const Snapshot &shown = m_PageSnapshot;
    if (group == -1 && store == -1)
        return false;
    // The rows the page holds, or else a search in the database: of a large store on the side work.
    const bool held = group != -1 ? shown.group == group && isCurrent(shown)
                                  : shown.group == -1 && shown.store == store && isCurrent(shown);
    if (held) {
        const Fields fields = group != -1 ? Fields::Group : Fields::Store;
        // Matching and ordering a large view's rows holds this thread (about 80 ms for
        // 100,000): they are filtered on the side work, from the rows held now.
        if (shown.records.size() >= kLargeHeldRows) {
            showPageSearchAside([records = shown.records, text, fields] {
                return OvContactTextSearch::matching(records, text, fields);
            });
            return true;
        }
        nextSearchRound(); // a search aside under way is not shown over these
        showInContactsTable(OvContactTextSearch::matching(shown.records, text, fields));
        return true;
    }
    const int kind = group != -1 ? 2 : store == 3 ? 0 : 1;
    const int id = group != -1 ? group : store;
    if (pcStoreIsLarge()) {
        searchPageAside(kind, text, id);
        return true;
    }
    nextSearchRound();
    showInContactsTable(searchContactEntitysFromDb(kind, text, id, true));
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
