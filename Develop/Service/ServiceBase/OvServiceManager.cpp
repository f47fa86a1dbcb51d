#include "OvServiceManager.h"

#include "OvLog.h"
#include "OvServiceBase.h"
#include "OvServiceConnect.h"
#include "OvServiceMain.h"
#include "OvServiceNetCard.h"
#include "OvServiceNetwork.h"
#include "OvServicePhoneBook.h"
#include "OvServiceSimCard.h"
#include "OvServiceSms.h"
#include "OvServiceStk.h"
#include "OvServiceSystemSetting.h"
#include "OvServiceUpdate.h"
#include "OvServiceUssd.h"
#include "OvServiceVideoCall.h"
#include "OvServiceVoice.h"
#include "OvServiceWifiConnect.h"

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

OvServiceBase *OvServiceManager::createServiceModule(ServiceModuleId id)
{
    switch (id) {
    case ServiceMain: return new OvServiceMain;
    case ServiceNetwork: return new OvServiceNetwork;
    case ServiceSimCard: return new OvServiceSimCard;
    case ServiceNetCard: return new OvServiceNetCard;
    case ServiceConnect: return new OvServiceConnect;
    case ServiceSms: return new OvServiceSms;
    case ServicePhoneBook: return new OvServicePhoneBook;
    case ServiceUssd: return new OvServiceUssd;
    case ServiceStk: return new OvServiceStk;
    case ServiceVoice: return new OvServiceVoice;
    case ServiceSystemSetting: return new OvServiceSystemSetting;
    case ServiceUpdate: return new OvServiceUpdate;
    case ServiceWifiConnect: return new OvServiceWifiConnect;
    case ServiceVideoCall: return new OvServiceVideoCall;
    }
    OV_WRITE_NOT_IMPLEMENT(QString::number(int(id)));
    return nullptr;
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
