// The connection read-bean, its connection-log model and its polling thread, without
// a modem.
#include "OvConnectLogModel.h"
#include "OvConnectRecord.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceConnectThread.h"
#include "OvCoreTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture. The tests depend on the configuration file as well as on the
// bean, since one of them rewrites an entry and expects the bean to pick it up.
class ConnectBeanTest : public ovtest::ProgramFolderTest {};

TEST_F(ConnectBeanTest, ConnectSignalsBySelector)
{
    OvServiceConnectBeanForUiRead bean;
    QSignalSpy statistics(&bean, &OvServiceConnectBeanForUiRead::signalConnectStatisticsChanged);
    QSignalSpy gateway(&bean, &OvServiceConnectBeanForUiRead::signalGatewayConflict);
    QSignalSpy failed(&bean, &OvServiceConnectBeanForUiRead::signalConnectFailed);
    bean.EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
    bean.EmitConnectSignal(CONNECT_SIGNAL_GATEWAY_CONFLICT);
    // Raw numbers cast to the selector type: neither 6 nor -1 may raise a watched signal, so the
    // counts below stay at 1, 1 and 0.
    bean.EmitConnectSignal(CONNECT_SIGNAL_TYPE(6));
    bean.EmitConnectSignal(CONNECT_SIGNAL_TYPE(-1));
    EXPECT_EQ(statistics.count(), 1);
    EXPECT_EQ(gateway.count(), 1);
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(ConnectBeanTest, ClearStatusKeepsTheMarkDateAndTotalsAndRereadsTheUnit)
{
    OvServiceConnectBeanForUiRead bean;
    EXPECT_EQ(bean.m_DataLimitControl.m_LimitVolUnit, "MB");
    bean.m_ConnectState = CONNECT_STATE_CONNECTED;
    bean.m_ConnectionInfo.m_RxTotalBytes = 5;
    bean.m_ConnectionInfo.m_DialStarted = true;
    bean.m_DataLimitControl.m_MarkDate = QDate(2026, 3, 1);
    bean.m_DataLimitControl.m_ChooseLimitControl = true;
    bean.m_TodayRxBytes = 77;
    bean.m_NewApnName = "other";
    // Written after the bean was built with "MB", so the "GB" expected below can only come from
    // ClearStatus reading the file again.
    OvFunctionConfig(kOvConfigFileName).WriteConfigItem("DataLimitConfig", "limitVolUnit", "GB");
    bean.ClearStatus();
    EXPECT_EQ(bean.m_ConnectState, CONNECT_STATE_DISCONNECTED);
    EXPECT_EQ(bean.m_ConnectionInfo.m_RxTotalBytes, 0u);
    EXPECT_FALSE(bean.m_ConnectionInfo.m_DialStarted);
    EXPECT_FALSE(bean.m_DataLimitControl.m_ChooseLimitControl);
    EXPECT_EQ(bean.m_DataLimitControl.m_MarkDate, QDate(2026, 3, 1));
    EXPECT_EQ(bean.m_DataLimitControl.m_LimitVolUnit, "GB");
    EXPECT_EQ(bean.m_TodayRxBytes, 77u);
    EXPECT_EQ(bean.m_NewApnName, "myconfig");
}

TEST_F(ConnectBeanTest, ConnectingOrDisconnectingLooksAtTheDeviceStates)
{
    // The families are not treated alike: IPv4 counts as busy while connecting or disconnecting,
    // IPv6 only while disconnecting. Hence disconnected with IPv6 connecting gives false in the
    // fourth row.
    const struct { DATA_CONNECT_STATE v4, v6; bool busy; } cases[] = {
        {CONNECT_STATE_CONNECTING, CONNECT_STATE_DISCONNECTED, true},
        {CONNECT_STATE_DISCONNECTING, CONNECT_STATE_CONNECTED, true},
        {CONNECT_STATE_DISCONNECTED, CONNECT_STATE_DISCONNECTING, true},
        {CONNECT_STATE_DISCONNECTED, CONNECT_STATE_CONNECTING, false},
        {CONNECT_STATE_CONNECTED, CONNECT_STATE_CONNECTED, false},
    };
    OvServiceConnectBeanForUiRead bean;
    for (const auto &c : cases) {
        // Only the two device states are set; m_ConnectState is left alone, so the answer has to
        // come from this pair.
        bean.m_Ipv4DeviceState = c.v4;
        bean.m_Ipv6DeviceState = c.v6;
        EXPECT_EQ(bean.isConnectingOrDisConnecting(), c.busy) << c.v4 << " " << c.v6;
    }
}

TEST_F(ConnectBeanTest, LogModelTakesTheRowsInIdOrder)
{
    OvConnectLogModel model;
    // Attached before the first rows arrive, so that both the fill and the later clearing are
    // checked; Fatal ends the program at the first breach of the model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QMap<int, OvDbItemBase *> rows;
    // ID 7 goes in before ID 3, but QMap iterates by ascending key: row 0 is then "a" (ID 3) and
    // row 1 is "b" (ID 7) with 10 bytes received.
    rows.insert(7, new OvConnectRecord(7, "b", "apn", "*99#", "", 10, 20, QDateTime::currentDateTime(), "1.2.3.4", 500));
    rows.insert(3, new OvConnectRecord(3, "a", "apn", "*99#", "", 1, 2, QDateTime::currentDateTime(), "1.2.3.4", 100));
    model.SetConnectRecordData(rows);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, OvConnectLogModel::ColumnProfile)).toString(), "a");
    EXPECT_EQ(model.data(model.index(1, OvConnectLogModel::ColumnReceived)).toULongLong(), 10u);
    model.SetConnectRecordData({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ConnectBeanTest, PollingThreadStopAfterStartTakesEffect)
{
    OvServiceConnectThread thread(nullptr);
    thread.stop();  // not running: nothing changes
    EXPECT_FALSE(thread.polling());
    thread.startPolling();
    // polling() must already be true when startPolling() returns, not only once the new thread
    // gets to run; otherwise the stop() that follows could be lost.
    EXPECT_TRUE(thread.polling());
    thread.stop();  // right after the start, before the first pass
    EXPECT_TRUE(thread.wait(2000));
    EXPECT_FALSE(thread.polling());
    thread.startPolling();  // and it can run again
    EXPECT_TRUE(thread.polling());
    thread.stop();
    // The thread object is local, and a QThread must have finished before it is destroyed.
    EXPECT_TRUE(thread.wait(2000));
}

}  // namespace
