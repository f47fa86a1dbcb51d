#include "OvFormHome.h"

#include "OvTopFormManager.h"

namespace {
// Object-name id of "HomeForm".
constexpr FormNameId kObjectNameId = 2;
} // namespace

OvFormHome::OvFormHome(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kObjectNameId));
}

void OvFormHome::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormHome"), QStringLiteral("OvFormHome::GenerateFormCtrl load ui file failed"));
}
