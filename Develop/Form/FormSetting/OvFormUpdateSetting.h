#pragma once
// The update settings page: automatic update checks, their frequency and the update
// server, each saved at once, and a check started by hand. Hosted by the security page.
#include "OvFormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class OvServiceUpdateInterface;

class OvFormUpdateSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormUpdateSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    // Hours between checks for an index of the frequency list (336 outside it).
    static int hoursOfIndex(int index);
    int updateIntervalHours() const { return m_IntervalHours; }

public slots:
    virtual void slotChangeUpdateSettings();
    virtual void slotSetUpdateApplyStatus();
    virtual void slotManualUpdate();
    virtual void slotSetUpdateIntervalDays(int index);
    virtual void slotToMainSettingForm();
    virtual void slotAutoUpdate();
    // Shows where the user's last check stands (checking, up to date, found, failed...).
    void slotShowCheckResult();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    void initUpdateSetting();
    void bindUpdateCtrlSignal();
    static OvServiceUpdateInterface *getUpdateServiceInterface();
    void doHttpManualUpdate();
    void doNormalManualUpdate();
    void doHttpAutoUpdate();
    void doNormalAutoUpdate();
    void showHttpResult(bool automatic);

    QLabel *m_pLabelUpdateSetting = nullptr;
    QLabel *m_pLabelUpdateResult = nullptr;
    QLabel *m_pLabelServer = nullptr;
    QLineEdit *m_pServerAddress = nullptr;
    QCheckBox *m_pAutoUpdate = nullptr;
    QLabel *m_pLabelFrequence = nullptr;
    QComboBox *m_pFrequence = nullptr;
    QPushButton *m_pApplyUpdate = nullptr;
    QPushButton *m_pManualUpdate = nullptr;
    QPushButton *m_pBack = nullptr;
    QWidget *m_pWidgetUpdate = nullptr;
    int m_IntervalHours = 0;
};
