#pragma once
// The SIM toolkit page (form 33): the card's current menu with its title, and Back,
// Main menu and Select. The card's texts go to message boxes and its input and key
// requests to the input dialog (form 59), all as plain text.
#include "OvFormBase.h"

class OvServiceStkInterface;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class OvFormStk : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormStk(QWidget *parent = nullptr);

    // Only the three buttons' wordings (and the page title).
    void translateFormCtrl() override;

public slots:
    virtual void slotItemDoubleClicked(QListWidgetItem *item);
    virtual void slotStkMenuChanged();
    virtual void slotStkDisplayText();
    virtual void slotBackClicked();
    virtual void slotGetMainMenuClicked();
    virtual void slotStkReady();
    virtual void slotStkUnready();
    virtual void slotSelectOneMenuItem();
    virtual void slotStkInputString();
    virtual void slotOneItemClicked();
    // The card asks for one key.
    virtual void slotStkInputKey();
    // The main-menu request failed on the modem.
    virtual void slotStkMenuRequestFailed();

public:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

protected:
    static OvServiceStkInterface *stkService();
    void bindMenu();
    void changeMenu();
    void selectOneMenuItem(QListWidgetItem *item);
    void setPushButtonBackState();
    // Runs the input dialog with the bean's prompt and limits; the text, or null when
    // the user dismissed it.
    bool askForInput(QString &answer);

    QListWidget *m_pListMenu = nullptr;
    QLineEdit *m_pLineEditTitle = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QPushButton *m_pButtonMainMenu = nullptr;
    QPushButton *m_pButtonSelect = nullptr;
};
