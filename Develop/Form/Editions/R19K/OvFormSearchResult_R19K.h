#pragma once
// The R19K operator list: a page of the network tab's own stack. A forbidden operator
// is refused here without asking the modem; a registration shows the tab's animation
// and ends back on the list with its result.
#include "FormConnect/OvFormSearchResult.h"

class OvFormNetworkSetting_R19K;

class OvFormSearchResult_R19K : public OvFormSearchResult {
    Q_OBJECT
public:
    explicit OvFormSearchResult_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    void clearSearchResult();

public slots:
    void slotselectOneResult() override;
    void slotRegisterNetworkSuceess() override;
    void slotRegisterhNetworkFaied() override;
    virtual void slotResigterBtnStatus(const QModelIndex &index);
    void slotToMainSettingForm();

protected:
    void mouseMoveEvent(QMouseEvent *) override {}
    void generateFormByUiFile() override { OvFormSearchResult::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override { OvFormSearchResult::bindServiceSignal(); }
    void initFormCtrl() override;

private:
    static OvFormNetworkSetting_R19K *networkForm();
    bool isForbiddenRow(int row) const;

    QTableWidget *m_pTable = nullptr;
    QPushButton *m_pSelect = nullptr;
    QPushButton *m_pBack = nullptr;
};
