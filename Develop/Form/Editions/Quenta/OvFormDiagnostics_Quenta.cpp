// The Quenta diagnostics page (see the header).
#include "OvFormDiagnostics_Quenta.h"

#include "OvFormMain_Quenta.h"
#include "OvTopFormManager.h"

#include <QTableWidget>

namespace {
const QString kDiagnosticsPhoneRowKey = QStringLiteral("SettingDiagnostics_Sim_phonenum_Str");
} // namespace

OvFormDiagnostics_Quenta::OvFormDiagnostics_Quenta(OvFormBase *parent)
    : OvFormDiagnostics_R19K(parent)
{
}

void OvFormDiagnostics_Quenta::initFormCtrl() { OvFormDiagnostics_R19K::initFormCtrl(); }

void OvFormDiagnostics_Quenta::updateTableInfo(QTableWidget *table)
{
    if (!table)
        return;
    // No rows means nothing to write, and the cells keep what they show.
    const QVector<KeyValueStruct> rows = getDiagnosticsInfo(table);
    if (rows.isEmpty())
        return;
    // Only a form already made is looked up; without one the pointer is null and the phone row
    // becomes empty.
    const auto *main = qobject_cast<OvFormMain_Quenta *>(GetFormManager()->GetCachedForm(OvForms::Main));
    // Stops at the shorter of the two: with 5 entries and 3 table rows, only rows 0 to 2 are
    // written.
    for (int i = 0; i < rows.size() && i < table->rowCount(); ++i) {
        const bool phoneRow = table == m_pTableSim && rows[i].key == kDiagnosticsPhoneRowKey;
        const QString text = phoneRow ? (main ? main->getMyPhoneNumber() : QString()) : getWording(rows[i].value);
        // The table owns the new item and deletes the one it replaces.
        table->setItem(i, 1, new QTableWidgetItem(text));
    }
}

void OvFormDiagnostics_Quenta::updateTableWording(QTableWidget *table)
{
    OvFormDiagnostics_R19K::updateTableWording(table);
    updateTableInfo(table);
}

void OvFormDiagnostics_Quenta::showEvent(QShowEvent *event)
{
    OvFormDiagnostics_R19K::showEvent(event);
    // Only the SIM table holds a value taken from the main window.
    updateTableInfo(m_pTableSim);
}
