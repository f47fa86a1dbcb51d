#pragma once
// The R19K main window: the base window in two heights, collapsed (title, status
// strip, connect page, expand button) and expanded (the function bar and the page
// area below), with a sliding function bar whose selector follows the chosen page,
// its own page set, its start page from the configuration and its own signal,
// roaming and operator display. Without animations every change applies at once.
#include "FormMain/OvFormMain.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class OvFormMain_R19K : public OvFormMain {
    Q_OBJECT
public:
    // The function buttons in the order of the bar (and of the selector positions).
    enum MainFunctionItem { ItemData, ItemSms, ItemPhonebook, ItemCall, ItemCallHis, ItemSettings, ItemUssd, ItemStk,
                            ItemHome, ItemCount };

    static constexpr int kExpandedHeight = 653;
    static constexpr int kCollapsedHeight = 188;
    // Width of one item of the function bar; the bar slides by this much.
    static constexpr int kItemStep = 84;
    // More items than this make the bar slide.
    static constexpr int kVisibleItems = 4;
    static const QSize WIN_EXPAND_SIZE_R19K;
    static const QSize WIN_MINI_SIZE_R19K;
    static const QSize BTN_MOUSE_IN_SIZE_R19K;
    static const QSize BTN_MOUSE_OUT_SIZE_R19K;

    explicit OvFormMain_R19K(OvFormBase *parent = nullptr);
    ~OvFormMain_R19K() override;

    void translateFormCtrl() override;

    bool isExpanded() const { return m_IsExpanded; }
    int mainFunctionItemCount() const { return m_MainFunctionItemCount; }
    // Where the selector goes for an item ((0, 0) for a missing button).
    QPoint selectorPosition(MainFunctionItem item) const { return m_SelectorPos[item]; }
    // The window's position for expanding: kept when the expanded window fits the
    // available area, else moved to y = (available height - expanded height) / 2.
    static QPoint adjustedPosition(const QRect &window, const QRect &available, int expandedHeight);
    QPoint adjustMainFormPos() const;
    // InitFormId of the configuration to a page id.
    static int initFormIdFromConfig(const QString &value);

public slots:
    void slotNewSmsButtonClicked(const QString &number) override;
    void slotPbButtonClicked() override;
    void slotSmsButtonClicked() override;
    void slotSettingButtonClicked() override;
    void slotSmsSaveButtonClicked(const QString &number) override;
    void slotSmsSaveButtonClicked(const QString &number, int location) override;
    void slotDiagnoseForm() override;
    void slotNewReciveSMSClicked() override;
    void slotBackToPreForm() override;
    void slotCallWithNumber(const QString &number) override;
    void slotUssdButtonClicked() override;
    void slotDeviceStatusChanged() override;
    void slotVoiceButtonClicked() override;
    void slotHomeButtonClicked() override;
    void slotStkButtonClicked() override;
    virtual void slotHasNewIncomingCall();
    void slotCallingSignClicked() override;
    void slotMissedCallSignClicked() override;

    virtual void slotMainFormExpand();
    virtual void slotDataButtonClicked();
    virtual void slotMoveLeftButtonClicked();
    virtual void slotMoveRightButtonClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
    void customEvent_AnimationFinished(QEvent *event) override;
    void addMainStackedWidget() override;
    void showNetworkInfo() override;
    int getInitFormId() override;
    QPixmap getSignalLevelPixmap(int level) override;

    // Collapsed, the window shows no page: its first page is built when it expands.
    bool pagesOnScreenAtStart() const override { return m_IsExpanded; }
    virtual void addConnectFormStackedWidget();
    virtual void setFormAttribute();
    virtual int getMainFunctionItemCount();
    virtual QString getOperatorAndSpn();
    virtual void setSignalLevelStatus();
    // A window that is always at its full height (the Quenta window) counts as expanded,
    // so nothing that needs the pages resizes it.
    void setExpanded(bool expanded) { m_IsExpanded = expanded; }
    // Brings a section page back to where it starts (its list, its dial pad, its first
    // sub-page) and shows it: a function button never leaves the user on a sub-page
    // opened before.
    void openSection(int formId);

private:
    void setMainFormBack(QSize size, const char *panel);
    void setExpandBtnIcon(const QString &enabled, const QString &hover);
    void setCollapsedLook();
    void setExpandedLook();
    // Places the shown buttons and their captions one item apart and records where
    // the selector goes for each.
    void layoutMainFunctionItems();
    void initMoveButtons();
    void updateMoveButtonsStatus();
    // Moves the selector or the item row: animated when the switches allow, at once
    // when animations are off; nothing while another animation runs.
    void moveMainFunctionCtrls(QWidget *widget, QPoint target);
    void moveSelector(MainFunctionItem item, bool animated);
    void switchToPage(int formId, MainFunctionItem item);
    // A notice that needs the pages opens the window first.
    void expandIfCollapsed();
    bool expandAnimationAllowed() const;
    bool selectorAnimationAllowed() const;

    QLabel *m_pLabelSelector = nullptr;
    QPushButton *m_pButtonExpand = nullptr;
    QLabel *m_pLabelShortMessage = nullptr;
    QLabel *m_pLabelPhonebook = nullptr;
    QLabel *m_pLabelSettings = nullptr;
    QLabel *m_pLabelDataRecord = nullptr;
    QLabel *m_pLabelHome = nullptr;
    QLabel *m_pLabelUssd = nullptr;
    QLabel *m_pLabelCall = nullptr;
    QLabel *m_pLabelStk = nullptr;
    QWidget *m_pWidgetMainWindow = nullptr;
    bool m_IsExpanded = false;
    int m_MainFunctionItemCount = 0;
    QWidget *m_pWidgetMainFunctionItemShow = nullptr;
    QWidget *m_pWidgetMainFunctionItemAll = nullptr;
    QPushButton *m_pButtonMoveLeft = nullptr;
    QPushButton *m_pButtonMoveRight = nullptr;
    int m_ExpandedHeight = kExpandedHeight;
    int m_CollapsedHeight = kCollapsedHeight;
    QSize m_ExpandedPanelSize = WIN_EXPAND_SIZE_R19K;
    QSize m_CollapsedPanelSize = WIN_MINI_SIZE_R19K;
    QPoint m_SelectorPos[ItemCount];
    // The item the selector belongs under (it may still be on its way).
    MainFunctionItem m_SelectorItem = ItemData;
    bool m_EnableSelectorMoveAnimation = false;
    bool m_EnableExpandAnimation = false;
};
