// The main window: the status strip follows the read-beans, the menu holds the
// configured entries, the function buttons switch pages and remember the back target,
// popups centre on the window.
#include "FormMain/OvFormMain.h"
#include "FormTestFixture.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceMainInterface.h"
#include "OvConfigKeys.h"
#include "OvEvent.h"
#include "OvFunctionConfig.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

using namespace ovtest;

namespace {

QLabel *label(const OvFormBase *form, const char *name)
{
    auto *found = form->findChild<QLabel *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class MainWindowTest : public FormTest {
protected:
    // A main window of its own, built with the settings as they are now.
    static OvFormMain *freshMain()
    {
        registry().resetForTests();
        OvTopFormManager::InitFormName();
        return built<OvFormMain>(OvForms::Main);
    }
    void TearDown() override
    {
        OvFormBase::getMainReadBean()->ClearStatus();
        OvFormBase::getNetworkReadBean()->ClearStatus();
        OvFormBase::getSimCardReadBean()->ClearStatus();
        FormTest::TearDown();
    }
};

TEST_F(MainWindowTest, StatusStripFollowsDeviceSimDataAndNetwork)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Nothing known yet: no device picture, the stored tooltips stay the initial ones.
    EXPECT_TRUE(label(main, "labelDatacardStatus")->pixmap().isNull());
    EXPECT_EQ(label(main, "labelDatacardStatus")->toolTip(), QStringLiteral("No modem ready"));
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("No network"));

    OvServiceMainBeanForUiRead *device = OvFormBase::getMainReadBean();
    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceOpened;
    device->EmitSignalStatusChanged();
    // Opened, start-up running: the device picture is on, the tooltip still says off.
    EXPECT_FALSE(label(main, "labelDatacardStatus")->pixmap().isNull());
    EXPECT_EQ(main->deviceStatusTipIdShown(), QStringLiteral("Status_Device_Off"));
    EXPECT_FALSE(main->airplaneModeAction()->isEnabled());
    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(label(main, "labelDatacardStatus")->toolTip(), QStringLiteral("Modem ready"));
    EXPECT_TRUE(main->airplaneModeAction()->isEnabled());

    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    network->m_IsInfoValid = true;
    network->m_PlmnDisplayName = QStringLiteral("Test Net");
    network->m_SpnDisplayName = QStringLiteral("Test SPN");
    network->m_ServiceName = QStringLiteral("HSDPA");
    network->m_SignalLevel = 3;
    network->m_RoamState = QStringLiteral("ROAM_ON");
    network->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("Test Net"));
    EXPECT_EQ(labelText(main, "labelSPN"), QStringLiteral("Test SPN"));
    EXPECT_EQ(labelText(main, "labelNetworkType"), QStringLiteral("HSDPA"));
    EXPECT_EQ(labelText(main, "labelRoamStatus"), QStringLiteral("R"));
    EXPECT_EQ(label(main, "labelSignal")->pixmap().toImage(),
              OvPictureTool::GetFilePixmap(QStringLiteral("rssi3.svg")).toImage());

    // "No service" shows no bars whatever the level; the roaming mark is case-exact.
    network->m_ServiceName = QStringLiteral("No service");
    network->m_RoamState = QStringLiteral("roam_on");
    network->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelNetworkType"), QStringLiteral("No service"));
    EXPECT_EQ(labelText(main, "labelRoamStatus"), QString());
    EXPECT_EQ(label(main, "labelSignal")->pixmap().toImage(),
              OvPictureTool::GetFilePixmap(QStringLiteral("rssi0.svg")).toImage());

    // Connecting still shows the disconnected picture; connected the connected one.
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    emit connection->signalConnectStatusChanged(CONNECT_STATE_CONNECTING);
    EXPECT_EQ(main->dataStatusTipIdShown(), QStringLiteral("Status_Data_Disconnect"));
    emit connection->signalConnectStatusChanged(CONNECT_STATE_CONNECTED);
    EXPECT_EQ(label(main, "labelDataStatus")->toolTip(), QStringLiteral("Connected"));

    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(label(main, "labelDatacardStatus")->toolTip(), QStringLiteral("No modem ready"));
    EXPECT_FALSE(main->airplaneModeAction()->isEnabled());
    EXPECT_FALSE(main->airplaneModeAction()->isChecked());
}

TEST_F(MainWindowTest, NetworkTypesFollowThe3G2GSwitches)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("ShowNetworkType3G2G"), QStringLiteral("1"));
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    const struct {
        const char *type;
        const char *shown;
    } cases[] = {{"hsdpa", "3G"}, {"DC-HSPA+", "3G"}, {"EDGE", "2G"}, {"LTE", "LTE"}, {"Limited", "Emergency calls only"}};
    for (const auto &c : cases) {
        network->m_ServiceName = QString::fromLatin1(c.type);
        network->EmitSignalStatusChanged();
        EXPECT_EQ(labelText(main, "labelNetworkType"), QString::fromUtf8(c.shown)) << c.type;
    }
}

TEST_F(MainWindowTest, MenuHoldsTheConfiguredEntriesInOrder)
{
    // "Enabled" is not "enabled": the update entry stays out.
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainMenu_MainWindowMenu_Update"), QStringLiteral("Enabled"));
    OvServiceSystemSettingBeanForUiRead *settings = OvFormBase::getSystemSettingReadBean();
    settings->m_LanguageList = {{QStringLiteral("English"), QStringLiteral("English")},
                                {QStringLiteral("Deutsch"), QStringLiteral("Deutsch")}};
    auto *main = built<OvFormMain>(OvForms::Main);
    settings->m_LanguageList = {{QStringLiteral("English"), QStringLiteral("English")}};
    ASSERT_NE(main, nullptr);
    QStringList entries;
    for (QAction *action : main->mainMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Log"), QStringLiteral("Help"), QStringLiteral("Language"),
                                    QStringLiteral("-"), QStringLiteral("Diagnostics"), QStringLiteral("-"),
                                    QStringLiteral("Airplane mode"), QStringLiteral("-"),
                                    QStringLiteral("Restore factory settings"), QStringLiteral("-"),
                                    QStringLiteral("About pemdash")}));
    ASSERT_NE(main->languageMenu(), nullptr);
    ASSERT_EQ(main->languageMenu()->actions().size(), 2);
    EXPECT_TRUE(main->languageMenu()->actions().at(0)->isChecked());
    EXPECT_FALSE(main->languageMenu()->actions().at(1)->isChecked());
    EXPECT_TRUE(main->airplaneModeAction()->isCheckable());
    EXPECT_FALSE(main->airplaneModeAction()->isEnabled());
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonMenu"))->isVisibleTo(main));

    // Factory reset only with the SIM ready and no connection.
    QAction *reset = main->resetDefaultSettingsAction();
    EXPECT_FALSE(reset->isEnabled());
    OvServiceSimCardBeanForUiRead *sim = OvFormBase::getSimCardReadBean();
    sim->m_SimStartState = OvFormMain::SimStepReady;
    sim->EmitSignalStatusChanged();
    EXPECT_TRUE(reset->isEnabled());
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    connection->m_ConnectState = CONNECT_STATE_CONNECTED;
    emit connection->signalConnectStatusChanged(CONNECT_STATE_CONNECTED);
    EXPECT_FALSE(reset->isEnabled());
    connection->m_ConnectState = CONNECT_STATE_DISCONNECTED;
}

TEST_F(MainWindowTest, FilesOfTheMenuAndCountsOfTheIndicators)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->helpFilePath(), path(QStringLiteral("Help/English/help.html")));
    EXPECT_EQ(OvFormMain::quickStartGuidePath(), path(QStringLiteral("QuickStartGuide.html")));
    EXPECT_EQ(OvFormMain::logFilePath(), path(QStringLiteral("Log/") + OvLog::GetLogFileName(QStringLiteral("main.log"))));
    const std::pair<int, const char *> counts[] = {{7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto &[count, text] : counts)
        EXPECT_EQ(OvFormMain::getUnreadSmsCountTip(count), QString::fromLatin1(text));
    main->showUnreadSmsCount(12);
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->isVisibleTo(main));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->text(), QStringLiteral("12"));
    main->showUnreadSmsCount(0);
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonNewSmsSign"))->isVisibleTo(main));

    // the indicator follows the SMS service's new-message count when it announces it
    auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    sms->m_NewSmsCount = 3;
    emit sms->signalSmsPlayNewSMS();
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonNewSmsSign"))->isVisibleTo(main));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->text(), QStringLiteral("3"));
    sms->m_NewSmsCount = 0;
    emit sms->signalSmsPlayNewSMS();
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->isVisibleTo(main));
}

// The tray icon and the status panels attach through build hooks and signals.
TEST_F(MainWindowTest, BuildHooksRunAtTheBuildAndButtonStatusIsAnnounced)
{
    static int hookRuns = 0;
    static OvFormMain *seen = nullptr;
    OvFormMain::AddBuildHook([](OvFormMain &window) {
        ++hookRuns;
        seen = &window;
    });
    const int before = hookRuns;
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(hookRuns, before + 1);
    EXPECT_EQ(seen, main);
    QSignalSpy status(main, &OvFormMain::signalMainButtonStatusChanged);
    main->setMainButtonStatus(false);
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonInternet"))->isEnabled());
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->isEnabled());
    ASSERT_EQ(status.count(), 1);
    EXPECT_FALSE(status.at(0).at(0).toBool());
}

TEST_F(MainWindowTest, UpdateResultIsToldOnceAtSimReady)
{
    OvFunctionConfig info(QStringLiteral("UpdateInfo.xml"), false);
    info.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("updateReslut"), QStringLiteral("1"));
    info.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("FirmwareUpdate"), QStringLiteral("0"));
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    OvServiceSimCardBeanForUiRead *sim = OvFormBase::getSimCardReadBean();
    sim->m_SimStartState = OvFormMain::SimStepReady;
    sim->EmitSignalStatusChanged();
    auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(OvFunctionConfig(QStringLiteral("UpdateInfo.xml"), false)
                  .ReadConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("updateReslut"), QString()),
              QStringLiteral("0"));
    box->hide();
    sim->EmitSignalStatusChanged();
    EXPECT_FALSE(box->isVisible());
}

// What the SMS service could not store is told once, by its cause: a database another
// program holds, or any other refusal; for new messages and for the user's changes.
// The same for the SIM's contacts the phonebook could not store yet and for the user's
// changes of contacts and groups.
TEST_F(MainWindowTest, WhatCouldNotBeStoredIsToldByItsCause)
{
    ASSERT_NE(built<OvFormMain>(OvForms::Main), nullptr);
    OvServiceSmsBeanForUiRead *sms = OvFormBase::getSmsReadBean();
    QStringList told;
    struct Answer : QObject {
        QStringList *told;
        explicit Answer(QStringList *t) : told(t) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *box = qobject_cast<OvFormMessageBox *>(watched);
            if (box && event->type() == QEvent::Show) {
                *told << box->messageText();
                QTimer::singleShot(0, box, &OvFormMessageBox::slotAccept);
            }
            return false;
        }
    } answer(&told);
    qApp->installEventFilter(&answer);
    using Bean = OvServiceSmsBeanForUiRead;
    const struct {
        void (Bean::*signal)();
        bool Bean::*busy;
        bool held;
        const char *text;
    } cases[] = {
        {&Bean::signalSmsNewSmsNotStored, &Bean::m_NewSmsStoreBusy, true, "Warning_NewSmsBusy_str"},
        {&Bean::signalSmsNewSmsNotStored, &Bean::m_NewSmsStoreBusy, false, "Warning_NewSmsNotSaved_str"},
        {&Bean::signalSmsStoreWriteRefused, &Bean::m_StoreWriteBusy, true, "Warning_SmsChangeBusy_str"},
        {&Bean::signalSmsStoreWriteRefused, &Bean::m_StoreWriteBusy, false, "Warning_SmsChangeNotSaved_str"},
    };
    const auto toldOnce = [&](const std::function<void()> &emitIt, const char *id) {
        SCOPED_TRACE(id);
        told.clear();
        emitIt();
        EXPECT_TRUE(waitUntil([&] { return !told.isEmpty(); }));
        QTest::qWait(20);
        const QString text = OvLanguageTool::GetInstance()->GetWording(QLatin1String(id));
        EXPECT_NE(text, QLatin1String(id)) << "a wording of its own";
        EXPECT_EQ(told, QStringList{text});
    };
    for (const auto &c : cases)
        toldOnce(
            [&] {
                sms->*c.busy = c.held;
                (sms->*c.signal)();
            },
            c.text);
    // The SIM's contacts the phonebook could not store yet, and a change of contacts or
    // groups it could not store, by the same causes.
    OvServicePhoneBookBeanForUiRead *book = OvFormBase::getPhoneBookReadBean();
    using Book = OvServicePhoneBookBeanForUiRead;
    const struct {
        int signal;
        bool Book::*busy;
        bool held;
        const char *text;
    } bookCases[] = {
        {PB_SIM_ROWS_NOT_STORED, &Book::m_SimRowsStoreBusy, true, "Warning_PhonebookSimBusy_str"},
        {PB_SIM_ROWS_NOT_STORED, &Book::m_SimRowsStoreBusy, false, "Warning_PhonebookSimNotSaved_str"},
        {PB_PC_CHANGE_NOT_STORED, &Book::m_PcChangeStoreBusy, true, "Warning_PhonebookChangeBusy_str"},
        {PB_PC_CHANGE_NOT_STORED, &Book::m_PcChangeStoreBusy, false, "Warning_PhonebookFailed_str"},
    };
    for (const auto &c : bookCases)
        toldOnce(
            [&] {
                book->*c.busy = c.held;
                book->EmitSignalPB(c.signal);
            },
            c.text);
    qApp->removeEventFilter(&answer);
}

TEST_F(MainWindowTest, FunctionButtonsSwitchPagesAndBackReturns)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getCurFormId(), OvForms::Home);
    auto *internet = main->findChild<QPushButton *>(QStringLiteral("pushButtonInternet"));
    ASSERT_NE(internet, nullptr);
    internet->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::ConnectModule);
    EXPECT_EQ(main->setFrontWidget(OvForms::Setting), OvForms::ConnectModule);
    main->slotBackToPreForm();
    EXPECT_EQ(main->getCurFormId(), OvForms::ConnectModule);
}

// The call sign shows while a call is up, the missed-call sign while missed calls are
// unread (kept across a restart in the settings), and the call log clears it.
TEST_F(MainWindowTest, CallSignsFollowTheVoiceService)
{
    OvConfig::write(OvConfigKey::UnreadMissedCallCount, QStringLiteral("2"));
    OvServiceVoiceBeanForUiRead *voice = OvFormBase::getVoiceReadBean();
    voice->clearStatus();
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    auto visible = [&](const char *name) {
        return main->findChild<QPushButton *>(QString::fromLatin1(name))->isVisibleTo(main);
    };
    EXPECT_TRUE(visible("pushButtonMissedCallSign"));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadCallCount"))->text(), QStringLiteral("2"));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonMissedCallSign"))->toolTip(),
              QStringLiteral("2 missed calls"));
    EXPECT_FALSE(visible("pushButtonCallingSign"));

    const struct {
        int state;
        bool callingSign;
    } states[] = {{1, false}, {3, true}, {5, true}, {2, false}, {3, true}, {0, false}};
    for (const auto &c : states) {
        voice->m_CallState = c.state;
        voice->EmitSignalStatusChanged();
        EXPECT_EQ(visible("pushButtonCallingSign"), c.callingSign) << c.state;
    }
    voice->m_UnreadMissedCallCount = 3;
    emit voice->signalMissedCallCountChanged(3);
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadCallCount"))->text(), QStringLiteral("3"));

    // The call history of the call page, the call log the voice service keeps.
    main->slotMissedCallSignClicked();
    EXPECT_EQ(main->getCurFormId(), OvForms::CallModule);
    EXPECT_FALSE(visible("pushButtonMissedCallSign"));
    EXPECT_FALSE(visible("pushButtonUnreadCallCount"));
    voice->m_CallState = 0;
    voice->clearStatus();
}

TEST_F(MainWindowTest, PopupsCentreOnTheVisibleWindowOnly)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getPopUpWindowShowPos(QSize(100, 50)), QPoint(0, 0));
    main->setGeometry(100, 200, 801, 601);
    main->show();
    const QRect frame = main->geometry();
    EXPECT_EQ(main->getPopUpWindowShowPos(QSize(100, 50)),
              QPoint(frame.x() + frame.width() / 2 - 50, frame.y() + frame.height() / 2 - 25));
}

// Delivers the close as the window manager's arrives: spontaneous (sendEvent would
// mark it the program's own).
void windowManagerClose(QWidget *window, QCloseEvent &close)
{
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(window, &close);
}

// Stands in for the main service: counts the quits the window asks for, so the test
// process goes on.
class QuitCounter : public OvServiceMainInterface {
public:
    explicit QuitCounter(OvServiceBeanBase *bean) : m_Bean(bean) {}
    OvServiceBeanBase *GetBeanForUiRead() const override { return m_Bean; }
    bool Init() override { return true; }
    bool Deinit() override { return true; }
    bool processRestartDatacard() override { return true; }
    bool processDoQuitProcess() override { return true; }
    void quitApp() override { ++quits; }
    int quits = 0;

private:
    OvServiceBeanBase *m_Bean;
};

class MainWindowCloseTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        OvServiceManager *services = OvServiceManager::GetInstance();
        quitCounter.emplace(services->GetServiceModule(ServiceMain)->GetBeanForUiRead());
        realMain = services->replaceServiceForTests(ServiceMain, &*quitCounter);
    }
    void TearDown() override
    {
        OvServiceManager::GetInstance()->replaceServiceForTests(ServiceMain, realMain);
        MainWindowTest::TearDown();
    }
    // A main window of its own, shown, built with the settings as they are now.
    OvFormMain *freshShownMain()
    {
        OvFormMain *main = freshMain();
        if (main)
            main->show();
        return main;
    }

    std::optional<QuitCounter> quitCounter;
    OvServiceBase *realMain = nullptr;
};

// The close button and the window manager's close take one road: minimise when the
// settings say so, else the close warning (unless switched off), then quit.
TEST_F(MainWindowCloseTest, CloseMinimisesAsksOrQuitsAsTheSettingsSay)
{
    enum Answer { NoBox, Yes, No };
    const struct {
        const char *what;
        const char *minimise;     // PublicConfig/MinimiseWhenExitClick, null: absent
        const char *closeInfo;    // OvFormMainConfig/FormMainUICloseInformation, null: absent
        Answer answer;
        bool minimised;
        bool quits;
    } cases[] = {
        // First, while neither key is in the settings: the question is the default.
        {"ask by default, No", nullptr, nullptr, No, false, false},
        {"minimise", "1", nullptr, NoBox, true, false},
        {"ask, Yes", "0", "1", Yes, false, true},
        {"no question", "0", "0", NoBox, false, true},
    };
    for (const auto &c : cases)
        for (bool byWindowManager : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byWindowManager ? " (window manager)" : " (button)"));
            if (c.minimise)
                setConfig(QStringLiteral("PublicConfig"), QStringLiteral("MinimiseWhenExitClick"),
                          QString::fromLatin1(c.minimise));
            if (c.closeInfo)
                setConfig(QStringLiteral("OvFormMainConfig"), QStringLiteral("FormMainUICloseInformation"),
                          QString::fromLatin1(c.closeInfo));
            OvFormMain *main = freshShownMain();
            ASSERT_NE(main, nullptr);
            quitCounter->quits = 0;
            QSignalSpy aboutToQuit(main, &OvFormMain::signalAboutToQuit);
            QString asked;
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
                if (!box || !box->isVisible())
                    return;
                asked = labelText(box, "labelMessage");
                box->child<QPushButton>(c.answer == Yes ? "pushButtonOK" : "pushButtonCancel")->click();
            });
            if (byWindowManager) {
                QCloseEvent close;
                windowManagerClose(main, close);
                EXPECT_FALSE(close.isAccepted());
            } else {
                main->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
            }
            QTest::qWait(20);
            EXPECT_EQ(asked.isEmpty(), c.answer == NoBox) << asked.toStdString();
            if (c.answer != NoBox)
                EXPECT_EQ(asked, QStringLiteral("Do you want to close pemdash?"));
            EXPECT_EQ(main->isMinimized(), c.minimised);
            EXPECT_EQ(quitCounter->quits, c.quits ? 1 : 0);
            EXPECT_EQ(aboutToQuit.count(), c.quits ? 1 : 0);
        }
}

// The connect page's "disconnected, now close" never asks; with the window's fade on
// the program quits when the window has faded out.
TEST_F(MainWindowCloseTest, CloseAfterDisconnectAsksNothingAndWithFadeQuitsWhenFaded)
{
    setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("1"));
    setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableFadeAnimation"), QStringLiteral("1"));
    OvFormMain *main = freshShownMain();
    ASSERT_NE(main, nullptr);
    // The first show's fade-in is over before the close.
    ASSERT_TRUE(waitUntil([&] { return !main->isAnimating(); }, 3000));
    QCoreApplication::postEvent(main, new OvEvent(QEvent::Type(OvEventType::CloseMainWindow)));
    QCoreApplication::processEvents();
    EXPECT_EQ(registry().GetCachedForm(OvForms::MessageBox), nullptr);
    // The window fades out first: 600 ms, then the quit.
    EXPECT_EQ(quitCounter->quits, 0);
    EXPECT_TRUE(main->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return quitCounter->quits == 1; }, 3000));
    EXPECT_LT(main->windowOpacity(), 0.1);
    // A close from the window manager while quitting asks nothing more.
    QCloseEvent close;
    windowManagerClose(main, close);
    EXPECT_EQ(quitCounter->quits, 1);
}

// Regression: the window refused every close, so a quit from elsewhere (the test hook,
// a removed modem, the updater) that closes the program's windows first never ended
// the program. The program's own close goes through and asks nothing.
TEST_F(MainWindowCloseTest, TheProgramsOwnCloseOfItsWindowsGoesThrough)
{
    OvFormMain *main = freshShownMain();
    ASSERT_NE(main, nullptr);
    QCloseEvent close;
    QCoreApplication::sendEvent(main, &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(registry().GetCachedForm(OvForms::MessageBox), nullptr);
    EXPECT_EQ(quitCounter->quits, 0);
}

TEST_F(MainWindowTest, MaximumSizeComesFromBothSettings)
{
    const QSize unlimited(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const struct {
        const char *width;
        const char *height;
        QSize maximum;
    } cases[] = {
        {"900", "700", QSize(900, 700)}, {"900", "", unlimited}, {"0", "700", unlimited},
        {"wide", "700", unlimited},      {"-900", "700", unlimited},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("MainWindowWidth"), QString::fromLatin1(c.width));
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("MainWindowHeight"), QString::fromLatin1(c.height));
        auto *main = freshMain();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->maximumSize(), c.maximum);
    }
}

// UseOvStack: the pages are children of one back widget, the stack's only page, and a
// switch shows the new page and hides the old one, sliding when the animations are on.
TEST_F(MainWindowTest, BackWidgetModeSwitchesPagesWithAndWithoutTheSlide)
{
    for (bool slide : {false, true}) {
        SCOPED_TRACE(slide ? "slide" : "no slide");
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UseOvStack"), QStringLiteral("1"));
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QString::fromLatin1(slide ? "1" : "0"));
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableFormSwitchAnimation"),
                  QString::fromLatin1(slide ? "1" : "0"));
        auto *main = freshMain();
        ASSERT_NE(main, nullptr);
        main->show();
        auto *stack = main->findChild<QStackedWidget *>(QStringLiteral("stackedMainFunc"));
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(stack->count(), 1);
        QWidget *back = stack->widget(0);
        OvFormBase *home = registry().GetCachedForm(OvForms::Home);
        OvFormBase *connect = registry().GetCachedForm(OvForms::ConnectModule);
        ASSERT_TRUE(home && connect);
        EXPECT_EQ(connect->parentWidget(), back);
        EXPECT_TRUE(home->isVisible());
        EXPECT_FALSE(connect->isVisible());
        // The pages take the page area's size.
        EXPECT_EQ(connect->size(), back->size());

        main->findChild<QPushButton *>(QStringLiteral("pushButtonInternet"))->click();
        EXPECT_EQ(main->getCurFormId(), OvForms::ConnectModule);
        EXPECT_TRUE(connect->isVisible());
        EXPECT_EQ(home->isVisible(), slide);  // both in sight while sliding
        ASSERT_TRUE(waitUntil([&] { return !home->isVisible(); }, 2000));
        EXPECT_EQ(connect->pos(), QPoint(0, 0));
    }
}

// BasicConfig/isZoomMainFucButton and AnimationConfig/EnableBtnCenterZoom: a function
// button grows under the mouse only with both on (and the animations); the SMS
// button and its counter zoom together.
TEST_F(MainWindowTest, HoverZoomFollowsItsTwoSwitches)
{
    const struct {
        const char *buttonZoom;  // AnimationConfig/EnableBtnCenterZoom
        const char *mainZoom;    // BasicConfig/isZoomMainFucButton, null: left out (on)
        bool zooms;
    } cases[] = {{"1", nullptr, true}, {"1", "0", false}, {"0", "1", false}};  // in this order
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.buttonZoom) + "/" + (c.mainZoom ? c.mainZoom : "absent"));
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableAnimation"), QStringLiteral("1"));
        setConfig(QStringLiteral("AnimationConfig"), QStringLiteral("EnableBtnCenterZoom"),
                  QString::fromLatin1(c.buttonZoom));
        if (c.mainZoom)
            setConfig(QStringLiteral("BasicConfig"), QStringLiteral("isZoomMainFucButton"), QString::fromLatin1(c.mainZoom));
        auto *main = freshMain();
        ASSERT_NE(main, nullptr);
        main->show();
        auto *internet = main->findChild<QPushButton *>(QStringLiteral("pushButtonInternet"));
        auto *sms = main->findChild<QPushButton *>(QStringLiteral("pushButtonShortMessage"));
        auto *count = main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"));
        ASSERT_TRUE(internet && sms && count);
        const QPoint centre = internet->geometry().center();

        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(internet, &enter);
        // A zoom is looked for until it ends, and its absence for three times the 200 ms
        // the zoom takes: the window's first turns of the event loop after show (its
        // polish and paint) can hold the zoom's first step longer than that under the
        // thread sanitizer on a loaded machine.
        const bool grew = waitUntil([&] { return internet->size() == QSize(70, 70); }, c.zooms ? 5000 : 600);
        EXPECT_EQ(grew, c.zooms);
        if (c.zooms) {
            EXPECT_LE((internet->geometry().center() - centre).manhattanLength(), 2);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(internet, &leave);
            EXPECT_TRUE(waitUntil([&] { return internet->size() == QSize(41, 41); }, 5000));
            QCoreApplication::sendEvent(count, &enter);
            // The counter keeps the least width its style gives it.
            EXPECT_TRUE(waitUntil([&] { return sms->size() == QSize(70, 70) && count->height() == 24; }, 5000));
        }
    }
}

// PublicConfig/InitFormId names the start page exactly; anything else is the connect page.
TEST_F(MainWindowTest, StartPageFollowsInitFormId)
{
    const struct {
        const char *value;
        int page;
    } cases[] = {{"FormIdHome", OvForms::Home},           {"FormIdSms", OvForms::Sms},
                 {"FormIdSetting", OvForms::Setting},     {"FormIdPhonebook", OvForms::PhonebookModule},
                 {"FormIdConnect", OvForms::ConnectModule}, {"formidhome", OvForms::ConnectModule},
                 {"", OvForms::ConnectModule}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("InitFormId"), QString::fromLatin1(c.value));
        auto *main = freshMain();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->getCurFormId(), c.page);
        EXPECT_EQ(main->getPreFormId(), c.page);
    }
}

// MainFunction/<key> shows a function button only when it reads "enabled" exactly;
// the home button has no key.
TEST_F(MainWindowTest, FunctionButtonsShowAsTheirKeysSay)
{
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Ussd"), QStringLiteral("disabled"));
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Stk"), QStringLiteral("Enabled"));
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Home"), QStringLiteral("disabled"));
    auto *main = freshMain();
    ASSERT_NE(main, nullptr);
    const struct {
        const char *button;
        bool shown;
    } cases[] = {{"pushButtonUssd", false}, {"pushButtonStk", false}, {"pushButtonCall", true},
                 {"pushButtonInternet", true}, {"pushButtonHome", true}};
    for (const auto &c : cases) {
        auto *button = main->findChild<QPushButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->isVisibleTo(main), c.shown) << c.button;
    }
}

// Ctrl+Alt+Shift+P opens the hidden credits; two of the three modifiers do not.
TEST_F(MainWindowTest, CreditsOpenOnCtrlAltShiftP)
{
    auto *main = freshMain();
    ASSERT_NE(main, nullptr);
    main->show();
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    for (const auto &[modifiers, opens] :
         std::vector<std::pair<Qt::KeyboardModifiers, bool>>{{Qt::ControlModifier | Qt::AltModifier, false}, {all, true}}) {
        bool shown = false;
        // Looked for until it shows (the credits may run their own event loop).
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            OvFormBase *credits = registry().GetCachedForm(OvForms::EasterEgg);
            if (shown || !credits || !credits->isVisible())
                return;
            shown = true;
            credits->reject();
        });
        look.start(10);
        QTest::keyClick(main, Qt::Key_P, modifiers);
        if (opens)
            waitUntil([&] { return shown; }, 5000);
        else
            QTest::qWait(100);
        look.stop();
        EXPECT_EQ(shown, opens) << int(modifiers);
    }
}

// The window moves only when dragged by its title bar.
TEST_F(MainWindowTest, WindowIsDraggedByItsTitleBarOnly)
{
    auto *main = freshMain();
    ASSERT_NE(main, nullptr);
    main->show();
    auto *titleBar = main->findChild<QWidget *>(QStringLiteral("widgetTitleBar"));
    auto *pages = main->findChild<QWidget *>(QStringLiteral("stackedMainFunc"));
    ASSERT_TRUE(titleBar && pages);
    for (const auto &[grip, moves] : std::vector<std::pair<QWidget *, bool>>{{pages, false}, {titleBar, true}}) {
        main->move(100, 100);
        const QPoint before = main->pos();
        const QPoint at = grip->mapTo(main, grip->rect().center());
        const QPoint globalAt = main->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, globalAt, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main, &press);
        QMouseEvent drag(QEvent::MouseMove, at + QPoint(30, 20), globalAt + QPoint(30, 20), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(main, &drag);
        QMouseEvent release(QEvent::MouseButtonRelease, at + QPoint(30, 20), globalAt + QPoint(30, 20), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main, &release);
        EXPECT_EQ(main->pos() - before, moves ? QPoint(30, 20) : QPoint(0, 0)) << grip->objectName().toStdString();
    }
}

} // namespace
