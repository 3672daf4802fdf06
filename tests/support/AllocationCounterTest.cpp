#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "testing/AllocationCounter.h"

namespace {

// Kept where the optimiser cannot prove it unused, so the allocation really happens.
std::vector<int>* volatile g_sink = nullptr;

// The zero-allocation tests are only as good as the counter: it must see allocations on this
// thread and on others while alive, and none once gone.
TEST(AllocationCounter, CountsAllocationsOnEveryThreadWhileAlive) {
    long seen = 0;
    {
        AllocationCounter counter;
        auto v = std::make_unique<std::vector<int>>(100);
        g_sink = v.get();
        std::thread([] {
            auto w = std::make_unique<std::vector<int>>(10);
            g_sink = w.get();
        }).join();
        seen = counter.Count();
    }
    EXPECT_GE(seen, 3);
    AllocationCounter fresh;
    EXPECT_EQ(fresh.Count(), 0);
}

}  // namespace
