#pragma once
// The services the USSD and SIM toolkit pages call: null while the registry has none.
#include "OvServiceManager.h"
#include "OvServiceStkInterface.h"
#include "OvServiceUssdInterface.h"

namespace OvCallForms {

inline OvServiceUssdInterface *ussdService()
{
    return qobject_cast<OvServiceUssdInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUssd));
}

inline OvServiceStkInterface *stkService()
{
    return qobject_cast<OvServiceStkInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceStk));
}

} // namespace OvCallForms
