#pragma once
// The contact editor (form 10): creates, edits or shows one contact of the PC store or
// of the SIM card, keeps every field within the limits of its store, and goes back to
// the phonebook page it came from (or to the SMS box it was opened from). A save that
// the service refuses keeps the page and the typed contact; a SIM write keeps it until
// the modem has answered.
#include "OvContactRecord.h"
#include "OvFormBase.h"
#include "OvSmsTypes.h"

class OvFormPhoneBook;
class OvServiceBase;
class OvServicePhonebookInterface;

class OvFormCreateContact : public OvFormBase {
    Q_OBJECT
public:
    // The phonebook page the editor returns to.
    enum RecordModes { ListMode = 0, ClassicMode = 1 };
    // The store whose limits apply.
    enum PhoneBook_Save_Position { SavePositionPc = 0, SavePositionSim = 1 };
    // The number kinds, as the phonebook service counts them.
    enum PhoneNumType { MobileNumber = 0, HomeNumber = 1, OfficeNumber = 2 };
    enum ContactStatus { StatusCreate = 0, StatusEditPc = 1, StatusEditSim = 2, StatusViewPc = 3, StatusViewSim = 4 };

    explicit OvFormCreateContact(QWidget *parent = nullptr);
    ~OvFormCreateContact() override;

    void translateFormCtrl() override;

protected:
    void showEvent(QShowEvent *event) override;
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

public:
    Q_INVOKABLE virtual void initFormForCreatPcContact(int groupId, const QString &number);
    Q_INVOKABLE virtual void initFormForCreatPcContact(const QString &number);
    Q_INVOKABLE virtual void initFormForCreatSimContact();
    Q_INVOKABLE virtual void initFormForCreatSimContact(const QString &number);
    Q_INVOKABLE virtual void initFormForEditContact();

public slots:
    virtual void slotPhonebookReady();
    virtual void slotSimCardRemoved();
    virtual void slotOkButtonClicked();
    virtual void slotCancelButtonClicked();
    virtual void slotPhotoButtonClicked();
    virtual void slotPcRadioButtonClicked();
    virtual void slotSimCardRadioButtonClicked();
    virtual void slotSoundScanButtonClicked();
    virtual void slotSoundPlayButtonClicked();
    virtual void slotValidateNameLength(const QString &text);
    virtual void slotValidateNumberLength(const QString &text);
    virtual void slotValidateHomeNumberLength(const QString &text);
    virtual void slotValidateOfficeNumberLength(const QString &text);
    virtual void slotValidateEmailLength(const QString &text);
    virtual void slotValidateNotesLength();

public:
    virtual void setMobilePhoneAndNameVisibleValue();
    virtual void readContactRecord(OvContactRecord record);
    virtual void getContactRecord(OvContactRecord &record);
    virtual void initForGroupComboBox();
    virtual void clearContactItems();
    virtual void initFormForEditPcContact(OvContactRecord record);
    virtual void initFormForViewPcContact(OvContactRecord record);
    virtual void phoneNumTextChanged(QLineEdit *edit, const QString &text, PhoneNumType kind);

    int getContactStatus() const { return m_ContactStatus; }
    bool getSimStatus() const;
    void setButtonStatus(bool editable);
    void viewRecord() { setButtonStatus(false); }
    void initFormForEditSimContact(OvContactRecord record);
    Q_INVOKABLE void initFormForViewContact();
    void initFormForViewSimContact(OvContactRecord record);
    QString getSimValidNameString(const QString &name);
    int getChoseGroupID() const;
    // Hand the contact to the service; false when it refused it at once.
    bool editRecord();
    bool creatRecord();
    void translateGroupCombox();
    bool checkRequiredField() const;
    bool checkEmail() const;
    Q_INVOKABLE void setNewContactPrivousState(SMS_BOX_TYPE box);
    void setNewContactPrivousMode(RecordModes mode) { m_RecordMode = mode; }
    // The by-name form of the above (the pages pass the mode as a number).
    Q_INVOKABLE void setNewContactPrivousMode(int mode) { m_RecordMode = RecordModes(mode); }
    Q_INVOKABLE void setRecordPhotoPath(const QString &path) { m_PortraitPath = path; }
    Q_INVOKABLE void setPhotoButtonImage(const QString &path);
    int getPhoneNameMaxLength(PhoneBook_Save_Position position);
    int getPhoneNumberMaxLength(PhoneBook_Save_Position position, PhoneNumType kind);
    int getEmaiMaxLength(PhoneBook_Save_Position position);
    static OvServiceBase *getServicePhoneBook();
    static OvServicePhonebookInterface *getServicePhoneBookInterface();

    // State, for the pages that follow this one and for tests.
    RecordModes recordMode() const { return m_RecordMode; }
    SMS_BOX_TYPE previousSmsBox() const { return m_PreviousSmsBox; }
    QString recordPhotoPath() const { return m_PortraitPath; }
    int simSlot() const { return m_SimSlot; }
    // A SIM write was sent and its answer is awaited.
    bool isSaving() const { return m_SavePending; }

private slots:
    void slotSaveHandled();
    void slotStoreFull();

private:
    // Save by status; true when the page may go back at once.
    bool saveByStatus();
    // Back to the phonebook page of the return mode.
    void returnToPhonebook();
    void showSaveFailed();
    void setPhotoButtonShown(bool shown, bool connected);
    void setRingButtonsEnabled(bool browse, bool play);
    void setSimOptionalFieldsWritable();
    void setRadioButtonsEnabled(bool enabled);
    void setStoreChecked(bool pc);
    void selectGroupByName(const QString &name);
    void setDefaultPortrait();
    void showStarsAndRadios(bool stars);
    void setSavingState(bool saving);
    OvFormPhoneBook *classicPage() const;
    QString groupName(int groupId) const;
    PhoneBook_Save_Position namePosition() const;
    PhoneBook_Save_Position fieldPosition() const;

    RecordModes m_RecordMode = ClassicMode;
    int m_SimSlot = -1;
    int m_ContactStatus = StatusCreate;
    int m_SavedGroupIndex = 0;
    QString m_PortraitPath;
    SMS_BOX_TYPE m_PreviousSmsBox = SMS_BOX_TYPE(24);
    bool m_SavePending = false;
    bool m_StoreFullSignalled = false;
    bool m_PhotoConnected = false;

    QRadioButton *m_pRadioPc = nullptr;
    QRadioButton *m_pRadioSim = nullptr;
    QLineEdit *m_pEditName = nullptr;
    QLineEdit *m_pEditMobile = nullptr;
    QLineEdit *m_pEditHome = nullptr;
    QLineEdit *m_pEditOffice = nullptr;
    QLineEdit *m_pEditEmail = nullptr;
    QLineEdit *m_pEditSound = nullptr;
    QTextEdit *m_pEditNotes = nullptr;
    QComboBox *m_pComboGroups = nullptr;
    QPushButton *m_pButtonOk = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonPhoto = nullptr;
    QPushButton *m_pButtonSoundScan = nullptr;
    QPushButton *m_pButtonPlay = nullptr;
    QLabel *m_pLabelName = nullptr;
    QLabel *m_pLabelMobile = nullptr;
    QLabel *m_pLabelNameStar = nullptr;
    QLabel *m_pLabelMobileStar = nullptr;
    QLabel *m_pLabelGroup = nullptr;
    // Says what the SIM takes when typing went past it.
    QLabel *m_pLabelLimitHint = nullptr;
    void showSimLimit(const char *wordingId, int max);
};
