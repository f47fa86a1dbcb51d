#pragma once
// What the SMS forms reach besides their own widgets: the SMS and system-setting
// services, the main window and the SMS page. Each answers null while it is missing.
#include "OvServiceManager.h"
#include "OvServiceSmsInterface.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

class OvFormMain;
class OvFormSms;

namespace OvSmsForms {

inline OvServiceSmsInterface *smsService()
{
    return qobject_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
}

inline OvServiceSystemSettingInterface *systemSettingService()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

// The main window (form 0) and the SMS page (form 17), as the registry in use made them.
OvFormMain *mainWindow();
OvFormSms *smsPage();

} // namespace OvSmsForms
