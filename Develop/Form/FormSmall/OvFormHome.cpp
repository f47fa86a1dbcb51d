#include "OvFormHome.h"

#include "OvTopFormManager.h"

namespace {
// Object-name id of "HomeForm".
constexpr FormNameId kHomeNameId = 2;
} // namespace

OvFormHome::OvFormHome(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kHomeNameId));
}

void OvFormHome::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormHome"), QStringLiteral("OvFormHome::GenerateFormCtrl load ui file failed"));
}
