#pragma once
// The data-limit settings page: the limit on or off; counted from a date or in a
// daily, weekly or monthly cycle; a data volume or a connected time; the warnings.
// Apply hands the whole setting to the connection service, which stores it; Cancel
// shows the stored setting again.
#include "OvConnectionTypes.h"
#include "OvFormBase.h"

class OvServiceRasInterface;
class QDateEdit;
class QWidget;

class OvFormDataLimitSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormDataLimitSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    virtual void slotApplyVolumeLimit(int state);
    virtual void slotSelectComAcumulation();
    virtual void slotSelectCycleStatis();
    virtual void slotSelectVolumeType();
    virtual void slotSelectTimeType();
    virtual void slotSaveDataLimitInfo();
    virtual void slotLimitSettingCancel();
    virtual void slotLimitSettingStateChanged();

protected:
    virtual void saveLimitWarnType();
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

    // A self-closing notice; tests record it.
    virtual void notifyUser(const QString &text);
    // The record Apply hands to the service; an edition's page adds its own fields.
    ConnectDataLimitControl &limitControl() { return m_Control; }

private:
    OvServiceRasInterface *getServiceConnect() const;
    void initDateEditComAccumulation(const QDate &date);
    void initComboBoxWeekDayAndMonthDay(int weekIndex, int monthIndex);
    void initComboBoxVolumeUnit(const QString &unit);
    void updateWordingWeekCombox();
    void setLimitCtrlDisabled();
    void setLimitCtrlEnabled();
    void saveLimitCtrlMsg();
    void saveLimitMarkDay();
    void saveLimitDataType();
    bool isValidData();

    QCheckBox *m_ApplyLimit = nullptr;
    QRadioButton *m_ComAccum = nullptr, *m_CycleStatis = nullptr;
    QRadioButton *m_CycleDay = nullptr, *m_CycleWeek = nullptr, *m_CycleMonth = nullptr;
    QComboBox *m_WeekDay = nullptr, *m_MonthDay = nullptr;
    QRadioButton *m_TypeData = nullptr, *m_TypeTime = nullptr;
    QLineEdit *m_LimitData = nullptr, *m_LimitTime = nullptr;
    QPushButton *m_Apply = nullptr, *m_Cancel = nullptr;
    QDateEdit *m_DateEdit = nullptr;
    QCheckBox *m_WarnBefore = nullptr, *m_WarnReached = nullptr;
    QLabel *m_LabelLimitData = nullptr;
    QComboBox *m_VolUnit = nullptr;
    ConnectDataLimitControl m_Control;
};
