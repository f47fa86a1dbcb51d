#pragma once
// The APN profile list (form 43, a page of the settings container): the profiles of
// the connection service with the default one marked, and add, view or edit, delete
// and set default. It owns no profile data: it reads the connection read-bean each
// time and every change goes through the connection service.
#include "OvApnRecord.h"
#include "OvConnectionTypes.h"
#include "OvFormBase.h"

#include <functional>

class OvFormApnSetting;
class OvServiceRasInterface;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

class OvFormConnectSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnectSetting(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    QString editWordingId() const { return m_EditWordingId; }

public slots:
    virtual void slotToAddApnForm();
    virtual void slotToEditApnForm();
    virtual void slotDelApn();
    virtual void slotSetDefaultApn();
    virtual void slotClickCheckBox(bool checked);
    virtual void slotCurrentRowChanged(int);
    virtual void slotConnectStatusChanged(DATA_CONNECT_STATE state);
    virtual void slotAddApnByMatched();
    virtual void slotConnectTypeChanged(bool);
    virtual void slotResetDefualtSettings();
    virtual void slotConnectFailed();
    // The modem's answer to a new default profile: the list shows the default it holds.
    virtual void slotDefaultApnSet(bool succeeded);
    // Called by the connect page with a name taken from the same profile list.
    void setDefaultApn(const QString &name);

public:
    virtual int DisplayDefaultApn();
    virtual void BindApnRecord(const OvApnRecord &record);
    // The read-bean's record of the current row; null when none.
    virtual OvApnRecord *GetCurrentApn();

    OvServiceRasInterface *getServiceConnect() const;
    void BindApnList();
    // Picks the row of the profile with that ID, when the list has one.
    void selectApnRow(int id);
    void movePopUpToMainCenter(OvFormBase &form);
    OvApnRecord *GetSelectedApn(const QString &name);
    void setApnConnecType();
    void setApnConnectSelectionStatus();
    void showFormApnConnectType();
    void setFormApnConnectTypeStatus();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    // The delete question; only 1 counts as yes. Tests answer it themselves.
    virtual int askUser(const QString &wordingId);
    // Runs the editor, blocking; its result code.
    virtual int runEditor(OvFormApnSetting &editor);
    // Tells the user that the database refused the profile.
    virtual void tellNotSaved();
    virtual void tellNotDeleted();

    // The editor's profile (accepted) is added, or written over profile `id`, off the
    // GUI thread. A change the database refuses is told, and the editor opens again
    // with what the user typed.
    void submitNewApn(OvFormApnSetting &editor);
    void submitApnEdit(OvFormApnSetting &editor, int id);
    // A profile change written: the list shows it; refused: told, then `again` runs.
    void slotApnWritten(int ticket, bool written);

    void showEditWording(const QString &wordingId);
    DATA_CONNECT_STATE connectState() const;
    bool isDefault(const OvApnRecord &record) const;

    QString m_EditWordingId;
    QListWidget *m_pApnList = nullptr;
    QPushButton *m_pButtonAdd = nullptr;
    QPushButton *m_pButtonEdit = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QPushButton *m_pButtonSetDefault = nullptr;
    QGroupBox *m_pGroupBox = nullptr;
    QCheckBox *m_pCheckMatchApn = nullptr;
    QRadioButton *m_pRadioRas = nullptr;
    QRadioButton *m_pRadioNdis = nullptr;
    QLabel *m_pLabelConnectionType = nullptr;
    QWidget *m_pWidgetConnectionType = nullptr;

private:
    // The change this page asked for last and waits for.
    void followApnWrite(void (OvFormConnectSetting::*tell)(), std::function<void()> again);
    int m_ApnWriteTicket = 0;
    void (OvFormConnectSetting::*m_TellRefused)() = nullptr;
    std::function<void()> m_AgainAfterRefusal;
};
