// The service framework without a modem: the registry, the hand-over of adapter
// events to the GUI thread, a service's side thread, busy flags and the data card's
// text rules.
#include "OvCallbackEvent.h"
#include "OvCoreTestSupport.h"
#include "OvNetCardText.h"
#include "OvServiceBase.h"
#include "OvServiceBeanBase.h"
#include "OvPollingThread.h"
#include "OvServiceManager.h"
#include "OvSideWork.h"
#include "ProgramFixture.h"

#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using ovtest::WaitUntil;

struct Heard {
    KIV_RAX_CALLBACK id;
    std::wstring device;
    QThread *thread;
};

class RecordingService : public OvServiceBase {
public:
    OvServiceBeanBase *GetBeanForUiRead() const override { return &bean; }
    bool Init() override { return true; }
    bool Deinit() override { return true; }
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring device) override
    {
        heard.push_back({id, device, QThread::currentThread()});
    }
    void setBusy(bool busy) { m_IsBusy = busy; }

    mutable OvServiceBeanBase bean;
    std::vector<Heard> heard;
};

// A registry whose services record what reaches them; making one takes a while, so
// two threads asking at once overlap.
class RecordingRegistry : public OvServiceManager {
public:
    std::atomic<int> made{0};

protected:
    OvServiceBase *createServiceModule(ServiceModuleId id) override
    {
        if (int(id) < 0 || int(id) >= kServiceModuleCount)
            return OvServiceManager::createServiceModule(id);
        ++made;
        QThread::msleep(50);
        return new RecordingService;
    }
};

class ServiceFrameworkTest : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ovtest::StageResources(appDir()); // the real services read their configuration and wording
        startLog();
    }
    static RecordingService *recording(OvServiceBase *service) { return static_cast<RecordingService *>(service); }
};

TEST_F(ServiceFrameworkTest, EachServiceIsMadeOnceEvenWhenTwoThreadsAskAtOnce)
{
    RecordingRegistry registry;
    OvServiceBase *first = nullptr;
    OvServiceBase *second = nullptr;
    std::thread a([&] { first = registry.GetServiceModule(ServiceNetwork); });
    std::thread b([&] { second = registry.GetServiceModule(ServiceNetwork); });
    a.join();
    b.join();
    EXPECT_EQ(registry.made.load(), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, registry.GetServiceModule(ServiceNetwork));
    // Made on a worker thread, it still lives on the GUI thread.
    EXPECT_EQ(first->thread(), QCoreApplication::instance()->thread());
}

TEST_F(ServiceFrameworkTest, UnknownIdGivesNothingAndANotImplementedRecord)
{
    RecordingRegistry registry;
    EXPECT_EQ(registry.GetServiceModule(ServiceModuleId(14)), nullptr);
    EXPECT_EQ(registry.made.load(), 0);
    const QStringList lines = logLines("NotImplement.log");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith("para=14")) << lines.first().toStdString();
    EXPECT_FALSE(registry.isBusy());
}

TEST_F(ServiceFrameworkTest, EventRaisedOnAWorkerThreadIsHandledOnTheGuiThreadAfterTheRaiseReturned)
{
    RecordingRegistry registry;
    auto *service = recording(registry.GetServiceModule(ServiceNetCard));
    std::thread raiser([&] {
        service->OnCallBackRaised(KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY, L"/dev/atttyUSB0");
        // Nothing is handled on the raising thread.
        EXPECT_TRUE(service->heard.empty());
    });
    raiser.join();
    ASSERT_TRUE(WaitUntil([&] { return !service->heard.empty(); }, 5000));
    EXPECT_EQ(service->heard[0].id, KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY);
    EXPECT_EQ(service->heard[0].device, L"/dev/atttyUSB0");
    EXPECT_EQ(service->heard[0].thread, QCoreApplication::instance()->thread());

    // Another custom type never reaches DoCallback.
    QCoreApplication::postEvent(service, new OvEvent(QEvent::Type(OvEventType::NetworkInfoRefreshed)));
    QCoreApplication::processEvents();
    EXPECT_EQ(service->heard.size(), 1u);
}

TEST_F(ServiceFrameworkTest, SendEventReachesEveryMadeServiceBeforeItReturns)
{
    RecordingRegistry registry;
    auto *a = recording(registry.GetServiceModule(ServiceSms));
    auto *b = recording(registry.GetServiceModule(ServiceMain));
    OvCallbackEvent removed(QEvent::Type(OvEventType::ServiceCallback), KIV_RAX_CALLBACK_CONTROLLER_REMOVED, L"x");
    registry.sendEvent(&removed);
    ASSERT_EQ(a->heard.size(), 1u);
    ASSERT_EQ(b->heard.size(), 1u);
    EXPECT_EQ(a->heard[0].id, KIV_RAX_CALLBACK_CONTROLLER_REMOVED);
    EXPECT_EQ(registry.made.load(), 2);  // nobody else was made for it
}

TEST_F(ServiceFrameworkTest, BusyWhileAnyServiceIsBusy)
{
    RecordingRegistry registry;
    auto *sms = recording(registry.GetServiceModule(ServiceSms));
    registry.GetServiceModule(ServiceNetwork);
    EXPECT_FALSE(registry.isBusy());
    sms->setBusy(true);
    EXPECT_TRUE(registry.isBusy());
    sms->setBusy(false);
    EXPECT_FALSE(registry.isBusy());
}

TEST_F(ServiceFrameworkTest, NoPreferredDeviceWithoutAnOpenedModem)
{
    OvServiceBase *netCard = OvServiceManager::GetInstance()->GetServiceModule(ServiceNetCard);
    ASSERT_NE(netCard, nullptr);
    EXPECT_TRUE(OvServiceBase::GetPreferedDeviceName().empty());
    EXPECT_EQ(netCard->GetPreferedDevice(), nullptr);
    // Every number the registry hands out exists.
    for (int id = 0; id < kServiceModuleCount; ++id) {
        OvServiceBase *service = OvServiceManager::GetInstance()->GetServiceModule(ServiceModuleId(id));
        ASSERT_NE(service, nullptr) << id;
        EXPECT_NE(service->GetBeanForUiRead(), nullptr) << id;
    }
}

TEST_F(ServiceFrameworkTest, PollingStopThenStartKeepsPollingAndAStopWhileIdleIsForgotten)
{
    std::atomic<int> cycles{0};
    OvPollingThread thread([&] { ++cycles; }, 10, OvPollingThread::WhileBusy::Run, nullptr);
    thread.stop();  // not running: nothing to stop
    thread.startPolling();
    ASSERT_TRUE(WaitUntil([&] { return cycles >= 2; }, 5000));

    // Regression: a start right after a stop was ignored while the old worker ended,
    // and polling stopped for good.
    for (int i = 0; i < 20; ++i) {
        thread.stop();
        thread.startPolling();
    }
    EXPECT_TRUE(thread.polling());
    const int before = cycles;
    EXPECT_TRUE(WaitUntil([&] { return cycles >= before + 3; }, 5000));

    thread.stopAndJoin();
    EXPECT_FALSE(thread.polling());
    EXPECT_TRUE(thread.isFinished());
    const int after = cycles;
    QThread::msleep(50);
    EXPECT_EQ(cycles, after);
}

// A job queued behind a busy one runs after it on the one side thread, then its
// follow-up on its context's thread; jobs run in their order; the end waits for what
// is queued. Regression: with one job waiting behind a busy one (a Qt pool's queue),
// the thread sanitizer saw the job's queue entry freed on the side thread unordered
// with its making on the poster's.
TEST_F(ServiceFrameworkTest, SideWorkRunsQueuedJobsInOrderAndTheEndWaitsForThem)
{
    QSemaphore gate;
    std::vector<int> order;  // written by the side thread only, read once it is idle
    std::vector<QThread *> threads;
    QObject context;
    QThread *doneOn = nullptr;
    {
        OvSideWork side;
        side.post([&] {
            gate.acquire();
            threads.push_back(QThread::currentThread());
        });
        auto payload = std::make_shared<std::vector<int>>(100, 7);  // made here, freed there
        side.post([&, payload] {
            order.push_back(payload->back());
            threads.push_back(QThread::currentThread());
        }, &context, [&] { doneOn = QThread::currentThread(); });
        payload.reset();
        EXPECT_TRUE(side.pending());
        gate.release();
        side.waitForDone();
        EXPECT_FALSE(side.pending());
        EXPECT_EQ(order, std::vector<int>{7});
        ASSERT_TRUE(WaitUntil([&] { return doneOn != nullptr; }, 20000));
        EXPECT_EQ(doneOn, context.thread());

        for (int i = 0; i < 3; ++i)
            side.post([&, i] {
                QThread::msleep(20);
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
    }  // the end runs the jobs still queued
    EXPECT_EQ(order, (std::vector<int>{7, 0, 1, 2}));
    ASSERT_EQ(threads.size(), 5u);
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads[0]), 5) << "one side thread";
    EXPECT_NE(threads[0], QThread::currentThread());
}

// A job for every side thread (the trim at rest): each started one runs it after what
// it has queued, on its own thread; one never started is not started for it, and one
// that has ended gets nothing.
TEST_F(ServiceFrameworkTest, AJobForEverySideThreadRunsOnEachStartedOneAfterItsQueue)
{
    QSemaphore gate;
    std::mutex lock;
    std::map<QThread *, std::vector<std::string>> ranOn;  // each thread's jobs in their order
    const auto note = [&](const char *name) {
        const std::lock_guard<std::mutex> hold(lock);
        ranOn[QThread::currentThread()].push_back(name);
    };
    OvSideWork busy, idle, unstarted;
    {
        OvSideWork ended;
        ended.post([] {});
    }
    busy.post([&] {
        gate.acquire();
        note("queued");
    });
    idle.post([] {});
    idle.waitForDone();

    OvSideWork::PostToEveryStarted([&] { note("every"); });
    gate.release();
    busy.waitForDone();
    idle.waitForDone();
    using Jobs = std::vector<std::string>;
    std::multiset<Jobs> seen;
    for (const auto &[thread, jobs] : ranOn) {
        EXPECT_NE(thread, QThread::currentThread());
        seen.insert(jobs);
    }
    EXPECT_EQ(seen, (std::multiset<Jobs>{Jobs{"queued", "every"}, Jobs{"every"}}))
        << "the busy thread's and the idle one's; none on the ended or the unstarted one";
}

TEST(NetCardTextTest, ModelAndDeviceNameAreTidied)
{
    const struct { const char *in, *out; } models[] = {
        {"  \"PM100\"  ", "PM100"}, {"PM\"1\"00", "PM100"}, {"PM100", "PM100"}, {"\"\"", ""},
    };
    for (const auto &c : models)
        EXPECT_EQ(OvNetCardText::Model(c.in), c.out) << c.in;
    const struct { const char *in, *out; } names[] = {
        {"\\\\.\\COM3", "COM3"}, {"\\\\.\\a\\\\.\\b", "ab"}, {"/dev/atttyUSB0", "/dev/atttyUSB0"},
        {"x\\\\.\\COM3", "x\\\\.\\COM3"},
    };
    for (const auto &c : names)
        EXPECT_EQ(OvNetCardText::DeviceName(c.in), c.out) << c.in;
}

} // namespace
