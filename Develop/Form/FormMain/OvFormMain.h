#pragma once
// The main window: a frameless window with a title bar (menu, minimise, close), a row
// of function buttons, one page area and a strip of status indicators (device, SIM,
// signal, network type, roaming, operator, provider name, data connection) that follow
// the read-beans.
#include "OvFormBase.h"
#include "OvSystemTrayIcon.h"

#include <QPointer>

class OvStackedWidget;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

class OvFormMain : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormMain(OvFormBase *parent = nullptr);
    ~OvFormMain() override;

    void translateFormCtrl() override;

    // Shows the page of the id and remembers the page before it; returns that one.
    int setFrontWidget(int formId);
    int getCurFormId() const { return m_CurFormId; }
    void setPreFromId(int formId) { m_PreFormId = formId; }
    // The top-left point that centres a widget of the size on this window, or (0, 0)
    // while the window is hidden.
    QPoint getPopUpWindowShowPos(QSize size) const;
    // Ends the program, asking first when asked to.
    void closeMainForm(bool askUser);
    OvSystemTrayIcon *getAppTrayIcon() const { return m_pAppTrayIcon; }

public slots:
    void slotSetFrontWidget(FormId formId) { setFrontWidget(formId); }
    void slotBackToPreForm();
    void slotMinimizeMainForm();
    void slotCloseButtonClick();
    void slotRefreshNetworkStatus();
    void slotDeviceStatusChanged();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    void bindFunctionButton(const char *name, FormId page);

    QPushButton *m_pButtonClose = nullptr;
    QPushButton *m_pButtonMinimize = nullptr;
    QStackedWidget *m_pStackedMainFunc = nullptr;
    OvStackedWidget *m_pMainStack = nullptr;
    QLabel *m_pLabelMainTitle = nullptr;
    QLabel *m_pLabelDatacardStatus = nullptr;
    QLabel *m_pLabelSimStatus = nullptr;
    QLabel *m_pLabelSignal = nullptr;
    QLabel *m_pLabelNetworkType = nullptr;
    QLabel *m_pLabelRoamStatus = nullptr;
    QLabel *m_pLabelOperator = nullptr;
    QLabel *m_pLabelSpn = nullptr;
    QPointer<OvSystemTrayIcon> m_pAppTrayIcon;
    int m_CurFormId = -1;
    int m_PreFormId = -1;
};
