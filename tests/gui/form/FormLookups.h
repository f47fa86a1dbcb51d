#pragma once
// Lookups the form tests share: a wording of the loaded language by its id, a
// form's child widget of a type by its object name, and the settings service.
#include "OvLanguageTool.h"
#include "OvServiceManager.h"
#include "OvServiceSystemSettingInterface.h"

#include <QLatin1String>
#include <QString>
#include <QWidget>

namespace ovtest {

inline QString word(const char *id) { return OvLanguageTool::GetInstance()->GetWording(QLatin1String(id)); }

template <class W>
W *find(QWidget *form, const char *name)
{
    return form->findChild<W *>(QString::fromLatin1(name));
}

inline OvServiceSystemSettingInterface *settingService()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

} // namespace ovtest
