#pragma once
// The R19K contact picker of the call page (form 28): the same list and .ui as the SMS
// picker, but one number at most is marked (a click anywhere on a number's line marks
// it), no select-all box and no check-box pictures. OK hands the number to the call
// form and goes back to the call page.
#include "OvFormSelectContact_R19K.h"

class OvFormSelectContactCall_R19K : public OvFormSelectContact_R19K {
    Q_OBJECT
public:
    explicit OvFormSelectContactCall_R19K(QWidget *parent = nullptr);

signals:
    void signalSelectCotactFinished(OvSelectContactItemList items);

public slots:
    void slotPushButtonCancelClicked() override;
    void slotSelectTableClicked(const QModelIndex &index) override;
    virtual void resetAllContactTableView();

protected:
    bool isInSelectCheckBoxRect(const QModelIndex &index, int lineTop) override;
    void setSelectContactTableAttr() override;
    void emitSelectFinished(const OvSelectContactItemList &items) override;

private:
    OvSelectContactListDelegate_R19K *m_pCallDelegate = nullptr;
};
