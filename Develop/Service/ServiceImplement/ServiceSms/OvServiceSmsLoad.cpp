// Loading the read-bean's models and counts from the store, searching, the unread
// lists and the contact look-ups. Counts are counted by the database; each load asks
// the phonebook once for all its distinct numbers.
#include "OvServiceSms.h"

#include "OvDataTransformTool.h"
#include "OvGlobalEnv.h"
#include "OvPhoneNumberMatch.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"
#include "OvSmsBoxKinds.h"
#include "OvSmsTool.h"

#include <QDir>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// Whether a row belongs to a conversation (group 0: one number's) as the store's
// queries take them: neither on the SIM nor a draft nor a status report.
bool inChatSession(const OvSmsEntity &row, int groupId)
{
    const int kind = int(row.getExtendBoxType());
    return int(row.getSmsGroupSmsIdentification()) == groupId && row.getLocation() != LOCATION_SIM &&
           kind % SMS_EXTEND_FLAG_IMPORTANT != SMS_EXTEND_UNSENT && kind != SMS_EXTEND_STATUS_REPORT;
}

// Whether a row is among those the conversation list is built from.
bool inChatList(const OvSmsEntity &row)
{
    return row.getLocation() != LOCATION_SIM && row.getExtendBoxType() != SMS_EXTEND_STATUS_REPORT;
}

} // namespace

// ---------------------------------------------------------------- conversions

QMap<int, OvSmsEntity> OvServiceSms::convertRecordMapToEntityMap(QMap<int, OvDbItemBase *> &records)
{
    QMap<int, OvSmsEntity> entities;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (const auto *row = dynamic_cast<const OvSmsRecord *>(it.value()))
            entities.insert(it.key(), OvSmsEntity(*row));
    qDeleteAll(records);
    records.clear();
    return entities;
}

QList<OvSmsEntity> OvServiceSms::convertRecordListToEntityList(QList<OvDbItemBase *> &records)
{
    QList<OvSmsEntity> entities;
    entities.reserve(records.size());
    for (OvDbItemBase *item : records)
        if (const auto *row = dynamic_cast<const OvSmsRecord *>(item))
            entities << OvSmsEntity(*row);
    qDeleteAll(records);
    records.clear();
    return entities;
}

// ---------------------------------------------------------------- contacts

OvServicePhonebookInterface *OvServiceSms::phonebook() const
{
    return qobject_cast<OvServicePhonebookInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}

QString OvServiceSms::getNameByPhoneNum(const QString &number) const
{
    OvServicePhonebookInterface *book = phonebook();
    return book ? book->searchNameByNumber(number) : number;
}

QString OvServiceSms::getPortraitPathByPhoneNum(const QString &number) const
{
    OvServicePhonebookInterface *book = phonebook();
    return book ? book->searchPortaitPathByNumber(number) : QString();
}

QString OvServiceSms::getSoundPathByPhoneNum(const QString &number) const
{
    OvServicePhonebookInterface *book = phonebook();
    return book ? book->searchSoundPathByNumber(number) : QString();
}

QString OvServiceSms::getDefaultPortrait(int location)
{
    if (location != LOCATION_SIM && location != LOCATION_PC)
        return QString();
    return OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() +
           (location == LOCATION_PC ? QStringLiteral("photo_0.png") : QStringLiteral("photo_0_SIM.png"));
}

namespace {

// Up to this many distinct numbers are looked up one by one.
constexpr qsizetype kSmsFewNumbers = 4;

} // namespace

template <class Entities>
void OvServiceSms::matchNameAndPortrait(Entities &entities)
{
    // A box holds many messages of few numbers: the distinct numbers are looked up
    // together, with one read of the contacts, and the two default portraits once.
    QStringList numbers;
    QSet<QString> seen;
    for (const OvSmsEntity &entity : std::as_const(entities))
        if (!seen.contains(entity.getSmsNumber())) {
            seen.insert(entity.getSmsNumber());
            numbers << entity.getSmsNumber();
        }
    OvServicePhonebookInterface *book = numbers.isEmpty() ? nullptr : phonebook();
    QHash<QString, OvNumberContact> known;
    // The phonebook's own look-ups of one number use the GUI thread's connection: rows
    // named on a reading thread go through the look-up of many, which reads through a
    // connection of that thread.
    if (book && numbers.size() <= kSmsFewNumbers && QThread::currentThread() == thread()) {
        // A few numbers (new messages merged into a list): each through the number
        // index, cheaper than reading every contact.
        for (const QString &number : std::as_const(numbers))
            known.insert(number, {book->searchNameByNumber(number), book->searchPortaitPathByNumber(number)});
    } else if (book) {
        known = book->searchNamesAndPortraitsByNumbers(numbers);
    }
    QHash<int, QString> defaults; // location -> default portrait
    for (OvSmsEntity &entity : entities) {
        const auto it = known.constFind(entity.getSmsNumber());
        if (it != known.cend() && it->name != entity.getSmsNumber())
            entity.setName(it->name);
        QString portrait = it != known.cend() ? it->portrait : QString();
        if (portrait.isEmpty()) {
            auto d = defaults.constFind(entity.getLocation());
            if (d == defaults.cend())
                d = defaults.insert(entity.getLocation(), getDefaultPortrait(entity.getLocation()));
            portrait = *d;
        }
        entity.setPortraitPath(portrait);
    }
}

// ---------------------------------------------------------------- boxes and counts

QMap<int, OvSmsEntity> OvServiceSms::readBoxEntities(SMS_BOX_TYPE box)
{
    return readBoxEntities(m_SmsDbAccessor, box);
}

QMap<int, OvSmsEntity> OvServiceSms::readBoxEntities(OvSmsDbAccessor &db, SMS_BOX_TYPE box)
{
    QMap<int, OvDbItemBase *> rows =
        db.loadSmsItemFromBox(OvSmsTool::getExtendTypeVecFromBoxType(box), OvSmsTool::getLocationOfBoxType(box));
    return convertRecordMapToEntityMap(rows);
}

namespace {

QMap<int, OvSmsEntity> smsLoadById(const QList<OvSmsEntity> &rows)
{
    QMap<int, OvSmsEntity> byId;
    for (const OvSmsEntity &row : rows)
        byId.insert(row.getID(), row);
    return byId;
}

// The rows in ID order, each ID once (the last row of an ID, as the map keeps it). A
// list already in that order, as the kept rows of a box mostly are, is shared, not copied.
QVector<OvSmsEntity> smsInIdOrder(const QList<OvSmsEntity> &rows)
{
    const auto notAfter = [](const OvSmsEntity &a, const OvSmsEntity &b) { return a.getID() >= b.getID(); };
    if (std::adjacent_find(rows.cbegin(), rows.cend(), notAfter) == rows.cend())
        return rows;
    const QMap<int, OvSmsEntity> map = smsLoadById(rows);
    return QVector<OvSmsEntity>(map.cbegin(), map.cend());
}

} // namespace

const QList<OvSmsEntity> &OvServiceSms::currentRows(OvSmsLoadedRows &rows,
                                                   const std::function<QList<OvSmsEntity>()> &readAll,
                                                   const std::function<bool(const OvSmsEntity &)> &belongs)
{
    const OvSmsLoadedRows::Stamp now = m_SmsDbAccessor.changeStamp();
    if (!rows.canMerge(now)) {
        QList<OvSmsEntity> all = readAll();
        matchNameAndPortrait(all);
        rows.fill(std::move(all), now);
    } else if (!rows.isCurrent(now)) {
        QList<OvSmsEntity> fresh;
        for (int id : rows.pendingIds()) {
            OvSmsEntity entity;
            if (GetSmsEntity(id, entity) && belongs(entity))
                fresh << entity;
        }
        matchNameAndPortrait(fresh);
        rows.merge(fresh);
    }
    return rows.rows();
}

const QList<OvSmsEntity> &OvServiceSms::currentBoxRows(SMS_BOX_TYPE box)
{
    if (m_BoxRowsBox != box) {
        m_BoxRows.clear();
        m_BoxRowsBox = box;
    }
    return currentRows(m_BoxRows, [&] { return readBoxEntities(box).values(); }, inBox(box));
}

std::function<bool(const OvSmsEntity &)> OvServiceSms::inBox(SMS_BOX_TYPE box)
{
    const int location = OvSmsTool::getLocationOfBoxType(box);
    const QVector<SMS_EXTEND_TYPE> kinds = OvSmsTool::getExtendTypeVecFromBoxType(box);
    return [location, kinds](const OvSmsEntity &row) {
        return int(row.getLocation()) == location && kinds.contains(row.getExtendBoxType());
    };
}

int OvServiceSms::knownPartsOf(SMS_BOX_TYPE box) const
{
    const OvServiceSmsBeanForUiRead &b = m_Bean;
    switch (box) {
    case SMS_BOX_SIM: return b.m_SimInboxCount + b.m_SimOutboxCount + b.m_SimDraftCount;
    case SMS_BOX_PC:
        return b.m_PcInboxCount + b.m_PcOutboxCount + b.m_PcDraftCount + b.m_PcImportantCount + b.m_PcDustbinCount +
               b.m_PcReportCount;
    case SMS_BOX_SIM_INBOX: return b.m_SimInboxCount;
    case SMS_BOX_SIM_OUTBOX: return b.m_SimOutboxCount;
    case SMS_BOX_SIM_DRAFT: return b.m_SimDraftCount;
    case SMS_BOX_PC_INBOX: return b.m_PcInboxCount;
    case SMS_BOX_PC_OUTBOX: return b.m_PcOutboxCount;
    case SMS_BOX_PC_DRAFT: return b.m_PcDraftCount;
    case SMS_BOX_IMPORTANT: return b.m_PcImportantCount;
    case SMS_BOX_DUSTBIN: return b.m_PcDustbinCount;
    case SMS_BOX_REPORT: return b.m_PcReportCount;
    default: return 0;
    }
}

bool OvServiceSms::boxRowsAtHand(SMS_BOX_TYPE box)
{
    // Rows kept for the box that a merge brings up to date, or a box small enough to
    // be read at once (about 10 ms per 1,000 rows with their names) whose numbers are
    // quickly named (not so against a large book: a box of many numbers is read aside).
    const int parts = knownPartsOf(box);
    OvServicePhonebookInterface *book = phonebook();
    if ((m_BoxRowsBox == box && m_BoxRows.canMerge(m_SmsDbAccessor.changeStamp())) ||
        (parts < kBoxReadAside && (!book || book->numberLookUpsAreQuick(parts)))) {
        if (m_BoxRead.running && m_BoxRead.box != box) {
            ++m_BoxRead.round; // the box being read was left: its rows are dropped
            m_BoxRead.running = false;
        }
        return true;
    }
    if (m_BoxRead.box == box && m_BoxRead.running)
        return false; // the read under way serves
    // A large box is read by the reading thread; the page asks again once it is there.
    // A read of a box the user has left since is dropped.
    const unsigned round = ++m_BoxRead.round;
    m_BoxRead.box = box;
    m_BoxRead.running = true;
    const OvSmsLoadedRows::Stamp stamp = m_SmsDbAccessor.changeStamp();
    auto rows = std::make_shared<QList<OvSmsEntity>>();
    // The rows are named there too: with a large book that reads every contact.
    m_ReadWork.post(
        [this, rows, box, database = m_SmsDbAccessor.GetDatabaseName()] {
            OvSmsDbAccessor db(database);
            *rows = readBoxEntities(db, box).values();
            matchNameAndPortrait(*rows);
        },
        this, [this, rows, box, stamp, round] {
            QMutexLocker lock(&m_Mutex);
            if (round != m_BoxRead.round)
                return; // another box was asked for meanwhile: its read follows
            m_BoxRead.running = false;
            m_BoxRowsBox = box;
            m_BoxRows.fill(std::move(*rows), stamp);
            // The page shows the box it asks for (a search in it filters these rows) in
            // a turn of its own: input and paints waiting meanwhile come first.
            QTimer::singleShot(1, this, [this] { m_Bean.EmitSignalSMS(SMS_SIGNAL_REFRESH_CURRENT_BOX); });
        });
    return false;
}

void OvServiceSms::showBoxWhileRead(SMS_BOX_TYPE box)
{
    // The page keeps what it shows of that box until the read is there; another box's
    // rows go at once.
    if (m_Bean.m_RecordModel.box() != box)
        m_Bean.m_RecordModel.SetSmsEntityRows({}, box);
}

bool OvServiceSms::loadSmsForOneBox(SMS_BOX_TYPE box)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (box < 0 || box >= SMS_BOX_VALID_COUNT)
        return false;
    if (!boxRowsAtHand(box)) {
        showBoxWhileRead(box);
        return true;
    }
    QList<OvSmsEntity> rows = smsInIdOrder(currentBoxRows(box));
    showHeldRows(rows, inBox(box));
    int parts = 0;
    for (const OvSmsEntity &entity : std::as_const(rows))
        parts += entity.getRealSmsCount();
    m_Bean.m_RecordModel.SetSmsEntityRows(std::move(rows), box);
    loadSmsCount(box, parts);
    return true;
}

void OvServiceSms::loadSmsCount(SMS_BOX_TYPE box, int count)
{
    switch (box) {
    case SMS_BOX_SIM_INBOX: m_Bean.m_SimInboxCount = count; break;
    case SMS_BOX_SIM_OUTBOX: m_Bean.m_SimOutboxCount = count; break;
    case SMS_BOX_SIM_DRAFT: m_Bean.m_SimDraftCount = count; break;
    case SMS_BOX_PC_INBOX: m_Bean.m_PcInboxCount = count; break;
    case SMS_BOX_PC_OUTBOX: m_Bean.m_PcOutboxCount = count; break;
    case SMS_BOX_PC_DRAFT: m_Bean.m_PcDraftCount = count; break;
    case SMS_BOX_IMPORTANT: m_Bean.m_PcImportantCount = count; break;
    case SMS_BOX_DUSTBIN: m_Bean.m_PcDustbinCount = count; break;
    case SMS_BOX_REPORT: m_Bean.m_PcReportCount = count; break;
    default: break; // the roots and box 5 have no count of their own
    }
}

void OvServiceSms::reloadSmsCount()
{
    showStoreCounts(readStoreCounts(m_SmsDbAccessor));
}

OvServiceSms::StoreCounts OvServiceSms::readStoreCounts(OvSmsDbAccessor &db)
{
    return {db.countPartsByLocationAndKind(), db.getUnreadSmsCountByLocation(LOCATION_PC)};
}

void OvServiceSms::countHeldRows(QHash<QPair<int, int>, int> &parts)
{
    // The SIM's rows of a modem gone are gone with it.
    m_SimRowsOwed.removeIf([this](const auto &owed) { return owed->round != m_DeviceRound; });
    if (m_Outgoing.isEmpty() && m_SimRowsOwed.isEmpty())
        return;
    const auto count = [&](const OvSmsEntity &row, int sign) {
        parts[{int(row.getLocation()), int(row.getExtendBoxType())}] += sign * row.getRealSmsCount();
    };
    // Stored rows shown changed, moved or gone: counted where the lists show them, not
    // where the database holds them (each once, however many changes wait for it).
    QSet<int> replaced;
    for (auto held = m_Outgoing.cbegin(); held != m_Outgoing.cend(); ++held) {
        if (held.key() > 0)
            replaced.insert(held.key());
        if (!held->removed)
            count(held->entity, 1);
    }
    for (const auto &owed : std::as_const(m_SimRowsOwed)) {
        replaced.unite(owed->dropped);
        for (const OvSmsEntity &row : owed->added)
            count(row, 1);
    }
    for (int id : std::as_const(replaced)) {
        OvSmsEntity stored;
        if (GetSmsEntity(id, stored))
            count(stored, -1);
    }
}

void OvServiceSms::showStoreCounts(const StoreCounts &counts)
{
    // Every count from one query, with the rows not written yet as the lists show
    // them. The box table keeps the box it shows: its form reloads it on the count and
    // refresh signals, only while it is on screen.
    QHash<QPair<int, int>, int> parts = counts.parts;
    countHeldRows(parts);
    for (SMS_BOX_TYPE box : {SMS_BOX_PC_INBOX, SMS_BOX_PC_OUTBOX, SMS_BOX_PC_DRAFT, SMS_BOX_REPORT, SMS_BOX_DUSTBIN,
                             SMS_BOX_IMPORTANT, SMS_BOX_SIM_INBOX, SMS_BOX_SIM_OUTBOX, SMS_BOX_SIM_DRAFT}) {
        const int location = OvSmsTool::getLocationOfBoxType(box);
        int sum = 0;
        for (SMS_EXTEND_TYPE kind : OvSmsTool::getExtendTypeVecFromBoxType(box))
            sum += parts.value({location, int(kind)});
        loadSmsCount(box, sum);
    }
    m_Bean.m_PcUnreadCount = counts.pcUnread;
    m_Bean.EmitSignalSMS(SMS_SIGNAL_UNREAD_COUNT_CHANGED);
}

void OvServiceSms::loadSmsRecordInPc()
{
    reloadSmsCount();
}

void OvServiceSms::recountUnread()
{
    m_Bean.m_PcUnreadCount = m_SmsDbAccessor.getUnreadSmsCountByLocation(LOCATION_PC);
    m_Bean.m_SimUnreadCount = m_SmsDbAccessor.getUnreadSmsCountByLocation(LOCATION_SIM);
}

int OvServiceSms::getPcSmsCount()
{
    int count = m_Bean.m_PcInboxCount + m_Bean.m_PcOutboxCount + m_Bean.m_PcDraftCount;
    if (m_Bean.m_SupportExtendBox)
        count += m_Bean.m_PcImportantCount + m_Bean.m_PcDustbinCount + m_Bean.m_PcReportCount;
    return count;
}

int OvServiceSms::getSimSmsCount()
{
    return m_Bean.m_SimInboxCount + m_Bean.m_SimOutboxCount + m_Bean.m_SimDraftCount;
}

// ---------------------------------------------------------------- search

bool OvServiceSms::filtrateSms(const QString &key, SMS_BOX_TYPE box)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (key.isEmpty())
        return loadSmsForOneBox(box);
    if (box < 0 || box >= SMS_BOX_VALID_COUNT)
        return false;
    if (!boxRowsAtHand(box)) {
        showBoxWhileRead(box);
        return true;
    }
    // Each keystroke filters the rows read last while nothing else was written.
    currentBoxRows(box);
    QList<OvSmsEntity> rows = smsInIdOrder(m_BoxRows.matching(key));
    showHeldRows(rows, [belongs = inBox(box), &key](const OvSmsEntity &row) { return belongs(row) && row.like(key); });
    m_Bean.m_RecordModel.SetSmsEntityRows(std::move(rows), box);
    return true;
}

bool OvServiceSms::filtrateSmsPCOrSim(const QString &key, SMS_BOX_TYPE box)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (key.isEmpty() || box < 0 || box >= SMS_BOX_VALID_COUNT)
        return false;
    currentBoxRows(box);
    QList<OvSmsEntity> rows = m_BoxRows.matching(key);
    showHeldRows(rows, [belongs = inBox(box), &key](const OvSmsEntity &row) { return belongs(row) && row.like(key); });
    m_Bean.m_SearchListModel.setSmsEntityData(smsLoadById(rows));
    return true;
}

// ---------------------------------------------------------------- conversations

bool OvServiceSms::loadAllChatSms(int sortField, bool descending)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const OvSmsLoadedRows::Stamp now = m_SmsDbAccessor.changeStamp();
    // A second load in the same pass of the event loop with nothing written since (the
    // service's reload after arrivals, then the list's on the count change) would
    // build the same rows again.
    const bool shown = m_ChatModelShownThisPass && m_ChatModelStamp == now &&
                       m_ChatModelOrder == qMakePair(sortField, descending) && m_ChatModelHeld == m_OutgoingChanges;
    if (!shown) {
        if (!chatRowsAtHand(sortField, descending))
            return true; // loaded again once the rows are read
        // After new messages only they are read; the rest is kept from the last load.
        const QList<OvSmsEntity> &stored = currentRows(
            m_ChatRows,
            [this] {
                QList<OvDbItemBase *> all = m_SmsDbAccessor.loadAllChatSms();
                return convertRecordListToEntityList(all);
            },
            inChatList);
        // The rows of sends not stored yet are shown too (a copy only while there are any).
        QList<OvSmsEntity> withHeld;
        if (!m_Outgoing.isEmpty()) {
            withHeld = stored;
            showHeldRows(withHeld, inChatList, OvSmsLoadedRows::newerFirst);
        }
        const QList<OvSmsEntity> &entities = m_Outgoing.isEmpty() ? stored : withHeld;
        // The unread messages of the conversations are among their rows: no query of their own.
        QList<OvSmsEntity> unread;
        for (const OvSmsEntity &row : entities)
            if (row.getExtendBoxType() == SMS_EXTEND_UNREAD)
                unread << row;
        m_Bean.m_ChatModel.setUnreadSmsEntityData(unread);
        m_Bean.m_ChatModel.setSmsEntityData(entities, SmsInfo(sortField), descending);
        m_ChatModelStamp = now;
        m_ChatModelOrder = qMakePair(sortField, descending);
        m_ChatModelHeld = m_OutgoingChanges;
        if (!m_ChatModelShownThisPass) {
            m_ChatModelShownThisPass = true;
            QTimer::singleShot(0, this, [this] { m_ChatModelShownThisPass = false; });
        }
    }
    m_Bean.EmitSignalSMS(SMS_SIGNAL_CHAT_SMS_LOADED);
    noteNewSmsState(true);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS);
    return true;
}

bool OvServiceSms::chatRowsAtHand(int sortField, bool descending)
{
    m_ChatRead.sortField = sortField;
    m_ChatRead.descending = descending;
    // Rows a merge brings up to date, or a store small enough to be read at once.
    const OvSmsLoadedRows::Stamp stamp = m_SmsDbAccessor.changeStamp();
    if (m_ChatRows.canMerge(stamp) || knownPartsOf(SMS_BOX_PC) + knownPartsOf(SMS_BOX_SIM) < kBoxReadAside)
        return true;
    if (m_ChatRead.running)
        return false; // the read under way serves
    m_ChatRead.running = true;
    const unsigned round = ++m_ChatRead.round;
    auto rows = std::make_shared<QList<OvSmsEntity>>();
    m_ReadWork.post(
        [this, rows, database = m_SmsDbAccessor.GetDatabaseName()] {
            OvSmsDbAccessor db(database);
            QList<OvDbItemBase *> all = db.loadAllChatSms();
            *rows = convertRecordListToEntityList(all);
            matchNameAndPortrait(*rows);
        },
        this, [this, rows, stamp, round] {
            QMutexLocker lock(&m_Mutex);
            if (round != m_ChatRead.round)
                return;
            m_ChatRead.running = false;
            m_ChatRows.fill(std::move(*rows), stamp);
            loadAllChatSms(m_ChatRead.sortField, m_ChatRead.descending);
        });
    return false;
}

bool OvServiceSms::loadChatSessionData(const QString &number, bool clearChecks)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    QString key;
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(number, key, m_PhoneNumMatchBit);
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.LoadChatSessionByNumber(key, type);
    QList<OvSmsEntity> entities = convertRecordListToEntityList(rows);
    showHeldRows(
        entities,
        [&](const OvSmsEntity &row) {
            const QString other = row.getSmsNumber();
            return inChatSession(row, 0) &&
                   (type == NUMBER_MATCH_WHOLE ? other == key : OvPhoneNumberMatch::sameSubscriber(other, key));
        },
        OvSmsEntity::LessThan);
    matchNameAndPortrait(entities);
    m_Bean.m_ChatSessionModel.setSmsEntityData(entities, clearChecks);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_CHAT_LIST_NAME_LIST_CHANGED);
    QList<OvSmsEntity> drafts{OvSmsEntity()};
    getDraftForChatSession(number, drafts.first());
    matchNameAndPortrait(drafts);
    m_Bean.m_ChatSessionModel.setDraftEntityData(drafts);
    return true;
}

bool OvServiceSms::loadChatSessionData(const int &groupId, bool clearChecks)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.LoadChatSessionByGroupId(groupId);
    QList<OvSmsEntity> entities = convertRecordListToEntityList(rows);
    showHeldRows(
        entities, [groupId](const OvSmsEntity &row) { return inChatSession(row, groupId); }, OvSmsEntity::LessThan);
    matchNameAndPortrait(entities);
    m_Bean.m_ChatSessionModel.setSmsEntityData(entities, clearChecks);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_CHAT_LIST_NAME_LIST_CHANGED);
    QList<OvSmsEntity> drafts;
    getDraftForChatSession(groupId, drafts);
    matchNameAndPortrait(drafts);
    m_Bean.m_ChatSessionModel.setDraftEntityData(drafts);
    return true;
}

bool OvServiceSms::loadChatSessionDataByChatType(int groupId, const QString &number)
{
    return groupId <= 0 ? loadChatSessionData(number, true) : loadChatSessionData(groupId, true);
}

// ---------------------------------------------------------------- rows of sends not stored yet

void OvServiceSms::showHeldRows(QList<OvSmsEntity> &rows, const std::function<bool(const OvSmsEntity &)> &belongs,
                                const std::function<bool(const OvSmsEntity &, const OvSmsEntity &)> &order)
{
    // The SIM's rows of a modem gone are gone with it.
    m_SimRowsOwed.removeIf([this](const auto &owed) { return owed->round != m_DeviceRound; });
    if (m_Outgoing.isEmpty() && m_SimRowsOwed.isEmpty())
        return;
    for (const auto &owed : std::as_const(m_SimRowsOwed))
        if (!owed->dropped.isEmpty())
            rows.removeIf([&](const OvSmsEntity &row) { return owed->dropped.contains(row.getID()); });
    QSet<int> listed;
    QList<OvSmsEntity> shown; // the held rows this list shows, named below
    QList<qsizetype> places;
    for (qsizetype i = 0; i < rows.size();) {
        const auto held = m_Outgoing.constFind(rows[i].getID());
        if (held == m_Outgoing.cend()) {
            ++i;
            continue;
        }
        listed.insert(held.key());
        if (held->removed || !belongs(held->entity)) {
            rows.removeAt(i);
            continue;
        }
        places << i;
        shown << held->entity;
        ++i;
    }
    // Not stored yet: after the stored rows, in the order they were made (the keys
    // of new rows count down).
    QList<OvSmsEntity> added;
    for (auto held = m_Outgoing.cbegin(); held != m_Outgoing.cend(); ++held)
        if (!listed.contains(held.key()) && !held->removed && belongs(held->entity))
            added << held->entity;
    for (const auto &owed : std::as_const(m_SimRowsOwed))
        for (const OvSmsEntity &row : owed->added)
            if (belongs(row))
                added << row;
    std::stable_sort(added.begin(), added.end(), [](const OvSmsEntity &a, const OvSmsEntity &b) {
        return (a.getID() < 0) == (b.getID() < 0) ? std::abs(a.getID()) < std::abs(b.getID()) : a.getID() > 0;
    });
    shown << added;
    matchNameAndPortrait(shown);
    for (qsizetype k = 0; k < places.size(); ++k)
        rows[places[k]] = shown[k];
    rows << shown.mid(places.size());
    if (order)
        std::stable_sort(rows.begin(), rows.end(), order);
}

// ---------------------------------------------------------------- lists

bool OvServiceSms::loadAllSmsSimList()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.loadAllSmsSimList();
    QList<OvSmsEntity> entities = convertRecordListToEntityList(rows);
    showHeldRows(entities, [](const OvSmsEntity &row) { return row.getLocation() == LOCATION_SIM; });
    matchNameAndPortrait(entities);
    m_Bean.m_SimListModel.setSmsEntityData(entities);
    return true;
}

bool OvServiceSms::loadUnreadSmsMeList()
{
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.getUnreadMeSms();
    QList<OvSmsEntity> entities = convertRecordListToEntityList(rows);
    m_Bean.m_HasNewSms = !entities.isEmpty();
    if (m_Bean.m_HasNewSms)
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS);
    matchNameAndPortrait(entities);
    m_Bean.m_UnreadSmsList = entities;
    return true;
}

bool OvServiceSms::loadUnreadSmsMeSimList()
{
    QList<OvDbItemBase *> rows = m_SmsDbAccessor.getUnreadSms();
    QList<OvSmsEntity> entities = convertRecordListToEntityList(rows);
    if (!entities.isEmpty()) {
        m_Bean.m_HasNewSms = true;
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS);
    }
    matchNameAndPortrait(entities);
    m_Bean.m_UnreadSmsList = entities;
    return true;
}

void OvServiceSms::noteArrivalsWritten(const QVector<int> &ids, const OvSmsLoadedRows::Stamp &before, bool known)
{
    if (!known)
        return; // the stamp moved on: the lists are read whole next time
    const OvSmsLoadedRows::Stamp after = m_SmsDbAccessor.changeStamp();
    // The pass wrote through the store thread's connection: a write of this thread's
    // meanwhile is no noted row, and the lists are then read whole.
    if (after.own != before.own || after.rollbacks != before.rollbacks)
        return;
    m_ChatRows.noteWritten(ids, before, after);
    m_BoxRows.noteWritten(ids, before, after);
}

QMap<int, OvSmsEntity> OvServiceSms::readAllSmsEntitysFromDb()
{
    QMap<int, OvDbItemBase *> rows = m_SmsDbAccessor.LoadAllItem();
    return convertRecordMapToEntityMap(rows);
}

// ---------------------------------------------------------------- wording

bool OvServiceSms::translatePcBoxTreeWording(const QStringList &texts)
{
    m_Bean.m_BoxModel.AddPcBoxToTreeUpdateWording(texts);
    return true;
}

bool OvServiceSms::translateSimBoxTreeWording(const QStringList &texts)
{
    m_Bean.m_BoxModel.AddSimBoxToTreeUpdateWording(texts);
    return true;
}

bool OvServiceSms::translateSmsTableHeader(const QStringList &texts)
{
    m_Bean.m_RecordModel.setHeaderDataForChangeLanguage(texts);
    return true;
}

bool OvServiceSms::translateTemplateTableHeader(const QStringList &texts)
{
    m_Bean.m_TemplateModel.setHeaderDataForChangeLanguage(texts);
    return true;
}
