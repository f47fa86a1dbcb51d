#pragma once
// The R19K searching and registering animation: a page of the network tab's own stack
// whose title says what runs (searching or registering).
#include "FormConnect/OvFormSearchNetwork.h"

class OvFormSearchNetwork_R19K : public OvFormSearchNetwork {
    Q_OBJECT
public:
    explicit OvFormSearchNetwork_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    void setSearchLabelTitle(const QString &wordingId) { m_TitleId = wordingId; }
    QString searchLabelTitle() const { return m_TitleId; }

protected:
    void generateFormByUiFile() override { OvFormSearchNetwork::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override { OvFormSearchNetwork::initFormCtrl(); }

private:
    QLabel *m_pLabelManualSearch = nullptr;
    QString m_TitleId = QStringLiteral("NetworkSettings_labelSearching_Str");
};
