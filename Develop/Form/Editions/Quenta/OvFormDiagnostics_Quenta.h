#pragma once
// The Quenta diagnostics page: the R19K page whose SIM table shows, as the phone
// number, the own number the main window found (empty while it is unknown).
#include "OvFormDiagnostics_R19K.h"

class OvFormDiagnostics_Quenta : public OvFormDiagnostics_R19K {
    Q_OBJECT
public:
    explicit OvFormDiagnostics_Quenta(OvFormBase *parent = nullptr);

    void updateTableInfo(QTableWidget *table) override;
    // A language change writes the values again: the phone row stays the own number.
    void updateTableWording(QTableWidget *table) override;

protected:
    void initFormCtrl() override;
    // The own number may have come since the last refresh.
    void showEvent(QShowEvent *event) override;
};
