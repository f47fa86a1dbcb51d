#include "OvFormWelcome.h"

#include "OvTopFormManager.h"

namespace {
// Object-name id of "WelcomeForm".
constexpr FormNameId kWelcomeNameId = 79;
} // namespace

OvFormWelcome::OvFormWelcome(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kWelcomeNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // Transparent parts of the picture show the desktop.
    setAttribute(Qt::WA_TranslucentBackground);
}

void OvFormWelcome::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormWelcome"), QStringLiteral("OvFormWelcome::GenerateFormCtrl load ui file failed"));
}
