#pragma once
// A PC contact's add or update is stored on the phonebook service's store thread and
// its end told by RecordHandlingResult: these call the service and, for a PC contact,
// wait for that end, giving whether the contact was stored. A SIM contact's call is
// returned as it is (its tests wait for the modem themselves).
#include "OvServicePhoneBook.h"
#include "OvServicePhoneBookBeanForUiRead.h"

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

namespace ovtest {

inline bool SavedContact(OvServicePhoneBookBeanForUiRead *bean, const OvContactRecord &record,
                         const std::function<bool()> &save, int timeoutMs = 30000)
{
    if (record.getLocation() != LOCATION_PC)
        return save();
    bool ended = false, stored = false;
    const auto told = QObject::connect(bean, &OvServicePhoneBookBeanForUiRead::signalRecordHandlingResult, [&] {
        if (bean->m_HandlingPc) {
            ended = true;
            stored = bean->m_HandlingSucceeded;
        }
    });
    bool taken = save();
    const QDeadlineTimer deadline(timeoutMs);
    while (taken && !ended && !deadline.hasExpired())
        QTest::qWait(2);
    QObject::disconnect(told);
    return taken && ended && stored;
}

inline bool AddedContact(OvServicePhoneBook *book, OvServicePhoneBookBeanForUiRead *bean, const OvContactRecord &record)
{
    return SavedContact(bean, record, [&] { return book->addPbRecord(record); });
}

inline bool UpdatedContact(OvServicePhoneBook *book, OvServicePhoneBookBeanForUiRead *bean,
                           const OvContactRecord &record)
{
    return SavedContact(bean, record, [&] { return book->updatePbRecord(record); });
}

// Waits until the store thread has nothing queued (a save the editor started is told).
inline bool StoreWritesDone(OvServicePhoneBook *book, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto pending = [book] { return book->simRowWritesPending() || book->pcSavesPending(); };
    while (pending() && !deadline.hasExpired())
        QTest::qWait(2);
    return !pending();
}

} // namespace ovtest
