// Listener lists per event code, the wildcard code, copies, and listeners
// that change the lists while an event is delivered.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Core/RaxCallBackManager.h"

namespace {

// Checks how the callback manager routes events, using listeners that record or count what reaches
// them. Each test registers listeners under an event code, raises events with a device name, and
// compares the recorded codes or counts. The manager is given plain pointers to listeners on the
// test's stack, so after copying a manager both lists lead to the same objects. The last two tests
// change the lists during delivery, first from inside a callback and then from another thread.
struct Listener : IRaxCallBack {
    std::vector<std::pair<int, std::wstring>> heard;
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring name) override { heard.emplace_back(id, name); }
};

TEST(AdapterCallBackManager, WildcardListenersHearFirstAndDuplicatesOnce)
{
    CRaxCallBackManager manager;
    Listener a, b;
    manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, &b);
    manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, &a);
    manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, &a);
    manager.AddCallBack(KIV_RAX_CALLBACK_ALL, &a);
    // Listener a hears this twice, once through the wildcard and once through its own code despite
    // being added there twice. The removal event then reaches it through the wildcard alone, which
    // makes three. Listener b hears only the first event.
    manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, L"/dev/atttyUSB0");
    manager.RaiseEvent(KIV_RAX_CALLBACK_CONTROLLER_REMOVED, L"x");
    ASSERT_EQ(a.heard.size(), 3u);
    EXPECT_EQ(a.heard[0], std::make_pair(2015, std::wstring(L"/dev/atttyUSB0")));
    EXPECT_EQ(a.heard[2].first, 1001);
    ASSERT_EQ(b.heard.size(), 1u);

    manager.RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, &a);
    Listener never;
    // Removing a listener that was never registered must leave the others in place.
    manager.RemoveCallBack(KIV_RAX_CALLBACK_CONTROLLER_INSERTED, &never);
    manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, L"d");
    EXPECT_EQ(a.heard.size(), 4u) << "removed once, gone from that code; still a wildcard listener";
    EXPECT_EQ(b.heard.size(), 2u);

    CRaxCallBackManager copy(manager);
    manager.ClearCallBack();
    manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, L"d");
    EXPECT_EQ(b.heard.size(), 2u);
    copy.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_SUCCESSFULLY, L"d");
    EXPECT_EQ(b.heard.size(), 3u) << "a copy keeps its own lists";
}

// A listener that removes itself while it is being called.
struct SelfRemover : IRaxCallBack {
    CRaxCallBackManager* manager = nullptr;
    int calls = 0;
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring) override
    {
        ++calls;
        manager->RemoveCallBack(id, this);
    }
};

// The listener behind the remover must hear both events: a removal that shifted the list during
// delivery could make the first one skip it.
TEST(AdapterCallBackManager, ListenerMayRemoveItselfWhileCalled)
{
    CRaxCallBackManager manager;
    SelfRemover remover;
    remover.manager = &manager;
    Listener after;
    manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &remover);
    manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &after);
    manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, L"d");
    manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, L"d");
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(after.heard.size(), 2u);
}

// Registration on one thread while events are raised on others.
TEST(AdapterCallBackManager, RaisingAndRegisteringOnSeveralThreads)
{
    CRaxCallBackManager manager;
    struct Counter : IRaxCallBack {
        // Atomic because three raising threads may be inside this callback at once.
        std::atomic<int> n{0};
        void OnCallBackRaised(KIV_RAX_CALLBACK, std::wstring) override { ++n; }
    } counter;
    std::vector<std::thread> raisers;
    for (int t = 0; t < 3; ++t)
        raisers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, L"d");
        });
    for (int i = 0; i < 500; ++i) {
        manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &counter);
        manager.RemoveCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &counter);
    }
    // How many raises met a registered counter depends on timing, so no total is checked. Once all
    // raisers have ended, the count stands still and one more raise must add exactly one.
    for (auto& t : raisers) t.join();
    manager.AddCallBack(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, &counter);
    const int before = counter.n.load();
    manager.RaiseEvent(KIV_RAX_CALLBACK_DEVICE_SMS_NEW_SMS, L"d");
    EXPECT_EQ(counter.n.load(), before + 1);
}

} // namespace
