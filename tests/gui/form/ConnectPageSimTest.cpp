// The connect page against the program's services, the real SDK libraries and the
// simulated modem: a page built after the modem registered and the network poll went
// quiet shows the state the services hold, ready to dial.
#include "FormConnect/OvFormConnect.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"
#include "RunningFormsFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using ovtest::WaitUntil;

class ConnectPageSimTest : public ovtest::RunningFormsTest {
protected:
    void SetUp() override
    {
        RunningFormsTest::SetUp();
        networkService()->setPollingIntervalMs(50);
    }
    static OvServiceRasInterface *ras()
    {
        return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
    }
    // Builds the connect page; its Connect button (null when there is none).
    static QPushButton *buildPage()
    {
        page = qobject_cast<OvFormConnect *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Connect));
        if (!page)
            return nullptr;
        page->initFormUi();
        return page->child<QPushButton>("pushButtonConnect");
    }
    static inline OvFormConnect *page = nullptr;
};

// Regression: the page took its state from change notices only, and the network poll
// no longer announces passes that find nothing new, so a page opened after the network
// settled kept its connect button disabled until the next network change.
TEST_F(ConnectPageSimTest, PageOpenedAfterTheNetworkSettledIsReadyToDial)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    ASSERT_TRUE(WaitUntil([] {
        return simCardBean()->m_SimStartStep == 5 && networkBean()->m_IsInfoValid && networkBean()->m_ServiceType > 1;
    }));
    ASSERT_NE(ras(), nullptr);
    ASSERT_TRUE(WaitUntil([] { return ras()->getCurrentPortState(); }));
    // Settled: several poll passes go by without a notice.
    QSignalSpy notices(networkBean(), &OvServiceBeanBase::signalStatusChanged);
    ASSERT_TRUE(WaitUntil([&] {
        notices.clear();
        QTest::qWait(300);
        return notices.isEmpty();
    }));

    QPushButton *button = buildPage();
    ASSERT_NE(button, nullptr);
    // At once, before any event could bring a notice.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(page->currentButtonWordingId(), QStringLiteral("Internet_Connect_Str"));
    EXPECT_EQ(page->currentStatusWordingId(), QStringLiteral("Internet_Disconnected_Str"));
    // And it stays so while the poll goes on finding nothing new.
    QTest::qWait(300);
    EXPECT_TRUE(button->isEnabled());
}

// A page built before the modem is open (as the window's connection strip is) follows it
// to ready to dial. The network may be announced before the data port is ready (two
// answers of the modem's worker, in either order); the port's readiness is announced too.
TEST_F(ConnectPageSimTest, PageBuiltBeforeTheModemIsReadyIsReadyToDialOnceThePortIs)
{
    QPushButton *button = buildPage();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());

    start();
    ASSERT_TRUE(WaitUntil(started));
    ASSERT_NE(ras(), nullptr);
    ASSERT_TRUE(WaitUntil([] {
        return networkBean()->m_IsInfoValid && networkBean()->m_ServiceType > 1 && ras()->getCurrentPortState();
    }));
    EXPECT_TRUE(WaitUntil([&] { return button->isEnabled(); }));
}

} // namespace
