#pragma once
// The R19K connection log: the base log with narrower columns, whose back button
// returns to the traffic graph.
#include "FormConnect/OvFormConnectLog.h"

class OvFormConnectLog_R19K : public OvFormConnectLog {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 71;

    explicit OvFormConnectLog_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override { OvFormConnectLog::translateFormCtrl(); }

public slots:
    void slotBackToPreForm() override;

protected:
    void generateFormByUiFile() override { OvFormConnectLog::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override { OvFormConnectLog::bindFormCtrlToWidget(); }
    void bindCtrlSlot() override { OvFormConnectLog::bindCtrlSlot(); }
    void initFormCtrl() override { OvFormConnectLog::initFormCtrl(); }
};
