#pragma once
// The template picker: a small modal dialog listing the SMS templates, where the user
// adds, edits and deletes them and picks one to insert into the message being written
// (the compose form opens it). Two pages: the list with its buttons and the edit field.
#include "OvFormBase.h"

#include <QVector>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

class OvFormSmsMasterplate : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsMasterplate(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    // The ids of the selected templates, in the selection's order.
    QVector<int> GetSelectedContactsIdList() const;

public slots:
    void slotOKButtonClicked();
    void slotCancelButtonClicked();
    void slotOK2ButtonClicked();
    void slotCancel2ButtonClicked();
    void slotEditButtonClicked();
    void slotAddButtonClicked();
    void slotDeleteButtonClicked();
    void slotSelectSmsTemplate();
    // The service saved the last change (the list shows it) or not: what the user
    // typed for a refused one comes back to where it was typed.
    void slotTemplatesSaved(bool written);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void setTemplateTableViewModel();
    void UpdateWordingTableHeader();
    void showPage(int index);

    QPushButton *m_pButtonOK = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonOKPage2 = nullptr;
    QPushButton *m_pButtonCancelPage2 = nullptr;
    QPushButton *m_pButtonEdit = nullptr;
    QPushButton *m_pButtonAdd = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QLineEdit *m_pLineEditTemplate = nullptr;
    QLineEdit *m_pLineEditPage2 = nullptr;
    QTableView *m_pTableTemplates = nullptr;
    QStackedWidget *m_pStackedTemplate = nullptr;
    // The add or edit sent last and not saved yet.
    enum class Pending { None, Add, Edit };
    Pending m_Pending = Pending::None;
    QString m_PendingText;
};
