/*
 * Leaving the log resets the table and disables Delete together, because the reset drops the
 * selection that Delete would work on; the data module then shows the graph.
 */
#include "OvFormConnectLog_R19K.h"

#include "FormData/OvFormDataModule.h"
#include "OvTopFormManager.h"

#include <QPushButton>
#include <QTableView>

OvFormConnectLog_R19K::OvFormConnectLog_R19K(QWidget *parent)
    : OvFormConnectLog(parent)
{
    m_HeaderSectionWidth = kColumnWidth;
}

void OvFormConnectLog_R19K::slotBackToPreForm()
{
    SetCtrlEnabled(m_pButtonDelete, false);
    if (m_pTable)
        m_pTable->reset();
    if (auto *module = qobject_cast<OvFormDataModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::DataModule)))
        module->slotToDataGraph();
}
