/*
 * Shows a small tool window that stays above the others until its close button is clicked. The
 * button must have been looked up before bindCtrlSlot can connect it, and its click ends in the
 * base form's closeDiagWithReject.
 */
#include "OvFormAbout.h"

#include "OvTopFormManager.h"

#include <QPushButton>

namespace {
// Object-name id of "AboutForm".
constexpr FormNameId kAboutNameId = 80;
} // namespace

OvFormAbout::OvFormAbout(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kAboutNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // A frameless window has no title bar to move it by.
    EnableDrag(true);
}

void OvFormAbout::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormAbout"), QStringLiteral("OvFormAbout::GenerateFormCtrl load ui file failed"));
}

void OvFormAbout::bindFormCtrlToWidget()
{
    m_pButtonClose = child<QPushButton>("pushButtonClose");
}

void OvFormAbout::bindCtrlSlot()
{
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormAbout::slotClose);
}

void OvFormAbout::slotClose()
{
    closeDiagWithReject();
}
