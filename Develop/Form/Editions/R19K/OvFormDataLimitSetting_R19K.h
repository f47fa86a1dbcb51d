#pragma once
// The R19K data-limit page: the limit on or off, its amount, and two warnings chosen
// as percentages from two boxes built against each other, so the first warning always
// stays below the second. Cancel goes back to the traffic graph.
#include "FormData/OvFormDataLimitSetting.h"
#include "OvWarnPercentRules.h"

class QComboBox;
class QLabel;

class OvFormDataLimitSetting_R19K : public OvFormDataLimitSetting {
    Q_OBJECT
public:
    explicit OvFormDataLimitSetting_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    const OvWarnPercentRules::Bounds &bounds() const { return m_Bounds; }

    void translateWarnComboBox();
    void setWarnComboBoxCurrentIndex(QComboBox *box, int value);
    void clearWarnComboBoxValue(QComboBox *box);
    void assembleFirstWarnComboBox(int secondWarn);
    void assembleSecondWarnComboBox(int firstWarn);
    static int getWarnComboBoxCurrentValue(QComboBox *box);

public slots:
    void slotApplyVolumeLimit(int state) override;
    void slotLimitSettingCancel() override;
    virtual void slotFirstWarnComboBoxIndexChanged(int index);
    virtual void slotSecondWarnComboBoxIndexChanged(int index);

protected:
    void saveLimitWarnType() override;
    void generateFormByUiFile() override { OvFormDataLimitSetting::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;

private:
    void fillWarnComboBox(QComboBox *box, const QList<int> &percents);
    void connectWarnBoxes(bool on);

    OvWarnPercentRules::Bounds m_Bounds;
    QLabel *m_pLabelMonthDay = nullptr;
    QLabel *m_pLabelFirstWarn = nullptr;
    QLabel *m_pLabelSecondWarn = nullptr;
    QComboBox *m_pFirstWarn = nullptr;
    QComboBox *m_pSecondWarn = nullptr;
};
