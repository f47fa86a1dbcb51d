#pragma once
// The USSD shortcut editor (form 36): the loaded group's shortcuts in a list, and a
// name, a code and a description to add a shortcut or change or delete the one
// picked. Locked (viewing), adding or editing; presets can be neither edited nor
// deleted.
#include "OvFormBase.h"

class OvServiceUssdInterface;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QTextEdit;

class OvFormUssdEdit : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormUssdEdit(QWidget *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

    static OvServiceUssdInterface *getServiceUssdInterface();
    // A self-closing notice (3 s).
    static void popupPromptMessage(const QString &text);

    // Name and code editable, the description writable, or all locked.
    void setUssdEditEnabled(bool enabled);
    void setAddorDeleteItemStatus(bool adding) { m_IsAdding = adding; }
    bool isAdding() const { return m_IsAdding; }
    // Entering the page: empty fields, the group whose shortcuts are shown.
    void setInitUssdEditState(int groupId);
    int groupId() const { return m_GroupId; }

public slots:
    virtual void slotSelectUssdRowChanged();
    virtual void slotAddUssdItem();
    virtual void slotEditUssdItem();
    virtual void slotDelelteUssdItem();
    virtual void slotApplyUssdItemEdit();
    virtual void slotToUssdSendForm();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    int currentRow() const;
    // Fills the fields from the record fetched for the row.
    void showRecord(int row);
    void clearFields();
    // After a change was asked for: the list again, empty locked fields.
    void reloadLocked();
    // The service wrote or refused a change: a refusal of the one asked for last is
    // told, and a refused save gives back the fields as typed.
    void slotUssdRecordsWritten(int ticket, bool written);

    QPushButton *m_pButtonClose = nullptr;
    QListView *m_pListView = nullptr;
    QPushButton *m_pButtonApply = nullptr;
    QPushButton *m_pButtonAdd = nullptr;
    QPushButton *m_pButtonEdit = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QLineEdit *m_pLineEditName = nullptr;
    QLineEdit *m_pLineEditCode = nullptr;
    QTextEdit *m_pTextEditInfo = nullptr;
    bool m_IsAdding = false;
    int m_GroupId = 0;
    // The change asked for last and not written yet (0: none), what it was, and for a
    // save, the fields as typed.
    int m_WriteTicket = 0;
    bool m_WriteIsDelete = false;
    bool m_WriteWasAdding = false;
    QString m_TypedName;
    QString m_TypedCode;
    QString m_TypedInfo;
};
