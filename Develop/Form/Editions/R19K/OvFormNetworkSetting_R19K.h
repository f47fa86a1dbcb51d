#pragma once
// The R19K network tab: the preferred mode from a box (with a band box for 3G only and
// LTE only), automatic or manual selection, and in manual selection a search whose
// animation and operator list show in the page's own stack. While a search or a
// registration runs the program is busy: the main window's function buttons, the
// settings page and the connect page are disabled until the result.
#include "FormConnect/OvFormNetworkSetting.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class OvFormNetworkSetting_R19K : public OvFormNetworkSetting {
    Q_OBJECT
public:
    explicit OvFormNetworkSetting_R19K(QWidget *parent = nullptr);
    // The list and the animation belong to the form registry: they leave the stack.
    ~OvFormNetworkSetting_R19K() override;

    void translateFormCtrl() override;
    void setFormNetworkMode() override;
    KIV_RAX_PREF_MODE getNetworkPrefMode() override;
    void startSearchAnimation() override;
    void stopSearchAnimation() override;

    void initNetWorkCtrlStatus(bool enabled);
    void initManualSearchStatus(bool manual);
    void addSubFormSettings(int formId);
    void initStackedForSearchResult();
    void selectSettingSubForm(int formId);
    int currentSubFormId() const { return m_CurrentSubForm; }
    void setRegisterFailedStatus();
    void setSearchingStatus(bool enabled);
    void translateCurrentForm();
    void clearManualSearchResult();
    void setBandSelectStatus(int position);
    int getCurrPrefBand();
    int getModePreBandByIndex(KIV_RAX_PREF_MODE mode, int index) const;
    void setFormNetBand();
    void initSelectBand();

public slots:
    void slotSearchNetworkSuceess() override;
    void slotSearchNetworkFaied() override { OvFormNetworkSetting::slotSearchNetworkFaied(); }
    void slotNetworkRequestFinished(int request, bool succeeded) override;
    void slotSimCardStatusChanged() override;
    void slotSerachNetworkModeChanged(bool manual) override;
    void slotConnectStatusChanged(DATA_CONNECT_STATE state) override;
    void slotConnectFailed() override;
    void slotCallStatusChanged() override;
    void slotDeviceRemoved() override;
    void slotResetDefualtSettings() override;

    virtual void slotNetworkPreferModeChanged(int item);
    virtual void slotNetworkPreferModeBandChanged(int item);
    virtual void slotManualSearchNetWork();
    virtual void slotToMainSettingForm();
    virtual void initModePreferenceComboBox();
    virtual void initModePreference();

protected:
    void generateFormByUiFile() override { OvFormNetworkSetting::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override { OvFormNetworkSetting::bindServiceSignal(); }
    void initFormCtrl() override;

    // Builds the mode captions, the mode box, the band captions (R19K); the Quenta
    // page has fixed captions and no bands.
    void buildModeBox(const QStringList &captions);
    void showModeItem(int item);
    bool idleAndDisconnected() const;
    void bandAnswered(bool succeeded);

    QComboBox *m_pModeBox = nullptr;
    QComboBox *m_pBandBox = nullptr;
    QRadioButton *m_pAutomatic = nullptr;
    QRadioButton *m_pManual = nullptr;
    QPushButton *m_pSearch = nullptr;
    QStackedWidget *m_pResultStack = nullptr;
    QLabel *m_pLabelSelectionMode = nullptr;
    QLabel *m_pLabelModePreference = nullptr;
    QLabel *m_pLabelNetwork = nullptr;
    QPushButton *m_pBack = nullptr;
    QStringList m_ModeCaptions;
    QStringList m_LteBands;
    QStringList m_UmtsBands;
    int m_CurrentSubForm = 52;
    // Set while the page shows the modem's mode: its toggles are no choice of the user's.
    bool m_ShowingMode = false;
    bool m_BandWaiting = false;
};
