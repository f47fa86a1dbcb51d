// Sending: one row per recipient while the adapter sends on its own thread, its
// progress events, the end of the send, and sending failed messages again. The rows
// are shown at once and written by the store thread, tried again while the database
// is held (the modem has sent them): the GUI thread never waits for them. A send
// that the adapter did not start leaves nothing behind: no row is written, the
// service is free again and the caller learns false.
#include "OvServiceSms.h"

#include "Interface/ISdkController.h"
#include "Interface/ITeleFunctors.h"
#include "OvConfigValue.h"
#include "OvGlobalEnv.h"

#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

bool started(int result)
{
    return result == KIV_RAX_ERROR_SUCCESS || result == KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
}

} // namespace

bool OvServiceSms::getSmsEncodeInfo(const QString &text)
{
    ICodecFunctor *codec = Controller() ? Controller()->GetCodecFunctor() : nullptr;
    const SmsSpliteCountInfo info = codec ? codec->GetSmsSpliteCountEx(text.toStdWString()) : SmsSpliteCountInfo{};
    m_Bean.m_EncodePartCount = info.m_Parts;
    m_Bean.m_EncodeLastPartChars = info.m_LastPartChars;
    m_Bean.m_EncodeTotalChars = info.m_TotalLength;
    return info.m_Parts <= m_MaxCascadeSmsCount;
}

int OvServiceSms::TestSmsConcatCount(const std::wstring &text) const
{
    ICodecFunctor *codec = Controller() ? Controller()->GetCodecFunctor() : nullptr;
    return codec ? codec->GetSmsSpliteCount(text) : 0;
}

bool OvServiceSms::canSendSms()
{
    m_Bean.m_SendFailedList.clear();
    return m_Bean.m_SmsReady && m_Bean.m_SendingIds.isEmpty();
}

OvSmsEntity OvServiceSms::sendingRow(const QString &number, const QString &text, int parts, int groupId)
{
    OvSmsEntity entity;
    CreateSmsRecord(number, text, parts, entity, LOCATION_PC); // sending keeps its rows on the PC
    entity.setExtendBoxType(SMS_EXTEND_SENT);
    entity.setSmsSendStatus(SMS_SEND_SENDING);
    entity.setSmsGroupSmsIdentification(unsigned(groupId));
    return entity;
}

int OvServiceSms::startSending(const std::vector<std::wstring> &recipients, const QString &text)
{
    const DevicePtr device = GetPreferedDevice();
    ISmsFunctor *sms = smsFunctor(device);
    if (!sms)
        return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    // Starts the adapter's send thread and returns at once.
    return sms->SendSmsMesaage(recipients, text.toStdWString(), 0);
}

bool OvServiceSms::sendSms(const QString &text, const QStringList &numbers, int groupId)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (!canSendSms() || numbers.isEmpty())
        return false;
    m_SimFullWarned = false;
    if (numbers.size() > 1 && groupId == 0)
        groupId = newGroupId();
    const int parts = TestSmsConcatCount(text.toStdWString());
    std::vector<std::wstring> recipients;
    QList<OvSmsEntity> sending;
    for (const QString &number : numbers) {
        recipients.push_back(number.toStdWString());
        sending << sendingRow(number, text, parts, groupId);
    }
    if (getPcSmsCount() >= m_Bean.m_PcSmsCapacity)
        m_Bean.EmitSignalSMS(SMS_SIGNAL_PC_MEMORY_FULL);
    // Nothing is stored before the adapter starts: a send it refuses leaves no row.
    const int result = startSending(recipients, text);
    if (!started(result)) {
        WriteLog(QStringLiteral("OvServiceSms::sendSms  not started: %1").arg(result), Ov_LOG_WARNING);
        return false;
    }
    m_IsBusy = true;
    m_SendSetBusy = true;
    // The rows are shown at once and written on the store thread; the adapter's events
    // find them by their place in the send.
    for (OvSmsEntity &row : sending) {
        row.setID(m_NextOutgoingKey--);
        holdOutgoing(row);
        m_Bean.m_SendingIds << row.getID();
    }
    writeOutgoing();
    loadChatSessionDataByChatType(groupId, numbers.first());
    for (const QString &number : numbers)
        awaitReports(number, parts);
    if (m_IsSupportHttpSms)
        m_Bean.m_PartsPerMessage = parts;
    m_Bean.m_SendSuccessCount = 0;
    m_Bean.m_SendTotalCount = parts * int(recipients.size());
    reloadSmsCount();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
    return true;
}

bool OvServiceSms::loadUpdateSmsToChatSession(OvSmsEntity &entity)
{
    entity.setSmsTime(QDateTime::currentDateTime());
    entity.setSmsSendStatus(SMS_SEND_SENDING);
    holdOutgoing(entity);
    writeOutgoing();
    const int groupId = int(entity.getSmsGroupSmsIdentification());
    if (groupId > 0)
        return loadChatSessionData(groupId, true);
    return loadChatSessionData(m_Bean.m_ChatSessionModel.data(QModelIndex(), OvSmsChatSessionModel::NumberRole).toString(), true);
}

bool OvServiceSms::resendSms(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    OvSmsEntity entity;
    if (!canSendSms() || !outgoingRow(id, entity))
        return false;
    // The row stays failed unless the adapter really starts.
    if (!started(startSending({entity.getSmsNumber().toStdWString()}, entity.getContent())))
        return false;
    m_Bean.m_SendingIds << id;
    awaitReports(entity.getSmsNumber(), entity.getRealSmsCount());
    m_Bean.m_SendTotalCount = entity.getRealSmsCount();
    m_Bean.m_SendSuccessCount = 0;
    return loadUpdateSmsToChatSession(entity);
}

bool OvServiceSms::resendSms()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const QList<OvSmsEntity> failed = m_Bean.m_SendFailedList;
    if (!canSendSms() || failed.isEmpty() || !GetPreferedDevice())
        return false;
    // One text for the whole batch, checked before anything changes.
    const QString text = failed.first().getContent();
    std::vector<std::wstring> recipients;
    for (const OvSmsEntity &entry : failed) {
        if (entry.getContent() != text) {
            m_Bean.m_SendFailedList = failed;
            return false;
        }
        recipients.push_back(entry.getSmsNumber().toStdWString());
    }
    if (!started(startSending(recipients, text))) {
        m_Bean.m_SendFailedList = failed;
        return false;
    }
    for (OvSmsEntity entry : failed) {
        loadUpdateSmsToChatSession(entry);
        m_Bean.m_SendingIds << entry.getID();
        awaitReports(entry.getSmsNumber(), entry.getRealSmsCount());
    }
    m_Bean.m_SendTotalCount = failed.first().getRealSmsCount() * int(failed.size());
    m_Bean.m_SendSuccessCount = 0;
    return true;
}

// ---------------------------------------------------------------- progress and end

void OvServiceSms::OnDeviceCallback_SmsSendingNumber()
{
    const DevicePtr device = GetPreferedDevice();
    ISmsFunctor *sms = smsFunctor(device);
    if (!sms)
        return;
    const std::wstring number = sms->GetSmsSendingReceiverNum();
    m_Bean.m_SendingReceiverName = getNameByPhoneNum(QString::fromStdWString(number));
    m_Bean.EmitSignalSMS(SMS_SIGNAL_SENDING_NUMBER);
}

void OvServiceSms::OnDeviceCallback_SmsSendingCount()
{
    const DevicePtr device = GetPreferedDevice();
    if (ISmsFunctor *sms = smsFunctor(device))
        m_Bean.m_SendingCount = sms->GetNewSmsSendingCount();
}

void OvServiceSms::OnDeviceCallback_SendSmsFinished()
{
    const DevicePtr device = GetPreferedDevice();
    ISmsFunctor *sms = smsFunctor(device);
    if (!sms)
        return;
    if (sms->IsSendingSms()) {
        // The late end of a send on a device since removed (its port came back under
        // the same name): the send of this device still runs and ends on its own.
        WriteLog(QStringLiteral("OvServiceSms::OnDeviceCallback_SendSmsFinished  not this send's end"), Ov_LOG_WARNING);
        return;
    }
    std::vector<unsigned int> positions;
    const int parts = sms->GetSendSuccessfullyCount(positions);
    m_Bean.m_SendSuccessCount = m_IsSupportHttpSms ? parts * m_Bean.m_PartsPerMessage : parts;
    QList<int> succeeded;
    if (!positions.empty() && qsizetype(positions.size()) <= m_Bean.m_SendingIds.size()) {
        // Highest position first, so the positions still to take stay valid.
        std::sort(positions.begin(), positions.end(), std::greater<>());
        for (unsigned int p : positions) {
            if (qsizetype(p) < m_Bean.m_SendingIds.size())
                succeeded << m_Bean.m_SendingIds.takeAt(qsizetype(p));
        }
    }
    const QList<int> failed = m_Bean.m_SendingIds;
    m_Bean.m_SendingIds.clear();
    ProcessSendFailedSms(failed);
    ProcessSendSuccessfullySms(succeeded);
    reloadSmsCount();
    m_Bean.EmitSignalSMS(SMS_SIGNAL_COUNT_CHANGED);
    m_Bean.EmitSignalSMS(SMS_SIGNAL_SEND_FINISHED);
    m_IsBusy = false;
    m_SendSetBusy = false;
}

bool OvServiceSms::ProcessSendSuccessfullySms(const QList<int> &ids)
{
    if (ids.isEmpty())
        return false;
    for (int id : ids) {
        OvSmsEntity entity;
        if (!outgoingRow(id, entity))
            continue;
        entity.setExtendBoxType(SMS_EXTEND_SENT);
        entity.setSmsSendStatus(SMS_SEND_SENT);
        holdOutgoing(entity);
    }
    writeOutgoing();
    reloadShownConversation();
    return true;
}

bool OvServiceSms::ProcessSendFailedSms(const QList<int> &ids)
{
    if (ids.isEmpty())
        return false;
    for (int id : ids) {
        OvSmsEntity entity;
        if (!outgoingRow(id, entity))
            continue;
        if (auto awaited = m_AwaitedReports.find(reportKey(entity.getSmsNumber())); awaited != m_AwaitedReports.end())
            awaited->failed = true;
    }
    if (OvConfig::text({OvConfigSection::Public, QStringLiteral("multiNumsInOneRecordDraft")}, QStringLiteral("0")) ==
        QLatin1String("1")) {
        // The failed rows become one draft to all their numbers.
        QStringList numbers;
        QString text;
        for (int id : ids) {
            OvSmsEntity entity;
            if (outgoingRow(id, entity)) {
                numbers << entity.getSmsNumber();
                text = entity.getContent();
            }
        }
        deleteSms(QVector<int>(ids.cbegin(), ids.cend()), true);
        saveSms(text, {numbers.join(QLatin1Char(';'))}, 0);
    }
    for (int id : ids)
        DoProcessSendFailedSms(id);
    writeOutgoing();
    reloadShownConversation();
    return true;
}

void OvServiceSms::DoProcessSendFailedSms(int id)
{
    OvSmsEntity entity;
    if (!outgoingRow(id, entity))
        return; // deleted into a draft: nothing to send again
    const bool asDraft = OvConfig::text({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_SmsSendFailStoreLocation")}) == QLatin1String("1");
    entity.setExtendBoxType(asDraft ? SMS_EXTEND_UNSENT : SMS_EXTEND_SENT);
    entity.setSmsSendStatus(SMS_SEND_FAILED);
    const QString name = getNameByPhoneNum(entity.getSmsNumber());
    if (name != entity.getSmsNumber())
        entity.setName(name);
    m_Bean.m_SendFailedList << entity;
    holdOutgoing(entity);
}

void OvServiceSms::failRunningSend()
{
    // The adapter's end of this send will never come (the modem went): the send ends
    // here as a refused one does, so the open conversation shows the rows as not sent,
    // with their resend, and the user is told once.
    if (m_Bean.m_SendingIds.isEmpty())
        return;
    const QList<int> failed = m_Bean.m_SendingIds;
    m_Bean.m_SendingIds.clear();
    m_Bean.m_SendFailedList.clear();
    m_Bean.m_SendSuccessCount = 0;
    ProcessSendFailedSms(failed);
    m_IsBusy = false;
    m_SendSetBusy = false;
    m_Bean.EmitSignalSMS(SMS_SIGNAL_SEND_FINISHED);
}

// ---------------------------------------------------------------- rows not stored yet

void OvServiceSms::holdOutgoing(const OvSmsEntity &entity)
{
    OutgoingRow &row = m_Outgoing[entity.getID()];
    row.entity = entity;
    row.removed = false;
    ++row.version;
    ++m_OutgoingChanges;
    m_OwedFile.changed();
}

void OvServiceSms::holdRemoval(const OvSmsEntity &entity)
{
    holdOutgoing(entity);
    m_Outgoing[entity.getID()].removed = true;
}

bool OvServiceSms::outgoingRow(int id, OvSmsEntity &entity)
{
    const auto held = m_Outgoing.constFind(id);
    if (held == m_Outgoing.cend())
        return GetSmsEntity(id, entity);
    if (held->removed)
        return false;
    entity = held->entity;
    return true;
}

int OvServiceSms::newGroupId()
{
    int id = m_SmsDbAccessor.getUniqueSmsGroupID();
    for (const OutgoingRow &row : std::as_const(m_Outgoing))
        id = std::max(id, int(row.entity.getSmsGroupSmsIdentification()) + 1);
    return id;
}

void OvServiceSms::writeOutgoing()
{
    // One batch at a time: an insert must give its row an ID before the row's next
    // change can be written.
    if (m_OutgoingBatch || m_Outgoing.isEmpty())
        return;
    auto batch = m_OutgoingBatch = std::make_shared<OutgoingBatch>();
    // Stored rows first, then the new ones in the order they were made (their keys
    // count down), so their IDs follow that order.
    for (auto held = m_Outgoing.cbegin(); held != m_Outgoing.cend(); ++held)
        if (held.key() > 0)
            batch->rows.push_back({held.key(), held->entity.unshared(), held->removed, held->version, held->lastRun});
    for (auto held = m_Outgoing.cend(); held != m_Outgoing.cbegin();) {
        --held;
        if (held.key() < 0)
            batch->rows.push_back({held.key(), held->entity.unshared(), held->removed, held->version, held->lastRun});
    }
    batch->before = m_SmsDbAccessor.changeStamp();
    writeOnStoreThread(
        [batch](OvSmsDbAccessor &db) {
            batch->written = writeWhole(db, [&] {
                for (OutgoingWrite &row : batch->rows) {
                    if (row.removed && row.key < 0)
                        continue; // never stored
                    if (row.lastRun) {
                        using OvSmsUnstoredRows::Applied;
                        using OvSmsUnstoredRows::Op;
                        const Op op = row.removed ? Op::Delete : row.key < 0 ? Op::Insert : Op::Update;
                        Applied applied = Applied::Failed;
                        row.entity.writeOwnCopy([&](OvSmsEntity &own) {
                            applied = OvSmsUnstoredRows::Apply(db, op, own);
                            return applied != Applied::Failed;
                        });
                        if (applied == Applied::Failed)
                            return false;
                        row.alreadyThere = applied == Applied::AlreadyThere;
                        continue;
                    }
                    const bool written = row.removed ? db.DeleteItem(row.key) : row.entity.writeOwnCopy([&](OvSmsEntity &own) {
                        return row.key < 0 ? db.InsertItem(own) : db.UpdateItem(row.key, own);
                    });
                    if (!written)
                        return false;
                }
                return true;
            });
            return batch->written;
        },
        [this, batch](bool) {
            QMutexLocker lock(&m_Mutex);
            finishOutgoing(batch);
        });
}

void OvServiceSms::finishOutgoing(std::shared_ptr<OutgoingBatch> batch)
{
    if (std::exchange(batch->taken, true))
        return;
    if (m_OutgoingBatch == batch)
        m_OutgoingBatch.reset();
    if (!batch->written) {
        // Tried again with the rows as they are then; the user was told once.
        if (!m_Ended)
            QTimer::singleShot(m_StoreRetryMs, this, [this] { writeOutgoing(); });
        return;
    }
    bool renamed = false;
    ++m_OutgoingChanges;
    QVector<int> ids; // the rows written, for the loaded lists
    for (const OutgoingWrite &row : batch->rows) {
        auto held = m_Outgoing.find(row.key);
        if (row.alreadyThere) {
            // Stored by the last run after all (or gone since): nothing of it to show
            // from here, and the lists, read afresh at the start, have it as it is.
            if (held != m_Outgoing.end() && held->version == row.version)
                m_Outgoing.erase(held);
            continue;
        }
        if (row.key > 0 || !row.removed)
            ids << (row.key > 0 ? row.key : row.entity.getID());
        if (held == m_Outgoing.end())
            continue;
        if (row.key < 0 && !row.removed) {
            // Stored: the row goes by its ID from now on, everywhere it is named.
            const int id = row.entity.getID();
            OutgoingRow moved = *held;
            m_Outgoing.erase(held);
            moved.entity.setID(id);
            moved.lastRun = false; // the row stored is this run's
            held = m_Outgoing.insert(id, moved);
            std::replace(m_Bean.m_SendingIds.begin(), m_Bean.m_SendingIds.end(), row.key, id);
            for (OvSmsEntity &failed : m_Bean.m_SendFailedList)
                if (failed.getID() == row.key)
                    failed.setID(id);
            renamed = true;
        }
        if (held->version == row.version)
            m_Outgoing.erase(held); // the database holds what is shown
    }
    m_OwedFile.changed();
    if (m_Ended)
        return;
    noteArrivalsWritten(ids, batch->before, true);
    if (renamed)
        reloadShownConversation();
    showStoreChanged();
    writeOutgoing(); // the changes made meanwhile
}

void OvServiceSms::writeOutgoingAtEnd()
{
    m_StoreWork.waitForDone();
    if (m_OutgoingBatch)
        finishOutgoing(m_OutgoingBatch);
    if (m_Outgoing.isEmpty())
        return;
    writeOutgoing();
    m_StoreWork.waitForDone();
}

// ---------------------------------------------------------------- rows owed from one run to the next

QList<OvSmsUnstoredRows::Row> OvServiceSms::owedRows() const
{
    QList<OvSmsUnstoredRows::Row> owed;
    for (auto held = m_Outgoing.cbegin(); held != m_Outgoing.cend(); ++held) {
        if (held->removed && held.key() < 0)
            continue;
        OvSmsUnstoredRows::Row row;
        row.op = held->removed ? OvSmsUnstoredRows::Op::Delete
                 : held.key() < 0 ? OvSmsUnstoredRows::Op::Insert
                                  : OvSmsUnstoredRows::Op::Update;
        row.row = held->entity;
        row.row.setID(held.key());
        owed << row;
    }
    // Reports are kept in their box; without it they are only told, which is this run's.
    if (m_Bean.m_SupportExtendBox)
        for (const std::deque<OvSmsEntity> *reports : {&m_ReportsWriting, &m_Reports})
            for (const OvSmsEntity &report : *reports)
                owed << OvSmsUnstoredRows::Row{OvSmsUnstoredRows::Op::Insert, report};
    return owed;
}

void OvServiceSms::keepUnstoredRows()
{
    // After the last tries: what is still owed is written down for the next start.
    if (m_ReportBatch) // ended with the store thread: its outcome is in
        finishSendReports(m_ReportBatch);
    m_OwedFile.keepNow();
    m_Outgoing.clear();
    ++m_OutgoingChanges;
    m_Reports.clear();
}

void OvServiceSms::holdLastRunRows(const QList<OvSmsUnstoredRows::Row> &rows)
{
    WriteLog(QStringLiteral("OvServiceSms: %1 message rows the last run could not store are stored now").arg(rows.size()),
             Ov_LOG_NOTICE);
    for (const OvSmsUnstoredRows::Row &owed : rows) {
        OvSmsEntity entity(owed.row);
        const int key = owed.op == OvSmsUnstoredRows::Op::Insert ? m_NextOutgoingKey-- : owed.row.getID();
        entity.setID(key);
        // A send the last run ended in the middle of (it was killed) is cut off as
        // those the store holds are.
        if (entity.getSmsSendStatus() == SMS_SEND_SENDING)
            entity.setSmsSendStatus(SMS_SEND_FAILED);
        holdOutgoing(entity);
        OutgoingRow &held = m_Outgoing[key];
        held.removed = owed.op == OvSmsUnstoredRows::Op::Delete;
        held.lastRun = true;
    }
    writeOutgoing();
    showStoreChanged();
}

// ---------------------------------------------------------------- delivery

QString OvServiceSms::reportKey(const QString &number) const
{
    QString digits;
    for (QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits.right(m_PhoneNumMatchBit);
}

void OvServiceSms::awaitReports(const QString &number, int parts)
{
    m_AwaitedReports.insert(reportKey(number), {std::max(parts, 1), false});
}

bool OvServiceSms::reportIsTold(const OvSmsEntity &report)
{
    const auto awaited = m_AwaitedReports.find(reportKey(report.getSmsNumber()));
    if (awaited == m_AwaitedReports.end())
        return true; // not a send of this run: told as it comes
    if (awaited->failed)
        return false; // its failure was told; a part delivered does not make it sent
    const bool delivered = report.getContent() == QLatin1String("1");
    if (delivered && --awaited->parts > 0)
        return false;
    // The last part delivered, or a part that will not be: told once.
    m_AwaitedReports.erase(awaited);
    return true;
}
