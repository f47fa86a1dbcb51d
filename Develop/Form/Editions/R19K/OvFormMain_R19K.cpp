/*
 * Drives the main window: a bar of function buttons with a marker at the chosen one, a page area,
 * a connection strip, and a collapsed and an expanded height. Most button slots go through
 * switchToPage, which picks the section's sub-page, brings the page to the front and moves the
 * marker. Window, button row and marker share one animation tool that can refuse a new animation,
 * so m_IsExpanded and m_SelectorItem hold the wanted state and customEvent_AnimationFinished
 * brings the display in line with it. Items are counted before they are laid out, and laid out
 * before the marker is placed.
 */
#include "OvFormMain_R19K.h"

#include "OvFormPhonebook_R19K.h"

#include "FormCall/OvFormCallModule.h"
#include "FormCall/OvFormCallRecord.h"
#include "FormCall/OvFormUssdModule.h"
#include "FormData/OvFormDataModule.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "FormSetting/OvFormSettingModule.h"
#include "FormSms/OvFormSms.h"
#include "OvAnimationFinishedEvent.h"
#include "OvAnimationTool.h"
#include "OvEditionPageArea.h"
#include "OvEvent.h"
#include "OvFormTable.h"
#include "OvConfigValue.h"
#include "OvGlobalEnv.h"
#include "OvPictureTool.h"
#include "OvServiceManager.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>

const QSize OvFormMain_R19K::WIN_EXPAND_SIZE_R19K(474, 653);
const QSize OvFormMain_R19K::WIN_MINI_SIZE_R19K(474, 200);
const QSize OvFormMain_R19K::BTN_MOUSE_IN_SIZE_R19K(70, 70);
const QSize OvFormMain_R19K::BTN_MOUSE_OUT_SIZE_R19K(56, 56);

namespace {

// The call page, through which the call entry points reach the dial pad and the history.
OvFormCallModule *callModule()
{
    auto *calls = qobject_cast<OvFormCallModule *>(GetFormManager()->GetOvForm(OvForms::CallModule));
    // Initialised before it is handed out, because the callers switch its sub-pages at once.
    if (calls)
        calls->initFormUi();
    return calls;
}

// Pages of the page area, in the order they are stacked.
constexpr FormId kPages[] = {OvForms::DataModule, OvForms::Sms,        OvForms::PhonebookModule,
                             OvForms::SettingModule, OvForms::UssdModule, OvForms::Diagnose,
                             OvForms::Home,       OvForms::CallModule, OvForms::Stk};

// One item of the function bar: its button, the MainFunction key that shows it and
// its caption (none for the call log).
struct FunctionItem {
    const char *button;
    const char *key;
    const char *caption;
};
// moveSelector indexes this table by MainFunctionItem, and m_SelectorPos runs parallel to it, so
// the order must match the enumerators. It is also the order of the buttons from left to right.
constexpr FunctionItem kItems[OvFormMain_R19K::ItemCount] = {
    {"pushButtonDataRecord", "MainFunc_Connect", "labelDataRecord"},
    {"pushButtonShortMessage", "MainFunc_Sms", "labelShortMessage"},
    {"pushButtonPhonebook", "MainFunc_Phonebook", "labelPhonebook"},
    {"pushButtonCall", "MainFunc_Call", "labelCall"},
    {"pushButtonCallhis", "MainFunc_CallHis", nullptr},
    {"pushButtonSettings", "MainFunc_Settings", "labelSettings"},
    {"pushButtonUssd", "MainFunc_Ussd", "labelUssd"},
    {"pushButtonStk", "MainFunc_Stk", "labelStk"},
    {"pushButtonHome", "MainFunc_Home", "labelHome"},
};

// The frame of the bar keeps its top margin; captions sit below the buttons.
constexpr int kItemButtonTop = 6;
// A button 56 pixels high placed at 6 ends at 62, which leaves 4 pixels above the caption.
constexpr int kCaptionTop = 66;
constexpr int kCaptionHeight = 18;

// The panel's state ("panel" property of widgetMainWindow); the style sheet gives each
// its background picture.
const char *const kCollapsedPanel = "collapsed";
const char *const kExpandedPanel = "expanded";

// An exact, case-sensitive comparison with the service text.
bool noService(const QString &serviceText)
{
    return serviceText == QLatin1String("No service");
}

} // namespace

OvFormMain_R19K::OvFormMain_R19K(OvFormBase *parent)
    : OvFormMain(parent)
{
    EnableDrag(true);
    // Both ids start on the configured page, so the previous page is a valid one even before the
    // first switch.
    m_CurFormId = getInitFormId();
    m_PreFormId = m_CurFormId;
    // These two switches only narrow m_EnableAnimation: an animation runs when the general switch
    // and its own are both on.
    m_EnableSelectorMoveAnimation = animationSwitch(QStringLiteral("EnableSelectorMoveAnimation"));
    m_EnableExpandAnimation = animationSwitch(QStringLiteral("EnableExpandAnimation"));
    m_BtnMouseInSize = BTN_MOUSE_IN_SIZE_R19K;
    m_BtnMouseOutSize = BTN_MOUSE_OUT_SIZE_R19K;
}

// The connect page belongs to the registry: it leaves its stack before the window goes.
OvFormMain_R19K::~OvFormMain_R19K()
{
    // A QStackedWidget is the parent of its pages and would delete the connect form along with
    // itself while the registry still refers to it.
    releaseStackedPages(m_pStackedWidgetConnect);
}

// Each page returned here needs its case in the switch of initFormCtrl, or the window opens on
// that page with the marker at the data button.
int OvFormMain_R19K::initFormIdFromConfig(const QString &value)
{
    if (value == QLatin1String("FormIdSms"))
        return OvForms::Sms;
    if (value == QLatin1String("FormIdSetting"))
        return OvForms::SettingModule;
    if (value == QLatin1String("FormIdPhonebook"))
        return OvForms::PhonebookModule;
    if (value == QLatin1String("FormIdHome"))
        return OvForms::Home;
    return OvForms::DataModule; // "FormIdData" and every other value
}

int OvFormMain_R19K::getInitFormId()
{
    return initFormIdFromConfig(OvConfig::text({OvConfigSection::Public, QStringLiteral("InitFormId")}));
}

// ---------------------------------------------------------------- build steps

void OvFormMain_R19K::mousePressEvent(QMouseEvent *event)
{
    // The whole window is a drag handle.
    OvFormBase::mousePressEvent(event);
}

void OvFormMain_R19K::bindFormCtrlToWidget()
{
    // The controls are looked up by object name. The methods that dereference these pointers check
    // them first, so a form without one of the controls just loses that function.
    OvFormMain::bindFormCtrlToWidget();
    // The page area is narrower than the base pages: they scroll in it.
    OvEditionPageArea::fit(child<QStackedWidget>("stackedMainFunc"));
    m_pLabelSelector = child<QLabel>("labelSelector");
    m_pButtonExpand = child<QPushButton>("pushButtonExpand");
    m_pLabelShortMessage = child<QLabel>("labelShortMessage");
    m_pLabelPhonebook = child<QLabel>("labelPhonebook");
    m_pLabelSettings = child<QLabel>("labelSettings");
    m_pLabelDataRecord = child<QLabel>("labelDataRecord");
    m_pLabelHome = child<QLabel>("labelHome");
    m_pLabelUssd = child<QLabel>("labelUssd");
    m_pLabelCall = child<QLabel>("labelCall");
    m_pLabelStk = child<QLabel>("labelStk");
    m_pWidgetMainWindow = child<QWidget>("widgetMainWindow");
    m_pWidgetMainFunctionItemShow = child<QWidget>("widgetMainFunctionItemShow");
    m_pWidgetMainFunctionItemAll = child<QWidget>("widgetMainFunctionItemAll");
    m_pButtonMoveLeft = child<QPushButton>("pushButtonMoveLeft");
    m_pButtonMoveRight = child<QPushButton>("pushButtonMoveRight");
    m_pStackedWidgetConnect = child<QStackedWidget>("stackedWidgetConnect");
    m_pButtonDataRecord = child<QPushButton>("pushButtonDataRecord");
}

void OvFormMain_R19K::bindCtrlSlot()
{
    OvFormMain::bindCtrlSlot();
    if (m_pButtonExpand)
        connect(m_pButtonExpand, &QPushButton::clicked, this, &OvFormMain_R19K::slotMainFormExpand);
    if (m_pButtonDataRecord)
        connect(m_pButtonDataRecord, &QPushButton::clicked, this, &OvFormMain_R19K::slotDataButtonClicked);
    if (m_pButtonMoveLeft)
        connect(m_pButtonMoveLeft, &QPushButton::clicked, this, &OvFormMain_R19K::slotMoveLeftButtonClicked);
    if (m_pButtonMoveRight)
        connect(m_pButtonMoveRight, &QPushButton::clicked, this, &OvFormMain_R19K::slotMoveRightButtonClicked);
}

void OvFormMain_R19K::initFormCtrl()
{
    // The connection strip is in the window's first frame, with the first page.
    addConnectFormStackedWidget();
    OvFormMain::initFormCtrl();
    setActionVisble(m_pActLog, false);
    setFormAttribute();
    // The order matters from here on: the count decides whether the row slides and where it
    // starts, and the layout fills m_SelectorPos, from which moveSelector takes the marker's
    // place.
    m_MainFunctionItemCount = getMainFunctionItemCount();
    initMoveButtons();
    layoutMainFunctionItems();
    // Placed without animation, since the window is only being set up and there is no earlier
    // choice to move from.
    switch (m_CurFormId) {
    case OvForms::Sms: moveSelector(ItemSms, false); break;
    case OvForms::SettingModule: moveSelector(ItemSettings, false); break;
    case OvForms::PhonebookModule: moveSelector(ItemPhonebook, false); break;
    case OvForms::Home: moveSelector(ItemHome, false); break;
    default: moveSelector(ItemData, false); break;
    }
}

void OvFormMain_R19K::translateFormCtrl()
{
    OvFormMain::translateFormCtrl();
    // The function buttons are pictures; their captions are the labels below them.
    for (const FunctionItem &item : kItems)
        SetButtonText(child<QPushButton>(item.button), QString());
    SetButtonText(m_pButtonExpand, GetWording(QStringLiteral("MainForm_pushButtonMenu_Tip")));
    SetLabelText(m_pLabelShortMessage, GetWording(QStringLiteral("MainForm_pushButtonShortMessage_Tip")));
    SetLabelText(m_pLabelPhonebook, GetWording(QStringLiteral("MainForm_pushButtonPhonebook_Tip")));
    SetLabelText(m_pLabelSettings, GetWording(QStringLiteral("MainForm_pushButtonSettings_Tip")));
    SetLabelText(m_pLabelDataRecord, GetWording(QStringLiteral("MainForm_pushButtonDataRecord_Tip")));
    // The connect form sits in a stack of its own, so its texts are refreshed from here, and only
    // if it has already been made.
    if (OvFormBase *connectForm = GetFormManager()->GetCachedForm(OvForms::Connect))
        connectForm->translateFormCtrl();
}

void OvFormMain_R19K::addMainStackedWidget()
{
    for (FormId page : kPages)
        addSingleWidgetToMainStackedWidget(page);
}

void OvFormMain_R19K::addConnectFormStackedWidget()
{
    OvFormBase *connectForm = GetFormManager()->GetOvForm(OvForms::Connect);
    if (!connectForm)
        return;
    // The form goes through buildIn before it enters the stack. Without a stack the method ends
    // after this step and the strip stays empty.
    OvSubPages::buildIn(m_pStackedWidgetConnect, connectForm);
    if (!m_pStackedWidgetConnect)
        return;
    m_pStackedWidgetConnect->addWidget(connectForm);
    m_pStackedWidgetConnect->setCurrentWidget(connectForm);
}

// ---------------------------------------------------------------- collapsed and expanded

void OvFormMain_R19K::setFormAttribute()
{
    // The window starts collapsed. Height, arrow picture, flag and panel have to agree, because
    // slotMainFormExpand decides from m_IsExpanded alone which way to go.
    resize(width(), m_CollapsedHeight);
    setExpandBtnIcon(QStringLiteral("main_menuDown_Enable.png"), QStringLiteral("main_menuDown_Hover.png"));
    m_IsExpanded = false;
    if (OvGlobalEnv::GetCurrentOS() != 1)
        QApplication::setWindowIcon(OvPictureTool::GetFilePixmap(QStringLiteral("widgets.ico")));
    setMainFormBack(m_CollapsedPanelSize, kCollapsedPanel);
}

void OvFormMain_R19K::setMainFormBack(QSize size, const char *panel)
{
    if (!m_pWidgetMainWindow)
        return;
    m_pWidgetMainWindow->resize(size);
    // Only the panel itself takes its new look: a style sheet of its own would style
    // every widget in the window again.
    m_pWidgetMainWindow->setProperty("panel", QString::fromLatin1(panel));
    // Qt does not evaluate property selectors again when a property changes. Unpolishing and
    // polishing makes the style sheet look at the new "panel" value; without it the old background
    // would stay.
    m_pWidgetMainWindow->style()->unpolish(m_pWidgetMainWindow);
    m_pWidgetMainWindow->style()->polish(m_pWidgetMainWindow);
    m_pWidgetMainWindow->update();
}

void OvFormMain_R19K::setExpandBtnIcon(const QString &enabled, const QString &hover)
{
    // A hovered button is also enabled, so both rules match it with equal weight and the later one
    // wins. The hover rule therefore has to stay second.
    setWidgetStyleSheet(m_pButtonExpand,
                        QStringLiteral("QPushButton#pushButtonExpand:enabled\n{\n\tborder-image:url(Skin/%1);\n "
                                       "color:rgb(255,255,255);}\nQPushButton#pushButtonExpand:hover\n{\n\tborder-"
                                       "image:url(Skin/%2);\n color:rgb(255,255,255);}\n")
                            .arg(enabled, hover));
}

// Leaves the panel as it is: during an animated collapse the expanded background must last until
// the window has shrunk, so the callers change it at the right moment.
void OvFormMain_R19K::setCollapsedLook()
{
    setExpandBtnIcon(QStringLiteral("main_menuDown_Enable.png"), QStringLiteral("main_menuDown_Hover.png"));
    m_IsExpanded = false;
}

void OvFormMain_R19K::setExpandedLook()
{
    // The page is built before the window uncovers it. Unlike the collapse, the panel changes at
    // once, so that the growing window already shows the expanded background.
    buildCurrentPage();
    setMainFormBack(m_ExpandedPanelSize, kExpandedPanel);
    setExpandBtnIcon(QStringLiteral("main_menuUp_Enable.png"), QStringLiteral("main_menuUp_Hover.png"));
    m_IsExpanded = true;
}

// Keeps the window where it is if it would fit on the screen at its expanded height, and otherwise
// centres it vertically without touching x. On an available area of 1920 x 1040 at the origin, a
// window at (100, 600) with an expanded height of 653 would end at 1253, so it goes to y = (1040 -
// 653) / 2 = 193.
QPoint OvFormMain_R19K::adjustedPosition(const QRect &window, const QRect &available, int expandedHeight)
{
    const QRect expanded(window.topLeft(), QSize(window.width(), expandedHeight));
    if (available.contains(expanded))
        return window.topLeft();
    return {window.x(), (available.height() - expandedHeight) / 2};
}

QPoint OvFormMain_R19K::adjustMainFormPos() const
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown ? shown->availableGeometry() : QRect();
    return adjustedPosition(geometry(), available, m_ExpandedHeight);
}

bool OvFormMain_R19K::expandAnimationAllowed() const
{
    return m_EnableAnimation && m_EnableExpandAnimation;
}

bool OvFormMain_R19K::selectorAnimationAllowed() const
{
    return m_EnableAnimation && m_EnableSelectorMoveAnimation;
}

void OvFormMain_R19K::slotMainFormExpand()
{
    // Worked out for the expanded height in both directions. Collapsing a window that lies fully
    // on the screen therefore keeps its top left corner and changes only the height.
    const QPoint at = adjustMainFormPos();
    const QRect target(at, QSize(width(), m_IsExpanded ? m_CollapsedHeight : m_ExpandedHeight));
    if (!expandAnimationAllowed()) {
        // Without animation the window takes its other height at once.
        const bool expand = !m_IsExpanded;
        setGeometry(target);
        if (expand) {
            setExpandedLook();
        } else {
            setCollapsedLook();
            setMainFormBack(m_CollapsedPanelSize, kCollapsedPanel);
        }
        return;
    }
    // A refused animation drops the click as a whole: geometry, look and m_IsExpanded stay
    // unchanged. Callers that depend on the expansion have to test m_IsExpanded afterwards.
    if (!resetAnimation())
        return;
    m_AnimationTool->mainFormGeometryAnimation(this, target);
    m_AnimationTool->playAnimation();
    // The flag changes as soon as the animation starts, not when it ends, so during the movement
    // it already tells the state the window is heading for.
    if (m_IsExpanded)
        setCollapsedLook(); // the collapsed background follows when the animation ends
    else
        setExpandedLook();
}

void OvFormMain_R19K::customEvent_AnimationFinished(QEvent *event)
{
    if (event && event->type() == QEvent::Type(OvEventType::AnimationFinished)) {
        // The cast is unchecked and relies on the event type tested just before.
        const AnimationType type = static_cast<OvAnimationFinishedEvent *>(event)->getAnimationType();
        // m_IsExpanded was already changed at the start, so false means that the resize now
        // finished was a collapse. An expansion set its panel when it began.
        if (type == ANIMATION_MAIN_FORM_GEOMETRY && !m_IsExpanded)
            setMainFormBack(m_CollapsedPanelSize, kCollapsedPanel);
        else if (type == ANIMATION_MOVE)
            updateMoveButtonsStatus();
    }
    OvFormMain::customEvent_AnimationFinished(event);
    // A button chosen while another animation ran: the selector joins it now.
    if (m_pLabelSelector && m_pLabelSelector->pos() != m_SelectorPos[m_SelectorItem])
        m_pLabelSelector->move(m_SelectorPos[m_SelectorItem]);
}

// ---------------------------------------------------------------- the function bar

int OvFormMain_R19K::getMainFunctionItemCount()
{
    int count = 0;
    for (const FunctionItem &item : kItems)
        if (mainFormIconWetherDisplay(item.button, QString::fromLatin1(item.key)))
            ++count;
    return count;
}

void OvFormMain_R19K::initMoveButtons()
{
    // The arrows appear only when the row has more items than the frame can show; a shorter row
    // never slides.
    const bool sliding = m_MainFunctionItemCount > kVisibleItems;
    SetCtrlVisible(m_pButtonMoveLeft, sliding);
    SetCtrlVisible(m_pButtonMoveRight, sliding);
    if (!sliding)
        return;
    // The row is made exactly as wide as its cells before the arrows are updated, because their
    // state depends on where its right edge lies.
    if (m_pWidgetMainFunctionItemAll)
        m_pWidgetMainFunctionItemAll->setFixedWidth(m_MainFunctionItemCount * kItemStep);
    updateMoveButtonsStatus();
}

void OvFormMain_R19K::layoutMainFunctionItems()
{
    // A short row sits in the middle of the frame.
    int x = 0;
    // For example, four cells of 80 in a frame of 474 start at (474 - 320) / 2 = 77. A row that
    // slides starts at 0.
    if (m_MainFunctionItemCount <= kVisibleItems && m_pWidgetMainFunctionItemShow)
        x = (m_pWidgetMainFunctionItemShow->width() - m_MainFunctionItemCount * kItemStep) / 2;
    for (int i = 0; i < ItemCount; ++i) {
        auto *button = child<QPushButton>(kItems[i].button);
        auto *caption = kItems[i].caption ? child<QLabel>(kItems[i].caption) : nullptr;
        // isHidden rather than isVisible: while the window itself is not shown, isVisible is false
        // for every child and the whole row would count as absent.
        const bool shown = button && !button->isHidden();
        SetCtrlVisible(caption, shown);
        if (shown) {
            // Centres the button in its cell: one 56 wide in a cell of 80 gets 12 pixels on each
            // side. Hidden items take no cell, so the shown ones close up.
            button->move(x + (kItemStep - button->width()) / 2, kItemButtonTop);
            if (caption)
                caption->setGeometry(x, kCaptionTop, kItemStep, kCaptionHeight);
            x += kItemStep;
        }
        if (!button || !m_pLabelSelector) {
            m_SelectorPos[i] = QPoint(0, 0);
            continue;
        }
        // Centres the marker on the button: a marker 70 wide starts 7 pixels left of a button 56
        // wide. The result is in the coordinates of the button's parent, so marker and buttons
        // must share a parent. The marker keeps its own y.
        m_SelectorPos[i] = QPoint(button->x() - (m_pLabelSelector->width() - button->width()) / 2,
                                  m_pLabelSelector->y());
    }
}

void OvFormMain_R19K::updateMoveButtonsStatus()
{
    if (m_MainFunctionItemCount <= kVisibleItems || !m_pWidgetMainFunctionItemShow || !m_pWidgetMainFunctionItemAll)
        return;
    const QRect row = m_pWidgetMainFunctionItemAll->geometry();
    const QRect frame = m_pWidgetMainFunctionItemShow->geometry();
    // An arrow works only while more than 10 pixels of the row lie beyond its side of the frame.
    // At x = -8 the row counts as fully back, at x = -80 it can still move. The positions are read
    // from the widgets, so this has to run again after each slide.
    SetCtrlEnabled(m_pButtonMoveLeft, row.x() < -10);
    SetCtrlEnabled(m_pButtonMoveRight, (row.x() + row.width()) - (frame.x() + frame.width()) > 10);
}

void OvFormMain_R19K::moveMainFunctionCtrls(QWidget *widget, QPoint target)
{
    if (!widget)
        return;
    // The same switch governs the marker and the sliding row. A direct move sends no finished
    // event, so the arrows are updated here.
    if (!selectorAnimationAllowed()) {
        widget->move(target);
        updateMoveButtonsStatus();
        return;
    }
    // A refused move is only logged. For the marker it is made up when the running animation ends,
    // because m_SelectorItem remembers the choice; for the row the click is lost. Past this check
    // m_AnimationTool is used without a null test, so a true answer has to mean that the tool
    // exists.
    if (!resetAnimation()) {
        WriteLog(QStringLiteral("%1 not moved: animation %2 runs")
                     .arg(widget->objectName())
                     .arg(m_AnimationTool ? int(m_AnimationTool->getAnimationType()) : -1));
        return;
    }
    m_AnimationTool->moveAnimation(widget, target);
    m_AnimationTool->playAnimation();
}

void OvFormMain_R19K::moveSelector(MainFunctionItem item, bool animated)
{
    // Recorded before anything can return or be refused, since customEvent_AnimationFinished moves
    // the marker to this item later.
    m_SelectorItem = item;
    if (!m_pLabelSelector)
        return;
    // No marker under a button the configuration hides.
    const auto *button = child<QPushButton>(kItems[item].button);
    SetCtrlVisible(m_pLabelSelector, button && !button->isHidden());
    if (animated)
        moveMainFunctionCtrls(m_pLabelSelector, m_SelectorPos[item]);
    else
        m_pLabelSelector->move(m_SelectorPos[item]);
}

// Moves the row one cell to the right, bringing back items hidden at the left. There is no limit
// check here: the row stops at its end because updateMoveButtonsStatus disables the button.
void OvFormMain_R19K::slotMoveLeftButtonClicked()
{
    if (m_pWidgetMainFunctionItemAll)
        moveMainFunctionCtrls(m_pWidgetMainFunctionItemAll, m_pWidgetMainFunctionItemAll->pos() + QPoint(kItemStep, 0));
}

// The counterpart: the row goes one cell to the left, so the next item at the right comes into the
// frame.
void OvFormMain_R19K::slotMoveRightButtonClicked()
{
    if (m_pWidgetMainFunctionItemAll)
        moveMainFunctionCtrls(m_pWidgetMainFunctionItemAll, m_pWidgetMainFunctionItemAll->pos() - QPoint(kItemStep, 0));
}

// ---------------------------------------------------------------- pages

void OvFormMain_R19K::switchToPage(int formId, MainFunctionItem item)
{
    openSection(formId);
    moveSelector(item, true);
}

void OvFormMain_R19K::openSection(int formId)
{
    // A page not made yet opens on its first sub-page by itself.
    OvFormBase *page = GetFormManager()->GetCachedForm(formId);
    // For a page not in the cache -1 takes the default branch, and only setFrontWidget below runs.
    // For a cached page the section returns to its starting sub-page, whatever was open in it
    // before.
    switch (page ? formId : -1) {
    case OvForms::DataModule:
        if (auto *data = qobject_cast<OvFormDataModule *>(page))
            data->slotToDataGraph();
        break;
    case OvForms::Sms:
        if (auto *sms = qobject_cast<OvFormSms *>(page))
            sms->setFrontWidget(OvForms::SmsChat);
        break;
    case OvForms::PhonebookModule:
        // The phone book has two starting views, and the configuration decides which one the
        // section returns to.
        if (auto *book = qobject_cast<OvFormPhonebookModule *>(page))
            book->toSubForm(OvFormPhonebookModule::classicModeConfigured() ? OvForms::PhoneBook
                                                                           : OvForms::PhoneBookListMode);
        break;
    case OvForms::SettingModule:
        if (auto *settings = qobject_cast<OvFormSettingModule *>(page))
            settings->goToSettingsMainForm();
        break;
    case OvForms::UssdModule:
        if (auto *ussd = qobject_cast<OvFormUssdModule *>(page))
            ussd->selectUssdSubForm(OvForms::UssdSend);
        break;
    case OvForms::CallModule:
        if (auto *calls = qobject_cast<OvFormCallModule *>(page))
            calls->slotToVoiceCall();
        break;
    default: break;
    }
    // Comes after the choice of the sub-page, so a cached page does not appear with its old
    // content first.
    setFrontWidget(formId);
}

// These sections need no preparation before the switch, unlike messages and USSD below. Home has
// no case in openSection and comes to the front as it was left.
void OvFormMain_R19K::slotDataButtonClicked() { switchToPage(OvForms::DataModule, ItemData); }
void OvFormMain_R19K::slotPbButtonClicked() { switchToPage(OvForms::PhonebookModule, ItemPhonebook); }
void OvFormMain_R19K::slotSettingButtonClicked() { switchToPage(OvForms::SettingModule, ItemSettings); }
void OvFormMain_R19K::slotHomeButtonClicked() { switchToPage(OvForms::Home, ItemHome); }
void OvFormMain_R19K::slotVoiceButtonClicked() { switchToPage(OvForms::CallModule, ItemCall); }
// The toolkit page; the selector follows like for every button.
void OvFormMain_R19K::slotStkButtonClicked() { switchToPage(OvForms::Stk, ItemStk); }

void OvFormMain_R19K::slotSmsButtonClicked()
{
    warningSmsSimFull();
    // The chats are requested before the page comes to the front. The cast does not check the
    // type, so the service registered under ServiceSms must really implement this interface.
    if (auto *sms = static_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms)))
        sms->loadAllChatSms(3, true);
    switchToPage(OvForms::Sms, ItemSms);
}

void OvFormMain_R19K::slotUssdButtonClicked()
{
    // The group is loaded before the switch, ahead of the page coming to the front.
    OvFormUssdModule::loadGroupOfRegistry(0);
    switchToPage(OvForms::UssdModule, ItemUssd);
}

void OvFormMain_R19K::slotNewSmsButtonClicked(const QString &number)
{
    OvFormMain::slotNewSmsButtonClicked(number);
    // This path does not pass through switchToPage, so the marker has to be moved separately.
    moveSelector(ItemSms, true);
}

void OvFormMain_R19K::slotSmsSaveButtonClicked(const QString &number)
{
    // Without a location the number takes the route of location 1, createContactsFromSMS.
    slotSmsSaveButtonClicked(number, 1);
}

void OvFormMain_R19K::slotSmsSaveButtonClicked(const QString &number, int location)
{
    switchToPage(OvForms::PhonebookModule, ItemPhonebook);
    auto *list = qobject_cast<OvFormPhonebook_R19K *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhoneBookListMode));
    if (!list)
        return;
    // Only 1 selects createContactsFromSMS; any other location goes to createContactsFromSimSMS.
    // The phone book is already in front at this point, even if the list form is missing and the
    // method has returned.
    if (location == 1)
        list->createContactsFromSMS(number);
    else
        list->createContactsFromSimSMS(number);
}

void OvFormMain_R19K::slotBackToPreForm()
{
    // Goes back through the button slots rather than setFrontWidget, so the section's preparation
    // runs and the marker follows. A previous page without a case here, such as home or calls,
    // leads to the data page.
    switch (getPreFormId()) {
    case OvForms::PhonebookModule: slotPbButtonClicked(); break;
    case OvForms::Sms: slotSmsButtonClicked(); break;
    case OvForms::UssdModule: slotUssdButtonClicked(); break;
    case OvForms::SettingModule: slotSettingButtonClicked(); break;
    default: slotDataButtonClicked(); break;
    }
}

void OvFormMain_R19K::slotNewReciveSMSClicked()
{
    if (!m_IsExpanded) {
        slotMainFormExpand();
        // Moved directly, because the expansion just started may hold the animation tool and an
        // animated move would be refused.
        moveSelector(ItemSms, false);
    }
    OvFormMain::slotNewReciveSMSClicked();
}

void OvFormMain_R19K::expandIfCollapsed()
{
    // The test matters because slotMainFormExpand toggles: called on an expanded window it would
    // collapse it.
    if (!m_IsExpanded)
        slotMainFormExpand();
}

void OvFormMain_R19K::slotHasNewIncomingCall()
{
    // If the expansion is animated, the marker's move in the next call can be refused; it then
    // joins the call button when the expansion ends.
    expandIfCollapsed();
    slotVoiceButtonClicked();
    // openSection chooses the dial pad only on a call page that was already cached. This call
    // covers a page that was first made by the switch.
    if (OvFormCallModule *calls = callModule())
        calls->slotToVoiceCall();
}

void OvFormMain_R19K::slotCallingSignClicked()
{
    expandIfCollapsed();
    OvFormMain::slotCallingSignClicked();
}

void OvFormMain_R19K::slotMissedCallSignClicked()
{
    expandIfCollapsed();
    slotVoiceButtonClicked();
    // Has to follow slotVoiceButtonClicked, which puts a cached call page on the dial pad and
    // would otherwise replace the call log.
    if (OvFormCallModule *calls = callModule())
        calls->slotToCallLog();
    // The history's missed filter also clears the unread count.
    if (auto *history = qobject_cast<OvFormCallRecord *>(GetFormManager()->GetOvForm(OvForms::CallRecord)))
        history->slotDisplayMissCall();
    SetCtrlVisible(m_pButtonMissedCallSign, false);
}

void OvFormMain_R19K::slotCallWithNumber(const QString &number)
{
    // The call page comes to the front before the number is handed to it, so the switch to the
    // dial pad cannot disturb the call being set up.
    slotVoiceButtonClicked();
    if (OvFormCallModule *calls = callModule())
        calls->slotCreateVoiceCallButtonClicked(number);
}

void OvFormMain_R19K::slotDiagnoseForm()
{
    // The diagnostics page has no button of its own in the bar, so the marker goes to the settings
    // button. In a collapsed window it is placed directly, as the expansion may occupy the
    // animation tool, and only if the expansion was accepted. The page itself is switched in every
    // case.
    if (m_IsExpanded) {
        moveSelector(ItemSettings, true);
    } else {
        slotMainFormExpand();
        if (m_IsExpanded)
            moveSelector(ItemSettings, false);
    }
    setFrontWidget(OvForms::Diagnose);
}

void OvFormMain_R19K::slotDeviceStatusChanged()
{
    OvFormMain::slotDeviceStatusChanged();
}

// ---------------------------------------------------------------- network display

void OvFormMain_R19K::showNetworkInfo()
{
    setSignalLevelStatus();
    const QString text = getOperatorAndSpn();
    SetLabelText(m_pLabelOperator, text);
    // With no name to show, in airplane mode for instance, the label is hidden instead of leaving
    // an empty line.
    SetCtrlVisible(m_pLabelOperator, !text.isEmpty());
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    // Only the exact text "ROAM_ON" shows the roaming sign; any other state, an empty one
    // included, hides it.
    if (network->m_RoamState == QLatin1String("ROAM_ON")) {
        SetCtrlVisible(m_pLabelRoamStatus, true);
        SetLabelPixmap(m_pLabelRoamStatus, OvPictureTool::GetFilePixmap(QStringLiteral("icon_R.png")));
    } else {
        SetCtrlVisible(m_pLabelRoamStatus, false);
        SetLabelPixmap(m_pLabelRoamStatus, QPixmap());
    }
    SetLabelText(m_pLabelRoamStatus, QString());
    setNetworkTypeText(network->m_ServiceName);
}

QString OvFormMain_R19K::getOperatorAndSpn()
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    // With the radio off there is no operator, whatever the last refresh held.
    if (getNetCardReadBean()->m_IsAirplaneMode)
        return {};
    // The PLMN display name comes first and the network name stands in when it is empty. With
    // "NetA" and the SPN "BrandB" the label gets two lines, "NetA" above "BrandB"; if one is empty
    // the other stands alone, without a line break.
    const QString name = network->m_PlmnDisplayName.isEmpty() ? network->m_NetworkName : network->m_PlmnDisplayName;
    const QString spn = network->m_SpnDisplayName;
    if (name.isEmpty())
        return spn;
    if (spn.isEmpty())
        return name;
    return name + QLatin1Char('\n') + spn;
}

void OvFormMain_R19K::setSignalLevelStatus()
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    // Airplane mode goes before any signal level, so a level left from the last refresh cannot
    // show bars with the radio off.
    if (getNetCardReadBean()->m_IsAirplaneMode) {
        SetLabelPixmap(m_pLabelSignal, OvPictureTool::GetFilePixmap(QStringLiteral("main_AirplaneMode.png")));
        SetLabelToolTip(m_pLabelSignal, GetWording(QStringLiteral("MainMenu_AirplaneMode_Str")));
        return;
    }
    int level = network->m_SignalLevel;
    // Without full service the level counts as 0 whatever the bean holds, which gives the picture
    // main_signal1.png.
    if (noService(network->m_ServiceName) || network->m_ServiceName == QLatin1String("Limited"))
        level = 0;
    SetLabelPixmap(m_pLabelSignal, getSignalLevelPixmap(level));
    // Removes the airplane mode tip that an earlier call may have set.
    SetLabelToolTip(m_pLabelSignal, QString());
}

QPixmap OvFormMain_R19K::getSignalLevelPixmap(int level)
{
    // Levels 0 to 5 map to pictures numbered from 1, so level 3 loads main_signal4.png. A level
    // outside that range never forms a numbered file name.
    if (level < 0 || level > 5)
        return OvPictureTool::GetFilePixmap(QString());
    return OvPictureTool::GetFilePixmap(QStringLiteral("main_signal%1.png").arg(level + 1));
}
