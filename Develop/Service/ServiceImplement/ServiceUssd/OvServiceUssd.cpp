// The USSD service: shortcuts through the table accessor, the dialogue through the
// adapter's USSD functor. Requests run on the device's worker, so the GUI thread never
// waits for the modem; the network's texts reach the bean as plain text.
#include "OvServiceUssd.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"
#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvFunctionConfig.h"
#include "OvLog.h"
#include "OvUssdDbAccessor.h"
#include "OvUssdListModel.h"

#include <QSet>

#include <memory>

namespace {

// The six fields of a default command row, in order.
enum DefaultField { Name, Head, Body, Tail, Info, Group, FieldCount };

// value() gives an empty text for a field the row lacks, so a short row still makes a record. A
// group that is missing or not a number becomes 0.
OvUssdRecord presetFromRow(const QStringList &row)
{
    return OvUssdRecord(row.value(Name), row.value(Head), row.value(Body), row.value(Tail), row.value(Info), false,
                        false, row.value(Group).toInt());
}

// Text of its own, so the rows the store thread reads share nothing with the
// configuration the GUI thread keeps.
QVector<QStringList> ownRows(const QVector<QStringList> &rows)
{
    QVector<QStringList> own;
    for (const QStringList &row : rows) {
        // Copying a QString normally only shares its buffer. Building it from pointer and size
        // copies the characters, and the null test keeps a null field null instead of merely
        // empty.
        QStringList copy;
        for (const QString &field : row)
            copy << (field.isNull() ? QString() : QString(field.constData(), field.size()));
        own << copy;
    }
    return own;
}

// On the store thread: makes the table and adds the presets whose names are not taken,
// all in one transaction, so a refused try leaves none and the next adds them all once.
bool storePresets(const QString &database, const QVector<QStringList> &rows)
{
    // The job opens an accessor of its own from the database name. It runs without m_Mutex, so it
    // must not use the service's m_DbAccessor.
    OvUssdDbAccessor db(database);
    // False makes the job try again later, true ends it. The table is made even when there are no
    // presets to add.
    if (!db.CheckTableExist())
        return false;
    if (rows.isEmpty())
        return true;
    return db.writeWhole([&] {
        QSet<QString> taken;
        const QMap<int, OvDbItemBase *> stored = db.LoadAllItem();
        for (const OvDbItemBase *item : stored)
            taken.insert(static_cast<const OvUssdRecord *>(item)->getCodeName());
        // The loaded records belong to the caller. They can go now because the set holds its own
        // copies of the names.
        qDeleteAll(stored);
        for (const QStringList &row : rows) {
            OvUssdRecord record = presetFromRow(row);
            if (taken.contains(record.getCodeName()))
                continue;
            if (!db.InsertItem(record))
                return false;
            // Remembering the name also catches duplicates within the configuration: of two rows
            // both named "Balance", the first is stored and the second skipped.
            taken.insert(record.getCodeName());
        }
        return true;
    });
}

} // namespace

OvServiceUssd::OvServiceUssd() : m_DbAccessor(QStringLiteral("OvDb")) {}

OvServiceUssd::~OvServiceUssd()
{
    m_Bean.ClearRecords();
}

OvServiceBeanBase *OvServiceUssd::GetBeanForUiRead() const { return &m_Bean; }

bool OvServiceUssd::Init()
{
    AddCallBacks({KIV_RAX_CALLBACK_CONTROLLER_REMOVED, KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
                  KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED, KIV_RAX_CALLBACK_DEVICE_USSD_REGISTERED,
                  KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_ARRIVED, KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_CALLBACK});
    // Must be cleared before the store job is posted, because the job's retry condition reads it.
    // After a Deinit it would otherwise still be true and forbid further tries.
    m_Ended = false;
    readDefaultUSSDInfo();
    return true;
}

bool OvServiceUssd::Deinit()
{
    RemoveCallBacks({KIV_RAX_CALLBACK_CONTROLLER_REMOVED, KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
                     KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED, KIV_RAX_CALLBACK_DEVICE_USSD_REGISTERED,
                     KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_ARRIVED, KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_CALLBACK});
    // No more tries; a store under way ends first (the presets not stored are asked
    // for again at the next start).
    m_Ended = true;
    m_StoreWork.waitForDone();
    return true;
}

HeldFunctor<IUssdFunctor> OvServiceUssd::ussdFunctor()
{
    return HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetUssdFunctor);
}

void OvServiceUssd::DoCallback(KIV_RAX_CALLBACK id, std::wstring)
{
    switch (id) {
    case KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_CALLBACK: DoProcessUssdResponseCallback(); break;
    case KIV_RAX_CALLBACK_DEVICE_USSD_RESPONSE_ARRIVED: DoProcessUssdResponseArrived(); break;
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED: onDeviceGone(); break;
    // Nothing to do for these two, but they are registered in Init and need a case here, or each
    // would be logged as not implemented.
    case KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED:
    case KIV_RAX_CALLBACK_DEVICE_USSD_REGISTERED: break;
    default: OV_WRITE_NOT_IMPLEMENT(QString::number(int(id))); break;
    }
}

void OvServiceUssd::onDeviceGone()
{
    m_Bean.m_UssdStatus = USSD_STATUS_UNREGISTERED;
}

// First stage of the network's answer. It only passes the notice on to the functor and leaves the
// bean alone; DoProcessUssdResponseArrived fills the bean at the second stage.
void OvServiceUssd::DoProcessUssdResponseCallback()
{
    const auto ussd = ussdFunctor();
    if (!ussd) {
        WriteLog(QStringLiteral("OvServiceUssd::DoProcessUssdResponseCallback  no device"), Ov_LOG_WARNING);
        return;
    }
    ussd->NotifyUssdInfo();
}

void OvServiceUssd::DoProcessUssdResponseArrived()
{
    const auto ussd = ussdFunctor();
    if (!ussd) {
        WriteLog(QStringLiteral("OvServiceUssd::DoProcessUssdResponseArrived  no device"), Ov_LOG_WARNING);
        return;
    }
    // Status, type and text are all in the bean before the signal goes out, since the forms read
    // them from there.
    m_Bean.m_UssdStatus = ussd->GetUssdStatus();
    const KIV_RAX_USSD_RESPONSE response = ussd->GetUssdResponse();
    m_Bean.m_ResponseStatus = response.m_Type;
    m_Bean.m_ResponseText = QString::fromStdWString(response.m_Text);
    m_Bean.EmitUssdSignal(USSD_SIGNAL_RESPONSE_ARRIVED);
}

void OvServiceUssd::takeFunctorStatus()
{
    if (const auto ussd = ussdFunctor())
        m_Bean.m_UssdStatus = ussd->GetUssdStatus();
}

bool OvServiceUssd::processAddUssdRecord(OvUssdRecord &record)
{
    OV_SERVICE_TRACE;
    // Held over both the name check and the insert, so two adds through this service can't both
    // find the same name free. When false is returned, m_IsRecordNameExist tells a taken name from
    // a failed insert. The bean's list is not reloaded here.
    QMutexLocker hold(&m_Mutex);
    m_Bean.m_IsRecordNameExist = false;
    if (checkRecordNameExists(record.getCodeName())) {
        m_Bean.m_IsRecordNameExist = true;
        return false;
    }
    return m_DbAccessor.InsertItem(record);
}

bool OvServiceUssd::processUpdateUssdRecord(int row, OvUssdRecord &record)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    m_Bean.m_IsRecordNameExist = false;
    // The record's own id is left out of the name check, so a shortcut can be saved under its old
    // name. If record 5 is "Balance", changing only its body passes, but renaming record 7 to
    // "Balance" is refused. A row without a record gives a negative id and ends in false below.
    const int id = m_Bean.m_UssdListModel->GetNodeId(row);
    if (checkRecordNameExists(record.getCodeName(), id)) {
        m_Bean.m_IsRecordNameExist = true;
        return false;
    }
    return id >= 0 && m_DbAccessor.UpdateItem(id, record);
}

bool OvServiceUssd::processDeleteUssdRecord(int row)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    const int id = m_Bean.m_UssdListModel->GetNodeId(row);
    if (id < 0)
        return false;
    if (m_DbAccessor.DeleteItem(id))
        return true;
    WriteLog(QStringLiteral("OvServiceUssd::processDeleteUssdRecord the database kept shortcut %1").arg(id), Ov_LOG_ERROR);
    return false;
}

bool OvServiceUssd::processGetUssdRecord(int row)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    const int id = m_Bean.m_UssdListModel->GetNodeId(row);
    // The accessor hands over the record, and the pointer frees it after the copy. With no record
    // the cast gives null and the bean gets an empty one, so the previous selection never lingers.
    // The method returns true in both cases.
    std::unique_ptr<OvDbItemBase> item(id >= 0 ? m_DbAccessor.GetItem(id) : nullptr);
    if (auto *record = dynamic_cast<OvUssdRecord *>(item.get()))
        m_Bean.m_CurrentRecord = *record;
    else
        m_Bean.m_CurrentRecord = OvUssdRecord();
    return true;
}

bool OvServiceUssd::processLoadRecordsByGroupId(int groupId)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    m_Bean.ClearRecords();
    // Remembered so that the store job can read the same group again once the presets are in the
    // table.
    m_LoadedGroupId = groupId;
    // The bean's map and the list model receive the same record objects, so they are not deleted
    // here, unlike the results of LoadAllItem elsewhere.
    const QMap<int, OvDbItemBase *> items = m_DbAccessor.loadItemsByGroupId(groupId);
    for (auto it = items.begin(); it != items.end(); ++it)
        m_Bean.m_UssdRecordMap.insert(it.key(), static_cast<OvUssdRecord *>(it.value()));
    m_Bean.m_UssdListModel->SetUssdRecordData(items);
    return true;
}

bool OvServiceUssd::processSendUssdRequest(const QString &command)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    const DevicePtr device = GetPreferedDevice();
    if (!device) {
        WriteLog(QStringLiteral("OvServiceUssd::sendUssdRequest  no device"), Ov_LOG_WARNING);
        return false;
    }
    if (command.isEmpty())
        return false;
    const std::wstring text = command.toStdWString();
    // Reset before the request is posted, so a failure left by an earlier request isn't taken for
    // this one's. The true returned below is not the network's answer, which arrives later through
    // the callbacks.
    m_Bean.m_LastSendResult = 0;
    // The request runs on the device's worker, possibly after this method has returned, so it
    // captures the converted text by value and not the command reference.
    return SendRequestTo(
        device, "OvServiceUssd::sendUssdRequest",
        [text](IAbstractDevice &target) {
            return WithFunctor(target, &IFunctorManager::GetUssdFunctor,
                               [&](IUssdFunctor &ussd) { return ussd.SendUssdRequest(text); });
        },
        [this](int result) {
            if (result == KIV_RAX_ERROR_SUCCESS)
                return;
            // The adapter put its status back; the page must not wait for an answer.
            takeFunctorStatus();
            // The result and the refreshed status are stored before the signal, so a form reacting
            // to it sees both.
            m_Bean.m_LastSendResult = result;
            WriteLog(QStringLiteral("OvServiceUssd::sendUssdRequest  not sent: %1").arg(result), Ov_LOG_WARNING);
            m_Bean.EmitUssdSignal(USSD_SIGNAL_REQUEST_NOT_SENT);
        });
}

bool OvServiceUssd::processCancelUssdRequest()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    const DevicePtr device = GetPreferedDevice();
    if (!device) {
        WriteLog(QStringLiteral("OvServiceUssd::cancelUssdRequest  no device"), Ov_LOG_WARNING);
        return false;
    }
    // The dialogue counts as ended at once: a reply composed now is a new request.
    m_Bean.m_UssdStatus = USSD_STATUS_IDLE;
    // The result code is ignored. Whether the cancel worked or not, the functor's own status then
    // replaces the idle set above; if there is no functor any more, idle stays.
    return SendRequestTo(
        device, "OvServiceUssd::cancelUssdRequest",
        [](IAbstractDevice &target) {
            return WithFunctor(target, &IFunctorManager::GetUssdFunctor,
                               [](IUssdFunctor &ussd) { return ussd.CancelUssdRequest(); });
        },
        [this](int) { takeFunctorStatus(); });
}

void OvServiceUssd::readDefaultUSSDInfo()
{
    m_Bean.ClearRecords();
    // With -1 the finished store job reloads nothing, unless a form has loaded a group in the
    // meantime.
    m_LoadedGroupId = -1;
    bool readable = false;
    // Only a readable number other than zero asks for the presets: " 1 " does, while "0", an empty
    // text, "yes" and "-1" do not.
    const uint need = OvConfig::text(OvConfigKey::NeedReadDefaultUssd).trimmed().toUInt(&readable);
    const bool seed = readable && need != 0;
    const QVector<QStringList> presets =
        seed ? ownRows(OvFunctionConfig(kOvConfigFileName).readDefaultUSSDRecord()) : QVector<QStringList>();
    // Posted even without presets, because the job also makes the table. Name and rows are
    // captured by value, so the store thread touches no member of the service.
    m_StoreWork.postUntilDone(
        [database = m_DbAccessor.GetDatabaseName(), presets] { return storePresets(database, presets); }, this,
        m_StoreRetryMs, [this] { return !m_Ended; },
        [this, seed] {
            // Cleared only after the store has succeeded. If the program ends earlier, the next
            // start asks again, and the name check in storePresets keeps presets already in the
            // table from being doubled.
            if (seed)
                OvConfig::write(OvConfigKey::NeedReadDefaultUssd, QStringLiteral("0"));
            // A group loaded while the job was still running may lack the new presets, so it is
            // read again.
            if (m_LoadedGroupId >= 0)
                processLoadRecordsByGroupId(m_LoadedGroupId);
        });
}

// Stored ids are not negative, so -1 leaves no record out of the check.
bool OvServiceUssd::checkRecordNameExists(const QString &name) { return checkRecordNameExists(name, -1); }

bool OvServiceUssd::checkRecordNameExists(const QString &name, int id)
{
    // Reads the whole table, not just the loaded group, so a name is unique across all groups. The
    // comparison is exact and case-sensitive. It takes no lock itself; the add and update methods
    // call it with m_Mutex held.
    const QMap<int, OvDbItemBase *> all = m_DbAccessor.LoadAllItem();
    bool exists = false;
    for (OvDbItemBase *item : all) {
        const auto *record = static_cast<const OvUssdRecord *>(item);
        if (record->getID() != id && record->getCodeName() == name)
            exists = true;
    }
    qDeleteAll(all);
    return exists;
}
