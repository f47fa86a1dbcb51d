/*
 * Fills in the base form's build steps from the class name given at construction: it picks the .ui
 * file and prefixes the failure log line, then the close button found there is wired to reject the
 * dialog.
 */
#include "OvFormPlaceholder.h"

#include "OvTopFormManager.h"

#include <QPushButton>

OvFormPlaceholder::OvFormPlaceholder(const QString &className, FormNameId nameId, QWidget *parent)
    : OvFormBase(parent)
    , m_ClassName(className)
{
    setObjectName(OvTopFormManager::GetFormObjName(nameId));
}

void OvFormPlaceholder::generateFormByUiFile()
{
    generateFromUiFile(m_ClassName, m_ClassName + QStringLiteral("::GenerateFormCtrl load ui file failed"));
}

void OvFormPlaceholder::bindFormCtrlToWidget()
{
    m_pButtonClose = child<QPushButton>("pushButtonClose");
}

void OvFormPlaceholder::bindCtrlSlot()
{
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormPlaceholder::closeDiagWithReject);
}
