#pragma once
// The diagnostics page: three two-column tables (network, hardware, SIM) laid out from
// the system settings service's read-bean, kept current (rows and values) by its
// refresh signal, and written on request to "diagnostics.txt" in the user's data
// folder, which is then opened with the desktop's viewer.
#include "OvFormBase.h"
#include "OvServiceSystemSettingBeanForUiRead.h"

class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

class OvFormDiagnose : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormDiagnose(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    virtual void updateTableInfo(QTableWidget *table);
    virtual void updateTableWording(QTableWidget *table);
    virtual QVector<KeyValueStruct> getDiagnosticsInfo(QTableWidget *table);

    // The folder and file the text goes to: the user's data folder, never the program's.
    static QString diagnosticsFolder();
    static QString diagnosticsFilePath();
    // The text written to the file.
    QString diagnosticsText();

public slots:
    void slotRefreshTableInfo(DIAGNOSTICS_TABLE_TYPE type);
    void slotOpenDiagnosticsTxt();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    // Opens the written file with the desktop's viewer; tests record it.
    virtual void openDiagnosticsFile(const QString &path);

    static void setTableAttr(QTableWidget *table);
    static void setItemText(QTableWidgetItem *item, const QString &text);
    static void createTableInfo(QTableWidget *table, int rows);
    void initTabViewInfo();
    void layoutRowsIfChanged(QTableWidget *table);
    QString getWording(const QString &id);
    void setButtonOpenTxtShow();

    QTableWidget *m_pTableNetwork = nullptr;
    QTableWidget *m_pTableHardware = nullptr;
    QTableWidget *m_pTableSim = nullptr;
    QTabWidget *m_pTabWidget = nullptr;
    QPushButton *m_pPushButtonOpen = nullptr;
};
