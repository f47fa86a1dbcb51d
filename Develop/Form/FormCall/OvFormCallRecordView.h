#pragma once
// The call detail page (form 70): every call of one number, of all types, newest
// first, under the contact's name and the number; buttons dial it, write an SMS to
// it, save it as a contact, delete the checked calls and go back to the history.
// The rows live in the voice read-bean's per-number model.
#include "OvFormBase.h"

#include <QModelIndexList>
#include <QVariantMap>

class OvFormCallRecordViewDelegate;
class OvServiceVoiceInterface;
class QCheckBox;
class QTableView;

class OvFormCallRecordView : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormCallRecordView(QWidget *parent = nullptr);
    ~OvFormCallRecordView() override;

    void translateFormCtrl() override;

public slots:
    virtual void slotDialCall();
    virtual void slotSendMessage();
    virtual void slotSaveNumber();
    virtual void slotBackDisplayCallRecord();
    virtual void slotSelectAllAction(bool checked);
    virtual void slotChangeCheckState(const QModelIndex &index);
    virtual void slotDeleteSelectedRecord();

public:
    // Shows the calls of a number (the container calls it when it opens the page).
    Q_INVOKABLE void initRecordViewListData(const QString &name, const QString &number);
    void setCallRecordViewListAttr();
    OvServiceVoiceInterface *getServiceVoice() const;
    bool isInCheckRect(const QModelIndex &index) const;
    void changeOneItemCheckState(const QModelIndex &index);
    int getCurrentModelRowCount() const;
    QModelIndexList getSelectedModelIndexList() const;
    void setCheckBoxSelectedState();
    void updateTableStatus();
    void deleteOneCallRecord(QVariantMap map);
    void setEnabledStatus(bool enabled);
    QString shownName() const { return m_Name; }
    QString shownNumber() const { return m_Number; }

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

    QString m_Name;
    QString m_Number;
    OvFormCallRecordViewDelegate *m_pDelegate = nullptr;
    QPushButton *m_pButtonCall = nullptr;
    QPushButton *m_pButtonSms = nullptr;
    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonDelSelected = nullptr;
    QCheckBox *m_pCheckSelectAll = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QTableView *m_pTable = nullptr;
    QLabel *m_pLabelName = nullptr;
    QLabel *m_pLabelNumber = nullptr;
};
