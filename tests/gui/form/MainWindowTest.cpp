// The main window: the status strip follows the read-beans, the function buttons
// switch pages and remember the back target, popups centre on the window.
#include "FormMain/OvFormMain.h"
#include "FormTestFixture.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"

#include <QLabel>
#include <QPushButton>

using namespace ovtest;

namespace {

QString labelText(const OvFormBase *form, const char *name)
{
    const auto *label = form->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

class MainWindowTest : public FormTest {
protected:
    void TearDown() override
    {
        OvFormBase::getMainReadBean()->ClearStatus();
        OvFormBase::getNetworkReadBean()->ClearStatus();
        FormTest::TearDown();
    }
};

TEST_F(MainWindowTest, StatusStripFollowsDeviceSimAndNetwork)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(labelText(main, "labelDatacardStatus"), QStringLiteral("No modem"));
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("No network"));

    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    network->m_IsInfoValid = true;
    network->m_PlmnDisplayName = QStringLiteral("Test Net");
    network->m_ServiceName = QStringLiteral("LTE");
    network->m_SignalLevel = 3;
    network->m_RoamState = QStringLiteral("ROAM_ON");
    network->EmitSignalStatusChanged();
    // Network facts alone show nothing while the modem has not started.
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("No network"));

    OvServiceMainBeanForUiRead *device = OvFormBase::getMainReadBean();
    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    device->m_SimStatus = OvServiceMainBeanForUiRead::SimOk;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelDatacardStatus"), QStringLiteral("Modem ready"));
    EXPECT_EQ(labelText(main, "labelSimStatus"), QStringLiteral("SIM card ready"));
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("Test Net"));
    EXPECT_EQ(labelText(main, "labelNetworkType"), QStringLiteral("LTE"));
    EXPECT_EQ(labelText(main, "labelRoamStatus"), QStringLiteral("roaming"));
    EXPECT_EQ(labelText(main, "labelSignal").count(QChar(0x25AE)), 3);

    device->m_SimStatus = OvServiceMainBeanForUiRead::SimNotInserted;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelSimStatus"), QStringLiteral("No SIM card"));

    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelDatacardStatus"), QStringLiteral("Modem removed"));
    EXPECT_EQ(labelText(main, "labelSimStatus"), QString());
    EXPECT_EQ(labelText(main, "labelSignal"), QStringLiteral("No signal"));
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

} // namespace
