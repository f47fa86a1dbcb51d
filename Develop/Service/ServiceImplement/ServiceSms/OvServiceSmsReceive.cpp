// Receiving: new messages (2041), the SIM's messages read at start (2040), status
// reports (2050, 2039), class-0 messages (2055, 2049) and cell broadcasts (2054, 2046).
// A burst of messages is stored a pass at a time by the service's store thread (the GUI
// thread never waits on the database), announced on the GUI thread once its rows are
// written, and the views reload once; a message that could not be stored stays on the
// modem, is kept and tried again, and the user is told once.
#include "OvServiceSms.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"
#include "OvConfigValue.h"
#include "OvSaveFailure.h"
#include "OvSmsTool.h"

#include <QSet>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

// ---------------------------------------------------------------- new messages

QVector<int> OvServiceSms::Receive_NewMessage(ArrivalPass &pass)
{
    // On the store thread, with its own connection: a database another program holds
    // keeps this thread waiting, never the window.
    OvSmsDbAccessor &db = m_ArrivalDb;
    // Rows of messages the SIM keeps are a mirror the next start reads again. The
    // others are ours alone once the modem's copies go: the pass is committed without
    // waiting for the disk (100 ms and more on a busy one), the side thread makes it
    // durable right after, and only then are the copies on the modem deleted
    // (requestDurableSync).
    std::optional<OvDbSqliteBase::UnsyncedCommits> unsynced(std::in_place, db);
    // The pass takes the write lock first: a database another program holds fails it
    // after the thread's wait, and the whole pass is tried again later.
    if (!db.writeTransaction()) {
        pass.busy = true;
        pass.unstored = pass.batch;
        return {};
    }
    std::vector<OvSmsEntity> entities(pass.batch.size());
    QStringList simIndexes;
    for (std::size_t i = 0; i < pass.batch.size(); ++i) {
        entities[i].fromKivSmsInfo(pass.batch[i]);
        entities[i].setExtendBoxType(SMS_EXTEND_UNREAD);
        if (!m_IsSupportHttpSms && !entities[i].isConcatentedSms() && entities[i].getLocation() == LOCATION_SIM)
            simIndexes << entities[i].getComplexIndex();
    }
    // The stored copies of the pass's SIM messages, found in one query.
    StoredCopies copies = db.firstRowsWithComplexIndexes(simIndexes, LOCATION_SIM);
    for (std::size_t i = 0; i < pass.batch.size(); ++i) {
        if (!storeArrival(db, entities[i], copies, pass))
            pass.unstored.push_back(pass.batch[i]);
        else if (entities[i].getLocation() == LOCATION_SIM)
            pass.simRows << entities[i].getID();
    }
    if (!db.commit()) {
        // Nothing of the pass was written: all of it is tried again.
        db.rollback();
        pass.ids.clear();
        pass.whole.clear();
        pass.simRows.clear();
        pass.unstored = pass.batch;
    }
    return pass.ids;
}

void OvServiceSms::finishArrivalPass(ArrivalPass &pass)
{
    m_PassRunning = false;
    if (pass.round != m_DeviceRound) {
        // The modem went while the pass was stored: the rows of its SIM's messages go
        // with the rest of that SIM's, and its copies count no more.
        dropRows(pass.simRows);
        pass.unstored.clear();
    }
    noteArrivalsWritten(pass.ids, pass.before, pass.rowsKnown);
    const bool someUnstored = !pass.unstored.empty();
    if (pass.round == m_DeviceRound) {
        keepUnstored(std::move(pass.unstored));
        // With nothing left waiting, every message handed over so far has its row.
        const bool allStored = m_Arrived.empty() && m_ArrivedMark != 0;
        if (allStored)
            m_StoredMark = std::max(m_StoredMark.load(), m_ArrivedMark);
        if (!pass.modemKeepsThem || allStored)
            requestDurableSync();
    }
    announceArrivals(pass.ids, pass.whole);
    // Last: whoever tells the user may wait for an answer meanwhile.
    noteArrivalsStored(pass.busy, someUnstored);
}

std::vector<KIV_RAX_SMS_INFO> OvServiceSms::takeArrivalPass()
{
    const DevicePtr device = GetPreferedDevice();
    if (ISmsFunctor *sms = smsFunctor(device)) {
        for (const auto &[key, info] : sms->GetNewSmsMesaage())
            m_Arrived.push_back(info);
        m_ArrivedMark = sms->HandedOverSmsMark(false);
    }
    // A burst is stored a few messages per pass, so the GUI thread is never held long;
    // one transaction for each pass: each row written alone would wait for the disk.
    const std::size_t count = std::min<std::size_t>(m_Arrived.size(), kArrivalsPerPass);
    std::vector<KIV_RAX_SMS_INFO> batch(m_Arrived.begin(), m_Arrived.begin() + std::ptrdiff_t(count));
    m_Arrived.erase(m_Arrived.begin(), m_Arrived.begin() + std::ptrdiff_t(count));
    return batch;
}

bool OvServiceSms::storeArrival(OvSmsDbAccessor &db, OvSmsEntity &entity, StoredCopies &copies, ArrivalPass &pass)
{
    if (m_IsSupportHttpSms)
        return doSaveHttpSms(db, pass.ids, entity);
    const bool single = !entity.isConcatentedSms();
    if (!single) {
        db.disposeConcatSms(entity);
        pass.rowsKnown = false;
    } else if (entity.getLocation() == LOCATION_SIM && replaceStoredCopy(db, entity, copies)) {
        // Announced while the SIM was being read: the row of the read is this message.
        // Only a message the modem keeps has a place of its own there: one stored on
        // the PC left its index free for the next, which is a new message.
        pass.ids << entity.getID();
        pass.whole.insert(entity.getID());
        return true;
    }
    if (!db.InsertItem(entity))
        return false;
    const int id = entity.getID();
    pass.ids << id;
    if (single)
        pass.whole.insert(id);
    const StoredCopies::key_type key{entity.getComplexIndex(), entity.getSmsNumber()};
    if (single && entity.getLocation() == LOCATION_SIM && !copies.contains(key))
        copies.insert(key, id);
    return true;
}

void OvServiceSms::requestDurableSync()
{
    // One sync covers every commit made before it starts: while one waits its turn,
    // later passes need no other; it then releases what they had stored by its start.
    if (m_DurableSyncQueued.exchange(true))
        return;
    auto released = std::make_shared<unsigned long>(0);
    m_SideWork.post(
        [this, released, path = m_SmsDbAccessor.GetDatabaseName()] {
            m_DurableSyncQueued = false;
            const unsigned long mark = m_StoredMark;
            if (OvDbSqliteBase::syncCommitted(path))
                *released = mark;
        },
        this, [this, released, round = m_DeviceRound] {
            if (round == m_DeviceRound)
                deleteHandedOverCopies(false, *released);
        });
}

void OvServiceSms::deleteHandedOverCopies(bool simRead, unsigned long mark)
{
    if (mark == 0 || mark <= m_DeletedMark[simRead])
        return;
    m_DeletedMark[simRead] = mark;
    SendRequest(
        "DeleteHandedOverSms",
        [simRead, mark](IAbstractDevice &device) {
            ISmsFunctor *sms = FunctorOf(&device, &IFunctorManager::GetSmsFunctor);
            return sms ? sms->DeleteHandedOverSms(simRead, mark) : int(KIV_RAX_ERROR_NOT_SUPPORTED);
        },
        [](int) {});
}

void OvServiceSms::keepUnstored(std::vector<KIV_RAX_SMS_INFO> unstored)
{
    if (unstored.empty()) {
        m_StoreFailures = 0;
        return;
    }
    // Kept ahead of later arrivals and tried again shortly: the database may be busy or
    // its disk full for a while, and nothing the modem handed over is dropped meanwhile.
    if (m_StoreFailures++ == 0)
        WriteLog(QStringLiteral("OvServiceSms::Receive_NewMessage  %1 messages not stored, kept to try again")
                     .arg(unstored.size()),
                 Ov_LOG_ERROR);
    m_Arrived.insert(m_Arrived.begin(), unstored.begin(), unstored.end());
    if (m_StoreRetryPending)
        return;
    m_StoreRetryPending = true;
    QTimer::singleShot(m_StoreRetryMs, this, [this] {
        m_StoreRetryPending = false;
        scheduleReceive();
    });
}

int OvServiceSms::firstStoredRow(OvSmsDbAccessor &db, const QString &complexIndex,
                                 const std::function<bool(const OvSmsRecord &)> &match)
{
    QMap<int, OvDbItemBase *> rows = db.rowsWithComplexIndex(complexIndex);
    int found = -1;
    for (auto it = rows.cbegin(); it != rows.cend() && found < 0; ++it)
        if (const auto *row = dynamic_cast<const OvSmsRecord *>(it.value()); row && match(*row))
            found = it.key();
    qDeleteAll(rows);
    return found;
}

bool OvServiceSms::replaceStoredCopy(OvSmsDbAccessor &db, OvSmsEntity &entity, const StoredCopies &copies)
{
    const int target = copies.value({entity.getComplexIndex(), entity.getSmsNumber()}, -1);
    if (target < 0)
        return false;
    entity.setID(target);
    return db.UpdateItem(target, entity);
}

bool OvServiceSms::doSaveHttpSms(OvSmsDbAccessor &db, QVector<int> &ids, OvSmsEntity &entity)
{
    // Stored even before the SMS function is ready: the modem has already handed it over.
    const int target = firstStoredRow(db, entity.getComplexIndex(), [](const OvSmsRecord &row) {
        return row.getConcatReceivedCount() != row.getConcatTotalCount();
    });
    if (target >= 0) {
        entity.setID(target);
        if (!db.UpdateItem(target, entity))
            return false;
        if (!ids.contains(target))
            ids << target;
        return true;
    }
    if (!db.InsertItem(entity))
        return false;
    ids << entity.getID();
    return true;
}

void OvServiceSms::scheduleReceive()
{
    if (m_ReceivePending)
        return;
    m_ReceivePending = true;
    QTimer::singleShot(0, this, [this] {
        m_ReceivePending = false;
        DoReceiveSms();
    });
}

void OvServiceSms::DoReceiveSms()
{
    // One pass at a time: the messages handed over meanwhile are taken after it.
    if (m_Ended)
        return; // those not stored stay on the modem for the next start
    if (m_PassRunning) {
        m_ReceiveOwed = true;
        return;
    }
    m_ReceiveOwed = false;
    std::vector<KIV_RAX_SMS_INFO> batch = takeArrivalPass();
    if (batch.empty()) {
        if (m_ViewsReloadOwed)
            queueViewsReload(); // the pass that was to reload the views found nothing new
        return;
    }
    if (getPcSmsCount() >= m_Bean.m_PcSmsCapacity)
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PC_MEMORY_FULL);
    auto pass = std::make_shared<ArrivalPass>();
    pass->modemKeepsThem = std::all_of(batch.begin(), batch.end(), [](const KIV_RAX_SMS_INFO &info) {
        return info.m_Location == LOCATION_SIM;
    });
    pass->batch = std::move(batch);
    // The loaded lists take the rows the pass writes without reading everything
    // again, unless it also removes parts it cannot name (concatenated messages).
    pass->before = m_SmsDbAccessor.changeStamp();
    pass->round = m_DeviceRound;
    m_PassRunning = true;
    m_StoreWork.post([this, pass] { Receive_NewMessage(*pass); }, this, [this, pass] { finishArrivalPass(*pass); });
    // The pass waits behind the store thread's other writes, each of which waits out
    // a database another program holds: the user learns that the messages wait on the
    // modem once the pass's own wait is over, not after every write ahead of it.
    QTimer::singleShot(m_ArrivalTellMs, this, [this, weak = std::weak_ptr<ArrivalPass>(pass)] {
        const auto running = weak.lock();
        if (running && m_PassRunning && !m_Ended)
            noteArrivalsStored(true, true);
    });
}

void OvServiceSms::noteArrivalsStored(bool busy, bool someUnstored)
{
    if (!someUnstored) {
        m_UnstoredTold = false;
        return;
    }
    // A disk that refused the write (no room, a disk error) is told by the window
    // for every kind of data.
    if (m_UnstoredTold || OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data))
        return;
    m_UnstoredTold = true;
    m_Bean.m_NewSmsStoreBusy = busy;
    m_Bean.EmitSignalSMS(SMS_SIGNAL_NEW_SMS_NOT_STORED);
}

void OvServiceSms::announceArrivals(const QVector<int> &ids, const QSet<int> &whole)
{
    if (ids.isEmpty()) {
        if ((!m_Arrived.empty() || m_ReceiveOwed) && m_StoreFailures == 0)
            scheduleReceive(); // a pass of messages that needed no row, or those handed over since
        else if (m_ViewsReloadOwed)
            queueViewsReload();
        return;
    }
    const bool oneHint = OvConfig::text({OvConfigSection::Public, QStringLiteral("IsConcatSmsOneHint")}, QStringLiteral("0")) ==
                         QLatin1String("1");
    // Every row is written by now: one count serves the pass.
    recountUnread();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_UNREAD_COUNT_CHANGED);
    // The pass is announced once, with its last message: one sound, one update of the
    // window and the tray, and the sender of that message looked up.
    // A single message is complete and its row as the pass wrote it; a part of a long
    // message is read back (a later part of the pass may have merged it into another
    // row), and so is the last message, for the announcement.
    bool sound = false;
    for (int id : ids) {
        OvSmsEntity entity;
        if (!whole.contains(id) && !GetSmsEntity(id, entity))
            continue;
        ++m_Bean.m_NewSmsCount;
        sound = sound || !oneHint || whole.contains(id) ||
                entity.getConcatReceivedCount() == entity.getConcatTotalCount();
    }
    int lastId = -1;
    OvSmsEntity last;
    for (auto it = ids.crbegin(); it != ids.crend() && lastId < 0; ++it)
        if (GetSmsEntity(*it, last))
            lastId = *it;
    if (lastId >= 0) {
        const QString number = last.getSmsNumber();
        m_Bean.m_NewSmsId = lastId;
        m_Bean.m_NewSms = last;
        m_Bean.m_NewSms.setPortraitPath(getPortraitPathByPhoneNum(number));
        m_Bean.m_NewSms.setName(getNameByPhoneNum(number));
        m_Bean.m_NewSmsSoundPath = getSoundPathByPhoneNum(number);
        m_Bean.m_HasNewSms = true;
        if (sound)
            m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS_ALERT);
        if (m_Bean.m_DisplayMode != 1)
            m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS);
    }
    if ((!m_Arrived.empty() || m_ReceiveOwed) && m_StoreFailures == 0) {
        scheduleReceive(); // the rest of the burst, after what else waits
        return;
    }
    queueViewsReload();
}

void OvServiceSms::queueViewsReload()
{
    // A burst of arrivals reloads the views once, after the last of the queued events:
    // while another pass waits its turn, that pass reloads them.
    if (m_ViewsReloadPending)
        return;
    m_ViewsReloadPending = true;
    QTimer::singleShot(0, this, [this] {
        m_ViewsReloadPending = false;
        m_ViewsReloadOwed = m_ReceivePending || m_PassRunning;
        if (m_ViewsReloadOwed)
            return;
        if (m_Bean.m_DisplayMode == 1) {
            loadAllChatSms(SmsInfo_Time, true);
            reloadShownConversation();
        }
        reloadSmsCount();
        m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        m_Bean.EmitSignalSMS(SMS_SIGNAL_REFRESH_CURRENT_BOX);
    });
}

void OvServiceSms::dropRows(const QVector<int> &ids)
{
    if (!ids.isEmpty())
        m_StoreWork.post([this, ids] { writeWhole(m_ArrivalDb, [&] { return deleteAll(m_ArrivalDb, ids); }); });
}

void OvServiceSms::reloadShownConversation()
{
    const QString number = m_Bean.m_ChatSessionModel.data(QModelIndex(), Qt::UserRole + 10).toString();
    const int groupId = m_Bean.m_ChatSessionModel.data(QModelIndex(), Qt::UserRole + 12).toInt();
    loadChatSessionDataByChatType(groupId, number);
}

// ---------------------------------------------------------------- the SIM's messages

void OvServiceSms::OnDeviceCallback_ReadSmsFinished()
{
    const DevicePtr device = GetPreferedDevice();
    ISmsFunctor *sms = smsFunctor(device);
    auto mirror = std::make_shared<SimMirror>();
    mirror->read = true;
    mirror->round = m_DeviceRound;
    if (sms) {
        for (const auto &[key, info] : sms->GetSmsCollect())
            mirror->messages.push_back(info);
        mirror->mark = sms->HandedOverSmsMark(true);
    }
    writeSimMirror(mirror);
}

void OvServiceSms::writeSimMirror(const std::shared_ptr<SimMirror> &mirror)
{
    // On the store thread, behind the passes of new messages handed to it before and
    // ahead of those after: a pass finds the rows of the SIM's messages the read wrote.
    // The counts are read there too, right after the mirror's commit and ahead of any
    // later pass, so they hold what the boxes will show.
    mirror->shownStamp = m_SmsDbAccessor.changeStamp();
    m_StoreWork.post(
        [this, mirror] {
            storeSimMirror(*mirror);
            if (mirror->written)
                mirror->counts = readStoreCounts(m_ArrivalDb);
        },
        this, [this, mirror] { finishSimMirror(mirror); });
}

void OvServiceSms::storeSimMirror(SimMirror &mirror)
{
    OvSmsDbAccessor &db = m_ArrivalDb;
    mirror.busy = !db.writeTransaction();
    if (mirror.busy)
        return;
    // A second read replaces the mirror instead of adding to it.
    bool written = db.deleteAllItemInLocation(LOCATION_SIM);
    for (const KIV_RAX_SMS_INFO &info : mirror.messages) {
        OvSmsEntity entity;
        entity.fromKivSmsInfo(info);
        written = written && db.InsertItem(entity);
    }
    // The commit waits for the disk: the modem's copies of messages now kept on the PC
    // can go. A mirror not written whole is not written at all.
    mirror.written = written ? db.commitOrRollback() : (db.rollback(), false);
}

void OvServiceSms::finishSimMirror(const std::shared_ptr<SimMirror> &mirror)
{
    if (mirror->round != m_DeviceRound)
        return; // the modem went meanwhile: its removal drops the mirror
    if (!mirror->written) {
        // Nothing of it was written: the modem keeps its copies, the boxes stay as they
        // were, and the mirror is written again shortly (the user told of a read's).
        if (mirror->read)
            noteArrivalsStored(mirror->busy, true);
        if (m_Ended)
            return;
        QTimer::singleShot(m_StoreRetryMs, this, [this, mirror] {
            if (mirror->round == m_DeviceRound && !m_Ended)
                writeSimMirror(mirror);
        });
        return;
    }
    if (mirror->read) {
        noteArrivalsStored(false, false);
        deleteHandedOverCopies(true, mirror->mark);
    }
    // A row this connection wrote meanwhile may be missing from the counts read there.
    const qint64 own = m_SmsDbAccessor.changeStamp().own;
    if (own >= 0 && own == mirror->shownStamp.own)
        showStoreCounts(mirror->counts);
    else
        reloadSmsCount();
    if (mirror->read) {
        if (!m_Bean.m_SimSmsLoaded)
            m_Bean.m_BoxModel.AddSimBoxToTree();
        m_Bean.m_SimSmsLoaded = true;
        m_Bean.m_SimSmsReadFailed = false;
        m_Bean.EmitSignalSMS(SMS_SIGNAL_ALL_READED);
    } else {
        m_Bean.EmitSignalSMS(SMS_SIGNAL_REFRESH_CURRENT_BOX);
    }
    m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
}

// ---------------------------------------------------------------- status reports

void OvServiceSms::doProcessNewSmsCallback()
{
    const DevicePtr device = GetPreferedDevice();
    if (ISmsFunctor *sms = smsFunctor(device))
        sms->DisposeCdsSmsReport();
    else
        WriteLog(QStringLiteral("OvServiceSms::doProcessNewSmsCallback  no device, report left queued"), Ov_LOG_WARNING);
}

void OvServiceSms::DoReceiveSendReport()
{
    const DevicePtr device = GetPreferedDevice();
    if (ISmsFunctor *sms = smsFunctor(device)) {
        for (const auto &[key, report] : sms->GetNewStatusReport()) {
            // The centre is still trying: the final report follows, this one is no news.
            if (report.m_StatusClass == 1)
                continue;
            OvSmsEntity entity;
            entity.fromKivSentReportInfo(report);
            m_Reports.push_back(entity);
        }
    }
    // One batch at a time on the store thread, after the messages handed to it before.
    if (m_Ended || m_ReportBatch || m_Reports.empty())
        return;
    auto batch = m_ReportBatch = std::make_shared<ReportBatch>();
    for (const OvSmsEntity &report : m_Reports)
        batch->reports.push_back(report.unshared());
    m_ReportsWriting = std::exchange(m_Reports, {});
    m_OwedFile.changed();
    m_StoreWork.post([this, batch] { Receive_SendReport(*batch); }, this, [this, batch] { finishSendReports(batch); });
}

QVector<int> OvServiceSms::Receive_SendReport(ReportBatch &batch)
{
    OvSmsDbAccessor &db = m_ArrivalDb;
    batch.busy = !db.writeTransaction();
    if (batch.busy)
        return {};
    QVector<int> ids;
    for (OvSmsEntity &report : batch.reports) {
        batch.stored.push_back(report.writeOwnCopy([&](OvSmsEntity &own) { return db.InsertItem(own); }));
        if (batch.stored.back())
            ids << report.getID();
    }
    if (!db.commit()) {
        db.rollback();
        batch.stored.assign(batch.reports.size(), false);
        ids.clear();
    }
    return ids;
}

void OvServiceSms::finishSendReports(std::shared_ptr<ReportBatch> taken)
{
    if (std::exchange(taken->taken, true))
        return;
    if (m_ReportBatch == taken)
        m_ReportBatch.reset();
    ReportBatch &batch = *taken;
    m_ReportsWriting.clear();
    m_OwedFile.changed();
    QVector<int> ids;
    std::deque<OvSmsEntity> unstored;
    for (std::size_t i = 0; i < batch.reports.size(); ++i) {
        if (i < batch.stored.size() && batch.stored[i])
            ids << batch.reports[i].getID();
        else
            unstored.push_back(batch.reports[i]);
    }
    // Kept ahead of later reports and tried again shortly, as new messages are.
    m_Reports.insert(m_Reports.begin(), unstored.begin(), unstored.end());
    if (m_Ended)
        return; // those not stored are kept for the next start
    if (!unstored.empty())
        QTimer::singleShot(m_StoreRetryMs, this, [this] { DoReceiveSendReport(); });
    else if (!m_Reports.empty())
        QTimer::singleShot(0, this, [this] { DoReceiveSendReport(); }); // those that came meanwhile
    if (!ids.isEmpty()) {
        m_Bean.m_StatusReport.Clear();
        for (int id : std::as_const(ids)) {
            GetSmsEntity(id, m_Bean.m_StatusReport);
            if (reportIsTold(m_Bean.m_StatusReport))
                m_Bean.EmitSignalSMS(SMS_SIGNAL_SEND_STATUS_REPORT);
            m_Bean.m_StatusReport.Clear();
        }
        if (m_Bean.m_SupportExtendBox) {
            reloadSmsCount();
            m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
        } else {
            dropRows(ids); // told, not kept
        }
    }
    noteArrivalsStored(batch.busy, !unstored.empty());
}

// ---------------------------------------------------------------- class 0

void OvServiceSms::doProcessSmsClass0Callback()
{
    const DevicePtr device = GetPreferedDevice();
    if (ISmsFunctor *sms = smsFunctor(device))
        sms->DisposeNewClass0Sms();
    else
        WriteLog(QStringLiteral("OvServiceSms::doProcessSmsClass0Callback  no device, message left queued"), Ov_LOG_WARNING);
}

void OvServiceSms::doReceiveSmsClass0()
{
    const DevicePtr device = GetPreferedDevice();
    ISmsFunctor *sms = smsFunctor(device);
    if (!sms)
        return;
    KIV_RAX_CLASS0_SMS_INFO info; // empty texts, the empty date 1971-01-01
    if (sms->GetNewClass0SmsInfo(info) != 0)
        return;
    if (OvConfig::text({OvConfigSection::Public, QStringLiteral("popupAtCornerClass0Received")}, QStringLiteral("0")) ==
        QLatin1String("0"))
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS_ALERT);
    m_Bean.m_Class0Content = QString::fromStdWString(info.m_Content);
    m_Bean.m_Class0Time = OvSmsTool::kivRaxDateTimeToQDateTime(info.m_Time);
    m_Bean.m_Class0Number = QString::fromStdWString(info.m_Number);
    m_Bean.m_Class0Name = getNameByPhoneNum(m_Bean.m_Class0Number);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_CLASS0_RECEIVED);
}

// ---------------------------------------------------------------- cell broadcasts

void OvServiceSms::doProcessCellBroadcastCallback()
{
    const DevicePtr device = GetPreferedDevice();
    if (ISmsFunctor *sms = smsFunctor(device))
        sms->DisposeCellBroadcast();
    else
        WriteLog(QStringLiteral("OvServiceSms::doProcessCellBroadcastCallback  no device, page left queued"), Ov_LOG_WARNING);
}

void OvServiceSms::doReceiveSmsCellBroadcast()
{
    const DevicePtr device = GetPreferedDevice();
    ISmsFunctor *sms = smsFunctor(device);
    if (!sms)
        return;
    KIV_RAX_CELL_BROADCAST_INFO info;
    if (sms->GetCellBroadcastInfo(info) != 0)
        return;
    m_Bean.EmitSignalSMS(SMS_SIGNAL_PLAY_NEW_SMS_ALERT);
    m_Bean.m_CellBroadcastContent = QString::fromStdWString(info.m_Content);
    m_Bean.m_CellBroadcastNumber = QString::number(info.m_Length);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_CELL_BROADCAST_RECEIVED);
}
