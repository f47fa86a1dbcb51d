#include "OvServiceManager.h"

#include "OvServiceBase.h"

#include <QCoreApplication>
#include <QThread>

OvServiceManager OvServiceManager::m_Instance;

OvServiceManager::OvServiceManager() : QObject(nullptr) {}

// Services outlive the registry: they are never deleted.
OvServiceManager::~OvServiceManager() = default;

OvServiceManager *OvServiceManager::GetInstance()
{
    return &m_Instance;
}

OvServiceBeanBase *OvServiceManager::GetReadBean(ServiceModuleId id)
{
    OvServiceBase *service = m_Instance.GetServiceModule(id);
    return service ? service->GetBeanForUiRead() : nullptr;
}

OvServiceBase *OvServiceManager::GetServiceModule(ServiceModuleId id)
{
    QMutexLocker lock(&m_Mutex);
    auto it = m_Services.constFind(id);
    if (it != m_Services.constEnd())
        return it.value();
    OvServiceBase *service = createServiceModule(id);
    if (!service)
        return nullptr;
    // Services handle their events on the GUI thread, whichever thread made them.
    if (QCoreApplication *app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
        service->moveToThread(app->thread());
    m_Services.insert(id, service);
    return service;
}

OvServiceBase *OvServiceManager::replaceServiceForTests(ServiceModuleId id, OvServiceBase *service)
{
    QMutexLocker lock(&m_Mutex);
    OvServiceBase *previous = m_Services.take(id);
    if (service)
        m_Services.insert(id, service);
    return previous;
}

QList<OvServiceBase *> OvServiceManager::createdServices()
{
    QMutexLocker lock(&m_Mutex);
    QList<OvServiceBase *> services;
    for (int id = 0; id < kServiceModuleCount; ++id) {
        if (OvServiceBase *service = m_Services.value(ServiceModuleId(id)))
            services.append(service);
    }
    return services;
}

void OvServiceManager::sendEvent(QEvent *event)
{
    // Delivered outside the lock: a service's handling may ask for another service.
    for (OvServiceBase *service : createdServices())
        QCoreApplication::sendEvent(service, event);
}

bool OvServiceManager::isBusy()
{
    for (OvServiceBase *service : createdServices()) {
        if (service->isBusy())
            return true;
    }
    return false;
}

bool OvServiceManager::isInOperation()
{
    for (OvServiceBase *service : createdServices()) {
        if (service->isInOperation())
            return true;
    }
    return false;
}
