#pragma once
// A small floating row of up to five picture buttons that a list form shows beside the
// row under the mouse. A click emits the button's index and the row, then the toolbar
// hides; it also hides when the mouse leaves its parent.
#include "OvFormBase.h"

#include <QModelIndex>

class QAbstractItemView;
class QButtonGroup;
class QPushButton;

using ToolbarItem = int;

class OvFormToolbar : public OvFormBase {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 5;

    OvFormToolbar(OvFormBase *parent, FormNameId nameId);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }
    void SetItemNumber(int n);
    int itemNumber() const { return m_ItemNumber; }
    void SetToolItemPic(const QStringList &normal, const QStringList &hover);
    QString GetButtonStyleSheet(const QString &normal, const QString &hover) const;
    void SetItemTooltip(const QStringList &tips);
    void SetToolItemStatus(const QStringList &status);
    QAbstractButton *GetItemButton(int id) const;
    void SetModelIndex(const QModelIndex &index) { m_ModelIndex = index; }
    // Moves the toolbar to the right end of the view's row under the pointer, `top` px
    // below the row's top and `rightGap` px before the row's end (room for a check box
    // there): the rest of the row stays free for the click that opens it.
    void placeAtRowEnd(const QAbstractItemView *view, const QModelIndex &index, int top, int rightGap = 6);
    void show();
    void processButttonAction(ToolbarItem item);

signals:
    void signalToolbarItemAction(ToolbarItem item, QModelIndex index);

public slots:
    virtual void slotButtonAction1() { processButttonAction(0); }
    virtual void slotButtonAction2() { processButttonAction(1); }
    virtual void slotButtonAction3() { processButttonAction(2); }
    virtual void slotButtonAction4() { processButttonAction(3); }
    virtual void slotButtonAction5() { processButttonAction(4); }

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void AddButtonToGroup(QButtonGroup *group, QPushButton *button, int id);

    QPushButton *m_pButtons[kButtonCount] = {};
    QModelIndex m_ModelIndex;
    QButtonGroup *m_pButtonGroup;
    int m_ItemNumber = 0;
};
