#pragma once
// The registry of the services: creates each on first request (once, whichever
// thread asks), hands it out by number, delivers an event to all of them and tells
// whether any is busy. Services are never deleted.
#include "OvServiceModuleId.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QMutex> // QMutexLocker, for the std mutexes below
#include <mutex>

class OvServiceBase;
class OvServiceBeanBase;
class QEvent;

class OvServiceManager : public QObject {
    Q_OBJECT
public:
    OvServiceManager();
    ~OvServiceManager() override;

    static OvServiceManager *GetInstance();
    static OvServiceBeanBase *GetReadBean(ServiceModuleId id);

    OvServiceBase *GetServiceModule(ServiceModuleId id);
    // Delivers the event synchronously to every service created so far.
    void sendEvent(QEvent *event);
    bool isBusy();
    // A service is busy with an operation of its own; queued requests do not count.
    bool isInOperation();
    // Tests only: puts a service of their own under the id and gives back the one it
    // replaces (null when none was made yet); the caller owns both.
    OvServiceBase *replaceServiceForTests(ServiceModuleId id, OvServiceBase *service);
    // The services made so far, in module order (none is made by asking).
    QList<OvServiceBase *> createdServices();

protected:
    virtual OvServiceBase *createServiceModule(ServiceModuleId id);

private:

    static OvServiceManager m_Instance;
    QHash<ServiceModuleId, OvServiceBase *> m_Services;
    // Guards the table: the GUI thread creates services while the network polling
    // thread walks them in isBusy. Recursive, since a service may ask for another
    // while it is being made.
    std::recursive_mutex m_Mutex;
};
