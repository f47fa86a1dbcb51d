#pragma once
// The R19K contact picker of the SMS page (form 27): every contact in one list, one
// line per number with its own mark, a select-all box and the picked numbers as text.
// OK hands the picked numbers to the compose form by signalSelectCotactFinished and
// goes back to it; Cancel goes back without them. The call picker derives from it.
#include "FormPhoneBook/OvFormSelectContact.h"

#include <QAbstractItemModel>
#include <QList>
#include <QVariant>

class OvFormWatercolour;
class OvSelectContactListDelegate_R19K;
class QCheckBox;
class QTextEdit;

// The picked numbers: one {"0": name, "1": number} map per number, in row order and,
// within a contact, mobile, office, home.
using OvSelectContactItemList = QList<QVariant>;

class OvFormSelectContact_R19K : public OvFormSelectContact {
    Q_OBJECT
public:
    explicit OvFormSelectContact_R19K(QWidget *parent = nullptr);
    ~OvFormSelectContact_R19K() override;

    void translateFormCtrl() override;

    static QString getSelectContactString(const QList<QVariant> &items);
    int getSelectNumberCount() const;
    int getTotalNumberCount() const;
    void setCheckBoxAllState();
    void getSelectContactList(QList<QVariant> &items) const;
    void setSelectContactText();
    void initSelctContactData();
    const OvSelectContactItemList &pickedList() const { return m_PickedList; }
    QTableView *contactTable() const { return m_pTableAll; }

signals:
    void signalSelectCotactFinished(OvSelectContactItemList items);

public slots:
    void slotSelectRows() override {}
    void slotSearchFilterChanged(const QString &text) override;
    void slotPushButtonOKClicked() override;
    void slotPushButtonCancelClicked() override;
    void slotDoubleClickedAction(const QModelIndex &) override {}
    void slotPhonebookReady() override;
    virtual void slotSelectTableClicked(const QModelIndex &index);
    virtual void slotSelectAllContacts(int state);
    virtual void slotDeleteSearchContent();
    virtual void slotTableModelReset();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;

    // Whether the cursor is on the mark of the line that starts lineTop below the row.
    virtual bool isInSelectCheckBoxRect(const QModelIndex &index, int lineTop);
    virtual void waterSearchLineEdit();
    virtual void setSelectContactTableAttr();
    // The marked line of a click (its role), or 0 when the click hits no line.
    int clickedLineRole(const QModelIndex &index);
    // The row's cell in global coordinates.
    QRect globalCell(const QModelIndex &index) const;
    // The table's model and painter; the model's reset clears the select-all box.
    void attachTable(QAbstractItemModel *model, OvSelectContactListDelegate_R19K *painter);
    void clearSearchAndPicks();
    // OK's hand-over: each picker emits its own signal.
    virtual void emitSelectFinished(const OvSelectContactItemList &items);

    OvSelectContactItemList m_PickedList;
    OvSelectContactListDelegate_R19K *m_pListDelegate = nullptr;
    OvFormWatercolour *m_pWatercolour = nullptr;
    QCheckBox *m_pCheckBoxSelectAll = nullptr;
    QTextEdit *m_pTextEditSelected = nullptr;
    QPushButton *m_pButtonDelSearch = nullptr;
};
