#pragma once
// The Quenta main window: the R19K window turned into an operator portal. Account,
// upgrade, help-call, FAQ and tools buttons, a web search box, the own number (from
// the SIM, else asked once by USSD while the SIM stays ready) and the web views of the
// side advertisement and the toolbar page, whose script reaches the window through
// sendLink. The web views come from the browser-engine module after the first show,
// so the window appears before the engine loads.
#include "OvFormMain_R19K.h"

#include <QBasicTimer>

#include <deque>
#include <functional>
#include <memory>

class OvQuentaToolbarBridge;
class OvWebPane;
class QLineEdit;
class QMenu;
class QUrl;
class OvWebContentRefresh;

class OvFormMain_Quenta : public OvFormMain_R19K {
    Q_OBJECT
public:
    // How long the USSD answer with the own number may take (ms).
    static constexpr int kOwnNumberAnswerMs = 20000;
    static constexpr const char *kOwnNumberCode = "*282#";
    enum OwnNumberQuery { QueryNotAsked = 0, QueryWaiting = 1, QueryDone = 2 };

    explicit OvFormMain_Quenta(OvFormBase *parent = nullptr);
    ~OvFormMain_Quenta() override;

    QString getMyPhoneNumber() const { return m_MyPhoneNumber; }
    bool getUssdComandStatus() const { return m_OwnNumberQuery != QueryWaiting; }
    int ownNumberQueryState() const { return m_OwnNumberQuery; }
    void setUssdSendModulButton(bool enabled);
    void setSmsWidgetFront();
    QMenu *toolsMenu() const { return m_pToolsMenu; }
    QAction *tcpConfigAction() const { return m_pActTcpConfig; }
    // The side and toolbar web views; null until made after the first paint.
    OvWebPane *sidePane() const { return m_pSidePane.get(); }
    OvWebPane *toolbarPane() const { return m_pToolbarPane.get(); }
    // The name under which the toolbar page reaches the window.
    static constexpr const char *kBridgeName = "OvFormMain_Quenta";
    // How long after the window is usable and the browser engine's libraries are
    // loaded (on a side thread, from the first paint on) the window makes its mini
    // window, SMS page and web views (ms), and how long after the first paint it makes
    // them without a modem that started.
    static constexpr int kWebViewsDelayMs = 300;
    static constexpr int kWebViewsWithoutModemMs = 3000;
    // The pause between two steps of that building (ms): the GUI thread answers the
    // user (and the modem) between them.
    static constexpr int kWebViewStepGapMs = 25;
    void setWebViewsDelay(int ms) { m_WebViewsDelayMs = ms; }
    // Tests shorten the answer timer.
    void setOwnNumberAnswerInterval(int ms) { m_OwnNumberAnswerMs = ms; }
    OvWebContentRefresh *webContentRefresh() const { return m_pWebContentRefresh; }

public slots:
    void slotSettingButtonClicked() override;
    void slotUssdButtonClicked() override;
    void slotMinimizeMainForm() override;
    void slotSimCardStatusChanged() override;
    void slotVoiceButtonClicked() override;
    void slotHomeButtonClicked() override;
    void setMainButtonStatus(bool enabled) override;

    virtual void slotSideAdLinkClicked(const QUrl &url);
    virtual void slotAccountButtonClicked();
    virtual void slotUpgradeButtonClicked();
    virtual void slotHelpCallButtonClicked();
    virtual void slotShowToolsMenu();
    // New web content is installed: the side view, the home page and the mini window
    // load their pages again.
    virtual void slotDealAllDownloadFolderFinished();
    virtual void slotGoogleSearch();
    virtual void slotNetworkStatusChanged();
    virtual void slotSetPhoneNumberFromUssd();
    virtual void slotTcpConfigButtonClicked();
    virtual void slotReadPhoneNumberAgain();
    virtual void slotFaqButtonClicked();
    // Called by the toolbar page's script.
    virtual void sendLink(const QString &link);

protected:
    void refreshMenu() override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The mini window stands for the main window while that is away: it goes when the
    // main window is back.
    void hideMiniWindow();
    void paintEvent(QPaintEvent *event) override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void setFormAttribute() override;

private:
    void setMyPhoneNumber(const QString &text);
    // The USSD page's title ("For Prepaid", "Recharge Online").
    void setUssdPageTitle(const QString &text);
    void openConfiguredUrl(const QString &key);
    void stopOwnNumberQuery();
    void showSimNumber();
    // The side and toolbar panes (no view yet) and the toolbar's bridge.
    void makeWebPanes();
    void buildWebViews();
    void buildToolbarView();
    void loadWebViewsSoon();
    void runNextWebViewStep();
    // The engine's start while the window is not yet usable (see paintEvent).
    void startEngineBeforeUsable();
    // The window is usable: the views are made once the engine is loaded.
    void onWindowUsable();
    void buildSmsPage();
    // The wording id saying why the side button has no target ("" when it has one).
    QString sideButtonMissingTipId(const QPushButton *button) const;
    void applySideButtonTargets();
    static QString faqPath();
    void releaseWebViews();

    QPushButton *m_pButtonAccount = nullptr;
    QPushButton *m_pButtonTools = nullptr;
    QPushButton *m_pButtonQuentaUssd = nullptr;
    QPushButton *m_pButtonUpgrade = nullptr;
    QPushButton *m_pButtonQuentaHome = nullptr;
    QPushButton *m_pButtonHelpCall = nullptr;
    QMenu *m_pToolsMenu = nullptr;
    QAction *m_pActOptions = nullptr;
    QAction *m_pActVoiceCall = nullptr;
    QAction *m_pActTcpConfig = nullptr;
    QAction *m_pActStk = nullptr;
    QPushButton *m_pButtonSearch = nullptr;
    QLineEdit *m_pEditSearch = nullptr;
    QWidget *m_pWidgetSearch = nullptr;
    QLabel *m_pLabelMyPhoneNumber = nullptr;
    QLabel *m_pLabelSimNumber = nullptr;
    QPushButton *m_pButtonFaq = nullptr;
    // The toolbar page's area; the web view fills it once the engine is loaded.
    QWidget *m_pToolbarArea = nullptr;
    QWidget *m_pSideArea = nullptr;
    std::unique_ptr<OvWebPane> m_pSidePane;
    std::unique_ptr<OvWebPane> m_pToolbarPane;
    OvQuentaToolbarBridge *m_pToolbarBridge = nullptr;
    bool m_WebViewsAsked = false;
    bool m_WebViewsDue = false;
    bool m_WebViewsShown = false;  // the window is usable
    bool m_EngineLoaded = false;   // the engine's libraries are loaded (or not to be)
    int m_WebViewsDelayMs = kWebViewsDelayMs;
    // What is left to build after the window is usable, one step a turn.
    std::deque<std::function<void()>> m_WebViewSteps;
    QString m_MyPhoneNumber;
    int m_OwnNumberQuery = QueryNotAsked;
    QBasicTimer m_OwnNumberTimer;
    int m_OwnNumberAnswerMs = kOwnNumberAnswerMs;
    QString m_NetworkNumber;  // the answer to "*282#" while the SIM stays ready
    bool m_AccountForUssd = false;
    OvWebContentRefresh *m_pWebContentRefresh = nullptr;
};
