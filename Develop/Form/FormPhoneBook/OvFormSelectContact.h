#pragma once
// The contact picker (form 27): all contacts of one store on the left, the contacts
// picked so far on the right, a store chooser and a search box. The compose form opens
// it to pick any number of recipients; the dial pad opens it to pick one number. Both
// lists live in the phonebook read-bean; the picker only selects rows and asks the
// phonebook service to fill and move them.
#include "OvFormBase.h"

class OvPhoneBookDelegate;
class OvPhoneBookHeaderDelegate;
class OvServicePhonebookInterface;
class QComboBox;
class QItemSelection;
class QModelIndex;
class QTableView;

class OvFormSelectContact : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSelectContact(QWidget *parent = nullptr);
    ~OvFormSelectContact() override;

public slots:
    void translateFormCtrl() override;

public:
    // Fills the left list with the PC contacts and empties the picked list.
    void resetModel();
    // true: one contact for the dial pad; false: any number for the compose form.
    void SetLimitSelectedCount(bool single) { m_SingleSelect = single; }
    // Both tables: single selection when true, one contiguous range when false.
    void setContactSelectionMode(bool single);
    bool isSingleSelect() const { return m_SingleSelect; }
    QString resultText() const { return m_ResultText; }

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void showEvent(QShowEvent *event) override;

public slots:
    virtual void slotSelectRows();
    virtual void slotMouseEntered(const QModelIndex &index);
    virtual void slotSearchFilterChanged(const QString &text);
    virtual void slotPushButtonOKClicked();
    virtual void slotPushButtonCancelClicked();
    virtual void slotDoubleClickedAction(const QModelIndex &index);
    virtual void slotContactRightMove();
    virtual void slotContactLeftMove();
    virtual void slotContactLocationChanged(int index);
    virtual void slotPhonebookReady();
    virtual void slotSimCardRemoved();
    virtual void slotAllViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    virtual void slotSelectViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

public:
    virtual void setTableViewProperty(QTableView *table);
    static OvServicePhonebookInterface *getServicePhoneBookInterface();

protected:
    // The check column mirrors the selection: newly selected cells (not the check
    // column itself) check their row, deselected ones uncheck it.
    static void setTableSelectionState(QTableView *table, const QItemSelection &selected,
                                       const QItemSelection &deselected);
    // The rows selected in the table, in the order they were selected.
    static QVector<int> selectedRows(QTableView *table);
    // The mobile numbers of the rows, each followed by ";".
    static QString numbersOf(QTableView *table, const QVector<int> &rows);
    void fillLocationBox();

    QLineEdit *m_pLineEditSearch = nullptr;
    QComboBox *m_pComboBoxLocation = nullptr;
    QTableView *m_pTableSelected = nullptr;
    QTableView *m_pTableAll = nullptr;
    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonRightMove = nullptr;
    QPushButton *m_pButtonLeftMove = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QString m_ResultText;
    OvPhoneBookDelegate *m_pRowDelegate = nullptr;
    OvPhoneBookHeaderDelegate *m_pHeaderDelegate = nullptr;
    bool m_SingleSelect = false;
};
