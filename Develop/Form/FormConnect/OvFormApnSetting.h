#pragma once
// The APN profile editor (form 44): creates a profile or shows and edits one. It checks
// the input and leaves the finished profile in its member; the caller reads it with
// GetApn() after an accepted exec() and hands it to the connection service. It never
// stores anything itself, and never logs a password.
#include "OvApnRecord.h"
#include "OvFormBase.h"

class OvServiceRasInterface;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

class OvFormApnSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormApnSetting(QWidget *parent = nullptr);

    void translateFormCtrl() override;

    virtual void setCurrentTitle(QString) {}

    // Used by the profile list, in its calling order.
    void setCurrentTabIndex(int index);
    void InitPageForCreateApn();
    void InitPageForEditApn(const OvApnRecord *record);
    void SetEditApnState(bool editable) { m_EditState = editable; }
    OvApnRecord GetApn() const { return m_Apn; }

    OvServiceRasInterface *GetServiceConnect() const;
    void SetPageContent();
    void SetApnInfo();
    void SetDnsInfo();
    void SetPdpAddrInfo();
    void setApnConnectType();
    void SetUsrPwdState(bool enabled);
    QString getNewApnName() const;
    bool isPdpTypeVisible() const;
    int getCurrentPdpType() const;
    bool IsUniqueApn(const QString &name, const QString &excluded) const;
    bool checkRequiredField() const;
    // The name typed, or the suggested one of a new profile when none was typed.
    QString enteredName() const;
    // The first field whose text holds a character no profile may carry; null when none.
    QLineEdit *fieldWithForbiddenChar() const;

    bool editState() const { return m_EditState; }
    QString nameAtOpening() const { return m_NameAtOpening; }

public slots:
    virtual void slotSaveUsrNmaePwd(bool checked);
    virtual void slotPAPAuthentication(int state);
    virtual void slotCHAPAuthentication(int state);
    virtual void slotAutoApnClicked(bool);
    virtual void slotAutoDNSClicked(bool);
    virtual void slotAutoPDPClicked(bool);
    virtual void slotOkButtonClicked();
    virtual void slotCancelButtonClicked();
    virtual void slotConfigNameLength(const QString &text);
    virtual void slotUsrNameLength(const QString &text);
    virtual void slotPasswordLength(const QString &text);
    virtual void slotApnAddressLength(const QString &text);

protected:
    virtual void limitLineEditLength(const QString &text, QLineEdit *edit, int limit);
    virtual void SetAccountInfo();
    virtual void SetAuthModeInfo();
    virtual void SetPdpTypeInfo();
    virtual void LockAPNSetting(bool editable);
    virtual int getApnConnecType() const;
    virtual int getCurrentAuthType() const;
    // A warning with an OK button; tests record it instead.
    virtual void warnUser(const QString &wordingId);

    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    OvApnRecord m_Apn;
    bool m_EditState = false;
    QString m_NameAtOpening;
    // A new profile's name when the user gives none (shown as the field's hint); empty
    // while a stored profile is edited.
    QString m_SuggestedName;

    QLineEdit *m_pEditName = nullptr;
    QLineEdit *m_pEditDialNumber = nullptr;
    QLineEdit *m_pEditUserName = nullptr;
    QLineEdit *m_pEditPassword = nullptr;
    QLineEdit *m_pEditApn = nullptr;
    QLineEdit *m_pEditPreferredDns = nullptr;
    QLineEdit *m_pEditAlternateDns = nullptr;
    QLineEdit *m_pEditPdpAddress = nullptr;
    QCheckBox *m_pCheckSaveUserPwd = nullptr;
    QCheckBox *m_pCheckAskUserPwd = nullptr;
    QCheckBox *m_pCheckPap = nullptr;
    QCheckBox *m_pCheckChap = nullptr;
    QRadioButton *m_pRadioAutoApn = nullptr;
    QRadioButton *m_pRadioManualApn = nullptr;
    QRadioButton *m_pRadioPap = nullptr;
    QRadioButton *m_pRadioChap = nullptr;
    QRadioButton *m_pRadioPpp = nullptr;
    QRadioButton *m_pRadioIp = nullptr;
    QRadioButton *m_pRadioIpv6 = nullptr;
    QRadioButton *m_pRadioIpv4v6 = nullptr;
    QRadioButton *m_pRadioAutoDns = nullptr;
    QRadioButton *m_pRadioManualDns = nullptr;
    QRadioButton *m_pRadioAutoPdp = nullptr;
    QRadioButton *m_pRadioManualPdp = nullptr;
    QRadioButton *m_pRadioRas = nullptr;
    QRadioButton *m_pRadioNdis = nullptr;
    QPushButton *m_pButtonOk = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLabel *m_pLabelApnAddress = nullptr;
    QLabel *m_pLabelPreferredDns = nullptr;
    QLabel *m_pLabelAlternateDns = nullptr;
    QLabel *m_pLabelPdpAddress = nullptr;
    QLabel *m_pLabelDialUpNumber = nullptr;
    QLabel *m_pLabelPdpType = nullptr;
    QWidget *m_pWidgetPdpType = nullptr;
    QTabWidget *m_pTabWidget = nullptr;
};
