/*
 * Tests Event as a list of handlers that may be changed while it is being raised. Handlers record
 * their calls in local variables captured by reference, and the tests compare these with the
 * expected order after subscribing, unsubscribing, clearing or raising again from inside a
 * handler.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

using namespace platform;

TEST(Event, HandlersRunInSubscriptionOrder) {
    Event<int> e;
    std::vector<int> order;
    e.Subscribe([&](int v) { order.push_back(v * 1); });
    auto t2 = e.Subscribe([&](int v) { order.push_back(v * 2); });
    e.Subscribe([&](int v) { order.push_back(v * 3); });
    e.Invoke(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(e.Unsubscribe(t2));
    // A token works once; using it again reports false and removes nothing.
    EXPECT_FALSE(e.Unsubscribe(t2));
    order.clear();
    e.Invoke(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Event, UnsubscribeDuringDispatch) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared before the handlers because they are captured by reference: the first handler reads
    // the value of later when it runs, after the assignment below.
    EventToken self = 0, later = 0;
    self = e.Subscribe([&] {
        calls.push_back("self");
        e.Unsubscribe(self);   // the running handler removes itself
        e.Unsubscribe(later);  // and one that has not run yet
    });
    later = e.Subscribe([&] { calls.push_back("later"); });
    e.Subscribe([&] { calls.push_back("last"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, SubscribeDuringDispatchRunsFromTheNextRaise) {
    Event<> e;
    int added = 0;
    e.Subscribe([&] {
        // Many subscriptions force the storage to grow under the running handler.
        for (int i = 0; i < 100; ++i)
            e.Subscribe([&] { ++added; });
    });
    e.Invoke();
    EXPECT_EQ(added, 0);
    // This raise runs the 100 handlers added by the first one. It also adds 100 more, which must
    // wait in turn, so the count is 100 and not 200.
    e.Invoke();
    EXPECT_EQ(added, 100);
}

TEST(Event, NestedRaiseAndClear) {
    Event<int> e;
    std::vector<int> seen;
    e.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0)
            e.Invoke(1);
        if (depth == 1)
            e.Clear();
    });
    e.Subscribe([&](int depth) { seen.push_back(10 + depth); });
    // The outer raise records 0 and starts the inner one, which records 1 and clears. The values
    // 11 and 10 from the second handler must therefore not appear.
    e.Invoke(0);
    // The inner raise clears: the second handler runs in neither raise.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, CopyStartsWithoutSubscribers) {
    Event<> a;
    int n = 0;
    a.Subscribe([&] { ++n; });
    Event<> b(a);
    b.Invoke();
    EXPECT_EQ(n, 0);
    a.Invoke();
    EXPECT_EQ(n, 1);
}
