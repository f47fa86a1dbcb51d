#pragma once
// The R19K contact editor (form 10): name and mobile number always, home number, office
// number, e-mail and notes as rows the user adds from a menu and removes with a button
// each; the SIM offers only the rows its book can hold. Viewing a contact shows an SMS
// and a call button per number (calls only where the edition has them) and OK reads
// Edit; editing never changes the location, and every contact names a group. Fields,
// checks and saving are the base editor's.
#include "FormPhoneBook/OvFormCreateContact.h"

class OvFormWatercolour;
class QMenu;
class QVBoxLayout;

class OvFormCreateContact_R19K : public OvFormCreateContact {
    Q_OBJECT
public:
    explicit OvFormCreateContact_R19K(QWidget *parent = nullptr);
    ~OvFormCreateContact_R19K() override;

    void translateFormCtrl() override;

protected:
    void showEvent(QShowEvent *event) override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;

public:
    void initFormForEditContact() override;

public slots:
    void slotOkButtonClicked() override;
    void slotPcRadioButtonClicked() override;
    void slotSimCardRadioButtonClicked() override;

public:
    void setMobilePhoneAndNameVisibleValue() override;
    void initForGroupComboBox() override;

public slots:
    virtual void slotDelHomePhoneItem();
    virtual void slotDelOfficePhoneItem();
    virtual void slotDelEmailItem();
    virtual void slotDelNotesItem();
    virtual void slotAddHomePhoneItem();
    virtual void slotAddOfficePhoneItem();
    virtual void slotAddEmailItem();
    virtual void slotAddNoteItem();
    virtual void slotShowAddItemMenu();
    virtual void slotMobileNumberToSms();
    virtual void slotHomeNumberToSms();
    virtual void slotOfficeNumberToSms();
    virtual void slotMobileNumberToCall();
    virtual void slotHomeNumberToCall();
    virtual void slotOfficeNumberToCall();

public:
    virtual void initContactItem();
    virtual void createAddButtonMenu();
    virtual void showContactItems();
    virtual void setAddItemBtnVisible(bool visible);
    virtual void setContactViewToolPos();
    virtual void setPcEditCtrlStatus();
    virtual void waterContactNameAndNumber();

    void initCreateFormStatus();
    void setContactFormStatus(int status);

    // MainFunction/MainFunc_Call is "enabled" (the system-setting service's answer).
    static bool isCallSupported();

    // The optional rows (home, office, e-mail, notes) and their add-menu entries.
    QWidget *optionalRow(int row) const { return m_pRows[row]; }
    QAction *addAction(int row) const { return m_pAddActions[row]; }
    QMenu *addMenu() const { return m_pAddMenu; }
    QVBoxLayout *contactLayout() const { return m_pLayoutContact; }

private:
    void setCreateCtrlStatus();
    void setSimEditCtrlStatus();
    void setPcViewCtrlStatus();
    void setSimViewCtrlStatus();
    void setContactItemVisible(int row, bool visible);
    void addRow(int row);
    void delRow(int row);
    void setAddButtonStatus();
    void checkSimcardSupportExtraItem();
    void setContactViewToolVisible(bool visible);
    void setGroupItemVisible(bool visible);
    void setOkText(const char *wordingId);
    void smsTo(QLineEdit *field);
    void callTo(QLineEdit *field);

    QWidget *m_pRows[4] = {};
    QAction *m_pAddActions[4] = {};
    QPushButton *m_pDelButtons[4] = {};
    QPushButton *m_pSmsButtons[3] = {};
    QPushButton *m_pCallButtons[3] = {};
    QLineEdit *m_pNumberFields[3] = {};
    QLineEdit *m_pEditEmailR19K = nullptr;
    QTextEdit *m_pEditNotesR19K = nullptr;
    QLineEdit *m_pEditNameR19K = nullptr;
    QRadioButton *m_pRadioPcR19K = nullptr;
    QRadioButton *m_pRadioSimR19K = nullptr;
    QLabel *m_pLabelNameR19K = nullptr;
    QLabel *m_pLabelMobileR19K = nullptr;
    QLabel *m_pLabelGroupR19K = nullptr;
    QComboBox *m_pComboGroupsR19K = nullptr;
    QPushButton *m_pButtonOkR19K = nullptr;
    QWidget *m_pWidgetMobile = nullptr;
    QWidget *m_pWidgetAddBack = nullptr;
    QPushButton *m_pButtonAddItem = nullptr;
    QVBoxLayout *m_pLayoutContact = nullptr;
    QMenu *m_pAddMenu = nullptr;
    OvFormWatercolour *m_pNameHint = nullptr;
    OvFormWatercolour *m_pMobileHint = nullptr;
    const char *m_OkWordingId = "FormPhonebook_pushButtonOK_Str";
    bool m_MenuAnimation = false;
};
