// The unsolicited-result queue stays bounded when its handler falls behind.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "at/transport/UrcQueue.h"

namespace {

// A handler that holds the queue's thread until released and records texts.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::vector<std::string> seen;
};
Gate g_gate;

void gatedHandler(AT_RES_T* result)
{
    std::unique_lock lock(g_gate.mutex);
    g_gate.changed.wait(lock, [] { return g_gate.open; });
    g_gate.seen.emplace_back(result->text, result->length);
    g_gate.changed.notify_all();
}

AT_URC_SLOT g_slot{"gated", gatedHandler};
const AT_END_FLAG_ITEM_T kRows[] = {{"\r\n+N: ", AT_KIND_UNSOLICITED, 7, 1, &g_slot}};

AT_RES_T notice(int n)
{
    AT_RES_T r{};
    r.id = 7;
    r.kind = AT_KIND_UNSOLICITED;
    const std::string text = std::to_string(n);
    std::memcpy(r.text, text.data(), text.size());
    r.length = static_cast<u32>(text.size());
    return r;
}

class UrcQueueTest : public pemtest::TempRootTest {};

// A flood of notices while the handler is stuck keeps the newest ones; the
// oldest waiting ones are dropped and counted.
TEST_F(UrcQueueTest, FloodDropsTheOldestWaitingNotices)
{
    pem::at::UrcQueue queue(4);
    ASSERT_TRUE(queue.start(kRows, 1));
    auto first = std::make_unique<AT_RES_T>(notice(0));
    ASSERT_TRUE(queue.push(*first));
    for (int n = 1; n <= 10; ++n) {
        auto r = std::make_unique<AT_RES_T>(notice(n));
        ASSERT_TRUE(queue.push(*r));
    }
    {
        std::unique_lock lock(g_gate.mutex);
        g_gate.open = true;
        g_gate.changed.notify_all();
        // Notice 0 may have reached the handler before the flood, or been dropped.
        ASSERT_TRUE(g_gate.changed.wait_for(lock, std::chrono::seconds(10), [] {
            return !g_gate.seen.empty() && g_gate.seen.back() == "10";
        }));
    }
    queue.stop();
    std::vector<std::string> last(g_gate.seen.end() - 4, g_gate.seen.end());
    EXPECT_EQ(last, (std::vector<std::string>{"7", "8", "9", "10"}));
    EXPECT_EQ(queue.dropped() + g_gate.seen.size(), 11u);
    EXPECT_GE(queue.dropped(), 6u);
}

} // namespace
