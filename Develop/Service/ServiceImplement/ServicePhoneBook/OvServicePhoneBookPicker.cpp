// The contact picker's candidates and chosen contacts, its two lists, and the list
// mode of the phonebook page.
#include "OvServicePhoneBook.h"

#include "OvContactTextSearch.h"

#include <QMutexLocker>
#include <QSet>

bool OvServicePhoneBook::loadSelectContactsModel(int store, bool clearSelected)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    nextPickerRound(); // a search aside under way is not shown over this store
    const QMap<int, OvContactRecord> records =
        store == LOCATION_SIM || store == LOCATION_PC ? readContactEntitysFromDb(store, false) : QMap<int, OvContactRecord>();
    m_Bean.m_ChoseContactsModel.SetContactRecordData(records);
    if (clearSelected)
        m_Bean.m_SelectedContactsModel.clearModelData();
    return true;
}

void OvServicePhoneBook::selectContactDataMove(QVector<OvContactRecord> &from, QVector<OvContactRecord> &to,
                                               const QVector<int> &rows)
{
    QSet<int> moved;
    for (int row : rows) {
        if (row < 0 || row >= from.size() || moved.contains(row))
            continue;
        to.append(from.at(row));
        moved.insert(row);
    }
    QVector<OvContactRecord> rest;
    for (int i = 0; i < from.size(); ++i)
        if (!moved.contains(i))
            rest.append(from.at(i));
    from = rest;
}

bool OvServicePhoneBook::moveSelectContactsData(QVector<int> &rows, int direction)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (direction != Move_ToSelected && direction != Move_ToCandidates)
        return true;
    nextPickerRound(); // the rows moved from are the ones kept
    QVector<OvContactRecord> candidates = m_Bean.m_ChoseContactsModel.getContactRecordData();
    QVector<OvContactRecord> chosen = m_Bean.m_SelectedContactsModel.getContactRecordData();
    if (direction == Move_ToSelected)
        selectContactDataMove(candidates, chosen, rows);
    else
        selectContactDataMove(chosen, candidates, rows);
    m_Bean.m_ChoseContactsModel.SetContactRecordData(candidates);
    m_Bean.m_SelectedContactsModel.SetContactRecordData(chosen);
    return true;
}

bool OvServicePhoneBook::searchSelectContacts(const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (text.isEmpty())
        return false;
    if (pcStoreIsLarge()) {
        searchPickerAside(text);
        return true;
    }
    nextPickerRound();
    const QMap<int, OvContactRecord> matches = searchContactEntitysFromDb(0, text, 0, true);
    if (matches.isEmpty())
        return loadSelectContactsModel(3, false);
    m_Bean.m_ChoseContactsModel.SetContactRecordData(matches);
    return true;
}

unsigned OvServicePhoneBook::nextPickerRound()
{
    m_PickerRoundAsked.store(++m_PickerRound);
    return m_PickerRound;
}

void OvServicePhoneBook::searchPickerAside(const QString &text)
{
    const unsigned round = nextPickerRound();
    auto found = std::make_shared<OvContactsModel::Rows>();
    m_SideWork.post(
        [found, text, round, this, database = m_ContactsAccessor->GetDatabaseName()] {
            if (round != m_PickerRoundAsked.load())
                return; // typed again: only the last search is made
            OvContactsDbAccessor db(database);
            *found = OvContactsModel::RowsOf(searchContactEntitysFromDb(db, 0, text, 0, true));
        },
        this, [this, found, round] {
            QMutexLocker lock(&m_Mutex);
            if (round == m_PickerRound)
                showLettingGo(m_Bean.m_ChoseContactsModel, *found);
            m_SideWork.release(std::move(*found));
        });
}

bool OvServicePhoneBook::loadSelectContactsListModel()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    // The stamp is taken before the read: a change in between makes it stale.
    const OvDbSqliteBase::ChangeStamp stamp = m_ContactsAccessor->changeStamp();
    m_Bean.m_AllContactsMap = readContactEntitysFromDb(3, false);
    // Both pickers list the same contacts: the rows are made once and shared.
    m_Bean.m_SelectListModelA.SetRecordListData(m_Bean.m_AllContactsMap);
    m_Bean.m_SelectListModelB.ShareRowsOf(m_Bean.m_SelectListModelA);
    m_SelectSnapshot = {3, -1, false, stamp, m_Bean.m_AllContactsMap};
    return true;
}

// Each keystroke filters the rows the pickers were filled with (an empty text shows
// them all): the contacts, their newest messages and the sort order are read again
// only when the store changed since.
bool OvServicePhoneBook::searchSelectContactsList(const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (m_SelectSnapshot.store != 3 || !isCurrent(m_SelectSnapshot)) {
        loadSelectContactsListModel();
        if (text.isEmpty())
            return true;
    }
    if (text.isEmpty()) {
        m_Bean.m_SelectListModelA.ShowFilledRows(nullptr);
    } else {
        const QMap<int, OvContactRecord> matches =
            OvContactTextSearch::matching(m_SelectSnapshot.records, text, OvContactTextSearch::Fields::Store);
        const QSet<int> ids(matches.keyBegin(), matches.keyEnd());
        m_Bean.m_SelectListModelA.ShowFilledRows(&ids);
    }
    m_Bean.m_SelectListModelB.ShareRowsOf(m_Bean.m_SelectListModelA);
    return true;
}

bool OvServicePhoneBook::loadListContactsModel(int store, bool firstLetter)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    fillListModel(store, firstLetter);
    m_Bean.m_DefaultGroupId = getDefaultGroupId();
    return true;
}

void OvServicePhoneBook::fillListModel(int store, bool firstLetter)
{
    // The stamp is taken before the read: a change in between makes it stale.
    const OvDbSqliteBase::ChangeStamp stamp = m_ContactsAccessor->changeStamp();
    ++m_ListReads;
    QMap<int, OvContactRecord> records;
    if (store == 3)
        records = m_Bean.m_AllContactsMap = readContactEntitysFromDb(3, false);
    else if (store == LOCATION_SIM)
        records = m_Bean.m_SimContactsMap = readContactEntitysFromDb(LOCATION_SIM, false);
    else if (store == LOCATION_PC)
        records = m_Bean.m_PcContactsMap = readContactEntitysFromDb(LOCATION_PC, false);
    setContactRecordListModelData(records, firstLetter);
    m_ListSnapshot = {store, -1, firstLetter, stamp, records};
}

bool OvServicePhoneBook::onlyOwnWrites(const OvDbSqliteBase::ChangeStamp &before,
                                       const OvDbSqliteBase::ChangeStamp &after)
{
    return after.own >= 0 && after.others == before.others && after.rollbacks == before.rollbacks;
}

void OvServicePhoneBook::mergeRowsIntoList(const OvDbSqliteBase::ChangeStamp &before, const QSet<int> &dropped,
                                               const QMap<int, OvContactRecord> &written, bool othersAreOurs)
{
    QMutexLocker hold(&m_Mutex);
    if (m_ListSnapshot.store != 3 || m_ListSnapshot.stamp != before)
        return;
    // Only this connection's own writes in between: any other change (a commit of
    // another connection, a rollback) leaves the list to a full read.
    const OvDbSqliteBase::ChangeStamp after = m_ContactsAccessor->changeStamp();
    const bool untouched = othersAreOurs
                               ? after.own >= 0 && after.own == before.own && after.rollbacks == before.rollbacks
                               : onlyOwnWrites(before, after);
    if (!untouched)
        return;
    if (!m_Bean.m_ListContactsModel.MergeFilledRows(dropped, written))
        return;
    // The snapshot shares its rows with the bean's map of every contact: taken out of
    // both, they change in place instead of being copied whole.
    QMap<int, OvContactRecord> records = std::move(m_ListSnapshot.records);
    m_Bean.m_AllContactsMap = {};
    for (int id : dropped)
        records.remove(id);
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        records.insert(it.key(), it.value());
    m_Bean.m_AllContactsMap = records;
    m_ListSnapshot.records = std::move(records);
    m_ListSnapshot.stamp = after;
}

bool OvServicePhoneBook::setContactRecordListModelData(const QMap<int, OvContactRecord> &records, bool firstLetter)
{
    // Whoever fills the model decides what it holds: a later search reads it anew.
    m_ListSnapshot = {};
    if (firstLetter)
        m_Bean.m_ListContactsModel.SetRecordListDataWithFirstLetter(records);
    else
        m_Bean.m_ListContactsModel.SetRecordListData(records);
    return true;
}

// Each keystroke filters the rows already shown: the contacts, their newest messages
// and the sort order are read again only when the database changed since.
bool OvServicePhoneBook::searchListModeContacts(int store, const QString &text, bool firstLetter)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (store != 3 && store != LOCATION_SIM && store != LOCATION_PC) {
        setContactRecordListModelData({}, firstLetter);
        return true;
    }
    if (m_ListSnapshot.store != store || m_ListSnapshot.firstLetter != firstLetter || !isCurrent(m_ListSnapshot))
        fillListModel(store, firstLetter);
    if (text.isEmpty()) {
        m_Bean.m_DefaultGroupId = getDefaultGroupId();
        m_Bean.m_ListContactsModel.ShowFilledRows(nullptr);
        return true;
    }
    const QMap<int, OvContactRecord> matches =
        OvContactTextSearch::matching(m_ListSnapshot.records, text, OvContactTextSearch::Fields::Store);
    const QSet<int> ids(matches.keyBegin(), matches.keyEnd());
    m_Bean.m_ListContactsModel.ShowFilledRows(&ids);
    return true;
}

bool OvServicePhoneBook::translateChoseHeader(const QStringList &headers)
{
    m_Bean.m_ChoseContactsModel.setHeaderDataForChangeLanguage(headers);
    return true;
}

bool OvServicePhoneBook::translateSelectedHeader(const QStringList &headers)
{
    m_Bean.m_SelectedContactsModel.setHeaderDataForChangeLanguage(headers);
    return true;
}
