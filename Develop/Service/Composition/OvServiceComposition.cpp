// The composition root of the services: the one place that knows every concrete
// service. The registry (ServiceBase/OvServiceManager) makes a service on first use
// through this function and knows only the base class.
#include "OvServiceManager.h"

#include "OvLog.h"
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
