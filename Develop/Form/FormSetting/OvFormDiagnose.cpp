// The diagnostics page (see the header).
#include "OvFormDiagnose.h"

#include "OvConfigValue.h"
#include "OvWholeFile.h"
#include "OvTopFormManager.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>

namespace {
// Object-name id of "DiagnoseForm".
constexpr FormNameId kDiagnoseNameId = 64;
const QString kFileName = QStringLiteral("diagnostics.txt");
// Wording ids in tab order: index 0 is network, 1 hardware, 2 SIM. translateFormCtrl uses the
// index as the tab number and diagnosticsText as the section number, so these places must keep one
// order.
const QString kTitleIds[3] = {QStringLiteral("SettingDiagnostics_Network_title_Str"),
                              QStringLiteral("SettingDiagnostics_HardWare_title_Str"),
                              QStringLiteral("SettingDiagnostics_Sim_title_Str")};
} // namespace

OvFormDiagnose::OvFormDiagnose(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kDiagnoseNameId));
}

void OvFormDiagnose::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormDiagnose"), QStringLiteral("OvFormDiagnose::GenerateFormCtrl load ui file failed"));
}

void OvFormDiagnose::bindFormCtrlToWidget()
{
    m_pTableNetwork = child<QTableWidget>("tableWidgetNetwork");
    m_pTableHardware = child<QTableWidget>("tableWidgetHardware");
    m_pTableSim = child<QTableWidget>("tableWidgetSim");
    m_pTabWidget = child<QTabWidget>("tabWidgetDiagnose");
    m_pPushButtonOpen = child<QPushButton>("pushButtonOpen");
}

void OvFormDiagnose::bindCtrlSlot()
{
    if (m_pPushButtonOpen)
        connect(m_pPushButtonOpen, &QPushButton::clicked, this, &OvFormDiagnose::slotOpenDiagnosticsTxt);
}

void OvFormDiagnose::bindServiceSignal()
{
    if (auto *bean = getSystemSettingReadBean())
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalRefreshDiagnosticsTable, this,
                &OvFormDiagnose::slotRefreshTableInfo, Qt::UniqueConnection);
}

void OvFormDiagnose::initFormCtrl()
{
    if (m_pTabWidget)
        m_pTabWidget->setCurrentIndex(0);
    // Only empty cells are made here, sized from the bean's lists; names and values are written by
    // updateTableWording and later refreshes.
    initTabViewInfo();
    setButtonOpenTxtShow();
}

// Finds the list by comparing the pointer with the three bound tables. Null is turned away first:
// were the network table not bound, a null argument would otherwise match it. An unknown table,
// like a null bean, gives an empty list.
QVector<KeyValueStruct> OvFormDiagnose::getDiagnosticsInfo(QTableWidget *table)
{
    const OvServiceSystemSettingBeanForUiRead *bean = getSystemSettingReadBean();
    if (!bean || !table)
        return {};
    if (table == m_pTableNetwork)
        return bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK];
    if (table == m_pTableHardware)
        return bean->m_DiagnosticsTables[DIAGNOSTICS_HARDWARE];
    if (table == m_pTableSim)
        return bean->m_DiagnosticsTables[DIAGNOSTICS_SIM];
    return {};
}

// When GetWording gives no text for an id, the id itself is returned, so a value that is plain
// data and not a wording id is shown as it is rather than blank.
QString OvFormDiagnose::getWording(const QString &id)
{
    const QString text = GetWording(id);
    return text.isEmpty() ? id : text;
}

void OvFormDiagnose::setItemText(QTableWidgetItem *item, const QString &text)
{
    if (item)
        item->setText(text);
}

// Empties the table and gives both cells of each row an item, which the table then owns. The later
// setters go through item(row, column) and skip a null, so a cell without an item would stay
// blank.
void OvFormDiagnose::createTableInfo(QTableWidget *table, int rows)
{
    if (!table)
        return;
    table->clear();
    table->setColumnCount(2);
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 2; ++column)
            table->setItem(row, column, new QTableWidgetItem(QString()));
}

void OvFormDiagnose::setTableAttr(QTableWidget *table)
{
    if (!table)
        return;
    QHeaderView *header = table->horizontalHeader();
    // Stretching is switched off before measuring, or the stretched last column would count in the
    // header's length. Columns of 120 and 180 in a table 400 wide give 300, so the last one is
    // stretched; a total of 450 is left as measured.
    header->setStretchLastSection(false);
    table->resizeColumnsToContents();
    if (header->length() < table->width())
        header->setStretchLastSection(true);
}

void OvFormDiagnose::initTabViewInfo()
{
    for (QTableWidget *table : {m_pTableNetwork, m_pTableHardware, m_pTableSim})
        createTableInfo(table, int(getDiagnosticsInfo(table).size()));
}

void OvFormDiagnose::setButtonOpenTxtShow()
{
    SetCtrlVisible(m_pPushButtonOpen,
                   OvConfig::isOn({QStringLiteral("DiagnosticsConfig"), QStringLiteral("IsDispalyOpenTxtButton")}));
}

void OvFormDiagnose::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    if (m_pTabWidget)
        for (int i = 0; i < 3 && i < m_pTabWidget->count(); ++i)
            m_pTabWidget->setTabText(i, GetWording(kTitleIds[i]));
    for (QTableWidget *table : {m_pTableNetwork, m_pTableHardware, m_pTableSim})
        updateTableWording(table);
    if (m_pPushButtonOpen)
        m_pPushButtonOpen->setText(GetWording(QStringLiteral("SettingDiagnostics_pushButtonOpen_Str")));
}

// The service rebuilds its lists as the modem's state changes, and rows come and go
// with it (a connection, a SIM, a registration): when a list no longer matches its
// table, the table's rows are laid out again with their names before values go in.
void OvFormDiagnose::layoutRowsIfChanged(QTableWidget *table)
{
    const QVector<KeyValueStruct> rows = getDiagnosticsInfo(table);
    bool same = table->rowCount() == rows.size();
    // A row counts as the same only when its translated name matches, so a language change can
    // also lead to a new layout. Equal row counts alone are not enough, as one entry may have
    // replaced another.
    for (int i = 0; same && i < rows.size(); ++i)
        same = table->item(i, 0) && table->item(i, 0)->text() == GetWording(rows[i].key);
    if (same)
        return;
    createTableInfo(table, int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        setItemText(table->item(i, 0), GetWording(rows[i].key));
}

void OvFormDiagnose::updateTableWording(QTableWidget *table)
{
    if (!table)
        return;
    // The layout comes first so that each entry of the list has its row before anything is
    // written.
    layoutRowsIfChanged(table);
    const QVector<KeyValueStruct> rows = getDiagnosticsInfo(table);
    for (int i = 0; i < rows.size(); ++i) {
        setItemText(table->item(i, 0), GetWording(rows[i].key));
        setItemText(table->item(i, 1), getWording(rows[i].value));
    }
    setTableAttr(table);
}

// Writes the values only and expects the rows to be laid out already, as slotRefreshTableInfo does
// before the call. The columns are measured again because a new value may be wider.
void OvFormDiagnose::updateTableInfo(QTableWidget *table)
{
    if (!table)
        return;
    const QVector<KeyValueStruct> rows = getDiagnosticsInfo(table);
    for (int i = 0; i < rows.size(); ++i)
        setItemText(table->item(i, 1), getWording(rows[i].value));
    setTableAttr(table);
}

void OvFormDiagnose::slotRefreshTableInfo(DIAGNOSTICS_TABLE_TYPE type)
{
    QTableWidget *table = nullptr;
    switch (type) {
    case DIAGNOSTICS_NETWORK: table = m_pTableNetwork; break;
    case DIAGNOSTICS_HARDWARE: table = m_pTableHardware; break;
    case DIAGNOSTICS_SIM: table = m_pTableSim; break;
    }
    // Null covers both a type outside the three cases and a table that was not bound;
    // layoutRowsIfChanged uses the pointer without a check of its own.
    if (!table)
        return;
    layoutRowsIfChanged(table);
    updateTableInfo(table);
}

QString OvFormDiagnose::diagnosticsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString OvFormDiagnose::diagnosticsFilePath()
{
    const QString folder = diagnosticsFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(kFileName);
}

// Builds the text from the bean's lists, not from the cells, with the tables serving only as keys.
// Each section is a title line followed by lines of name, tab and value; rows of dots, 25 and then
// 24, part the sections.
QString OvFormDiagnose::diagnosticsText()
{
    QTableWidget *tables[3] = {m_pTableNetwork, m_pTableHardware, m_pTableSim};
    QString parts[3];
    for (int t = 0; t < 3; ++t) {
        parts[t] = GetWording(kTitleIds[t]) + QLatin1Char('\n');
        for (const KeyValueStruct &row : getDiagnosticsInfo(tables[t]))
            parts[t] += GetWording(row.key) + QLatin1Char('\t') + getWording(row.value) + QLatin1Char('\n');
    }
    return parts[0] + QLatin1Char('\n') + QString(25, QLatin1Char('.')) + QLatin1Char('\n') + parts[1] + QLatin1Char('\n') +
           QString(24, QLatin1Char('.')) + QLatin1Char('\n') + parts[2] + QLatin1Char('\n');
}

void OvFormDiagnose::slotOpenDiagnosticsTxt()
{
    const QString path = diagnosticsFilePath();
    if (path.isEmpty() || !QDir().mkpath(diagnosticsFolder()))
        return;
    QFile::setPermissions(diagnosticsFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The tables name the modem and the SIM: the file is the user's alone, written whole or not at all.
    QString why;
    if (!OvWholeFile::Write(path, diagnosticsText().toUtf8(), OvWholeFile::OwnerOnly, &why))
        WriteLog(QStringLiteral("OvFormDiagnose::slotOpenDiagnosticsTxt  ") + why, Ov_LOG_WARNING);
    // The test is for the file, not for the result of the write: after a failed write, a file left
    // from an earlier time is opened if there is one.
    if (QFileInfo::exists(path))
        openDiagnosticsFile(path);
}

void OvFormDiagnose::openDiagnosticsFile(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
