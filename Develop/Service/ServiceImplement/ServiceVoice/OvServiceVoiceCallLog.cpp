// The voice service's call log: loads into the read-bean's three models and deletes,
// by type and by number (matched on its last PhoneNumMatchBit digits).
#include "OvServiceVoice.h"

#include "OvDataTransformTool.h"
#include "OvLanguageTool.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"
#include "OvVoiceRecordModel.h"
#include "OvVoiceRecordNumberModel.h"

#include <QHash>
#include <QSet>

// Fills suffix with the part of the number to search for and returns how to compare it; the
// database calls need both.
NumberMatchType OvServiceVoice::matchOf(const QString &number, QString &suffix) const
{
    return OvDataTransformTool::getNumberMatchType(number, suffix, m_PhoneNumMatchBit);
}

// Takes ownership of the rows: each call record is copied into an entity, a row of another type is
// skipped, then all of them are deleted and the list is emptied so that no dangling pointer stays
// behind.
QList<OvVoiceEntity> OvServiceVoice::convertRecordListToEntityList(QList<OvDbItemBase *> &rows)
{
    QList<OvVoiceEntity> entities;
    entities.reserve(rows.size());
    for (OvDbItemBase *row : rows)
        if (auto *record = dynamic_cast<OvVoiceRecord *>(row))
            entities.append(OvVoiceEntity(*record));
    qDeleteAll(rows);
    rows.clear();
    return entities;
}

// Fills in what the database row lacks. A result whose name is merely the number itself counts as
// unknown and gets the translated placeholder, but its portrait is still used.
void OvServiceVoice::nameEntities(QList<OvVoiceEntity> &entities, const QHash<QString, OvNumberContact> &found)
{
    const QString unknown = OvLanguageTool::GetInstance()->GetWording(QStringLiteral("Call_NameUnknown_str"));
    for (OvVoiceEntity &entity : entities) {
        const auto it = found.constFind(entity.getCallNumber());
        const bool known = it != found.constEnd() && it->name != entity.getCallNumber();
        entity.setName(known ? it->name : unknown);
        entity.setPortraitPath(it != found.constEnd() ? it->portrait : QString());
        entity.setTypeIconPath(getCallTypeIcon(entity.getCallType()));
    }
}

// Shared end of all the load operations: converts the rows, looks up their names and hands the
// finished list to show, which fills one model. Callers hold m_Mutex. With quick look-ups show
// runs before this returns; otherwise it runs later from the event loop, and the model keeps its
// old rows until then.
void OvServiceVoice::showNamed(QList<OvDbItemBase *> rows, LogView view,
                               std::function<void(QList<OvVoiceEntity>)> show)
{
    // A log holds many calls of few numbers: the distinct numbers are looked up
    // together.
    auto list = std::make_shared<QList<OvVoiceEntity>>(convertRecordListToEntityList(rows));
    // Distinct numbers in order of first occurrence; ten calls from two numbers give two look-ups.
    QStringList numbers;
    QSet<QString> seen;
    for (const OvVoiceEntity &entity : std::as_const(*list))
        if (!seen.contains(entity.getCallNumber())) {
            seen.insert(entity.getCallNumber());
            numbers << entity.getCallNumber();
        }
    auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
    // Counted on the quick path too, so that a slow load still under way cannot overwrite a newer
    // quick one. Example: a slow load takes round 4, a quick one then makes it 5, and the slow
    // result finds 4 != 5 and is dropped. Each view counts separately.
    const unsigned round = ++m_LogRound[view];
    // Without a phonebook the look-up result is empty and every row gets the unknown name.
    if (!phonebook || numbers.isEmpty() || phonebook->numberLookUpsAreQuick(numbers.size())) {
        nameEntities(*list, phonebook ? phonebook->searchNamesAndPortraitsByNumbers(numbers)
                                      : QHash<QString, OvNumberContact>());
        show(std::move(*list));
        return;
    }
    // Naming them reads every contact (0.15 s for 100,000): on the side work, after the
    // rows queued there before.
    auto found = std::make_shared<QHash<QString, OvNumberContact>>();
    // The job touches only the shared hash, not the service's members. The list and the hash are
    // held by shared pointers because this function has returned by the time they are used.
    m_SideWork.post([found, numbers, phonebook] { *found = phonebook->searchNamesAndPortraitsByNumbers(numbers); },
                    this, [this, list, found, view, round, show = std::move(show)] {
                        // The caller's lock was released long before this runs, so the round and
                        // the model are guarded anew.
                        QMutexLocker lock(&m_Mutex);
                        if (round != m_LogRound[view])
                            return; // a later load of the view is shown instead
                        nameEntities(*list, *found);
                        show(std::move(*list));
                    });
}

// Shares NumberListView with the load by call type: both fill the same model, so whichever was
// asked for last wins.
bool OvServiceVoice::processLoadAllRecords()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    showNamed(m_Db.loadAllRecordItems(), NumberListView,
              [this](QList<OvVoiceEntity> rows) { m_Bean.m_NumberListModel->setVoiceRecordNumberListData(rows); });
    return true;
}

bool OvServiceVoice::processLoadAllRecordsByCallType(CALL_RECORD_TYPE type)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    showNamed(m_Db.loadAllItemsByCallType(type), NumberListView,
              [this](QList<OvVoiceEntity> rows) { m_Bean.m_NumberListModel->setVoiceRecordNumberListData(rows); });
    return true;
}

// The rows are those that match the number's suffix, so one call can be found under different
// spellings of its number.
bool OvServiceVoice::processLoadOneNumberRecords(const QString &number)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    QString suffix;
    const NumberMatchType match = matchOf(number, suffix);
    showNamed(m_Db.loadRecordItemsByNumber(suffix, match), NumberView,
              [this](QList<OvVoiceEntity> rows) { m_Bean.m_NumberViewModel->setVoiceRecordNumberViewData(rows); });
    return true;
}

bool OvServiceVoice::processLoadOneNumberRecordsByCallType(const QString &number, CALL_RECORD_TYPE type)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    QString suffix;
    const NumberMatchType match = matchOf(number, suffix);
    showNamed(m_Db.loadItemsByNumberAndType(suffix, type, match), NumberView,
              [this](QList<OvVoiceEntity> rows) { m_Bean.m_NumberViewModel->setVoiceRecordNumberViewData(rows); });
    return true;
}

// Fills the table model from the same rows as processLoadAllRecords, but under its own view, so
// neither load cancels the other.
bool OvServiceVoice::processLoadCallRecordsAll()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    showNamed(m_Db.loadAllRecordItems(), CallLogView,
              [this](QList<OvVoiceEntity> rows) { m_Bean.m_CallLogModel->setVoiceRecordEntityListData(rows); });
    return true;
}

bool OvServiceVoice::processLoadCallRecordsByCallType(CALL_RECORD_TYPE type)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    showNamed(m_Db.loadAllItemsByCallType(type), CallLogView,
              [this](QList<OvVoiceEntity> rows) { m_Bean.m_CallLogModel->setVoiceRecordEntityListData(rows); });
    return true;
}

// The reload locks m_Mutex again while it is held here, which requires a recursive mutex.
bool OvServiceVoice::processDeleteAllRecords()
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    m_Db.DelAllItem();
    return processLoadCallRecordsAll();
}

// Changes the database only. Unlike processDeleteAllRecords it loads nothing, so the models show
// the old rows until the next load.
bool OvServiceVoice::processDeleteAllRecordsByCallType(CALL_RECORD_TYPE type)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    m_Db.deleteAllItemsByCallType(type);
    return true;
}

// Reloads once after the last ID, and only the call-log table; the two number models keep their
// rows. An empty list amounts to a plain reload.
bool OvServiceVoice::processDeleteRecords(const QVector<int> &ids)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    for (int id : ids)
        m_Db.DeleteItem(id);
    return processLoadCallRecordsAll();
}

// Deletes by the same suffix match that processLoadOneNumberRecords loads by, so what goes is what
// that view lists. No model is reloaded.
bool OvServiceVoice::processDeleteOneNumberRecords(const QString &number)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    QString suffix;
    const NumberMatchType match = matchOf(number, suffix);
    m_Db.deleteRecordItemsByNumber(suffix, match);
    return true;
}

// As above, narrowed to one call type; the number's other calls stay.
bool OvServiceVoice::processDeleteOneNumberRecordsByCallType(const QString &number, CALL_RECORD_TYPE type)
{
    QMutexLocker lock(&m_Mutex);
    OV_SERVICE_TRACE;
    QString suffix;
    const NumberMatchType match = matchOf(number, suffix);
    m_Db.deleteItemsByNumberAndType(suffix, type, match);
    return true;
}

bool OvServiceVoice::translateCallLogTableHeader(const QStringList &headers)
{
    m_Bean.m_CallLogModel->setHeaderItemForChangeLanguage(headers);
    return true;
}
