/*
 * Tests how an event and its subscriptions share the life of a handler. A subscription owns its
 * handler's registration and ends it when reset or destroyed, and either side may go first.
 * Handlers may also subscribe, unsubscribe or raise again while a raise is under way.
 */
#include <gtest/gtest.h>

#include "platform/core/event.h"

using engine::Event;
using engine::Subscription;

// The first raise adds 1 + 10, the second only 1 because b has left its scope, and the third
// nothing: 12 in all.
TEST(Event, SubscriptionsUnsubscribeWhenResetOrDestroyed) {
    Event<int> e;
    int sum = 0;
    Subscription a = e.Subscribe([&](int v) { sum += v; });
    {
        Subscription b = e.Subscribe([&](int v) { sum += 10 * v; });
        e.Raise(1);
    }
    e.Raise(1);
    a.Reset();
    e.Raise(1);
    EXPECT_EQ(sum, 12);
    EXPECT_FALSE(e.HasSubscribers());
}

// The moved-from inner is destroyed first and must not take the handler with it.
TEST(Event, MovedSubscriptionKeepsTheHandler) {
    Event<> e;
    int calls = 0;
    Subscription outer;
    {
        Subscription inner = e.Subscribe([&] { ++calls; });
        outer = std::move(inner);
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(e.HasSubscribers());
}

TEST(Event, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription late;
    Subscription first = e.Subscribe([&] {
        calls.push_back("first");
        // The check keeps the second raise from replacing late with a new subscription.
        if (!late.Active()) late = e.Subscribe([&] { calls.push_back("late"); });
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

// Handlers run in the order of subscription, so first removes second before its turn comes.
TEST(Event, HandlerRemovedDuringRaiseIsNotCalled) {
    Event<> e;
    int secondCalls = 0;
    Subscription second;
    Subscription first = e.Subscribe([&] { second.Reset(); });
    second = e.Subscribe([&] { ++secondCalls; });
    e.Raise();
    EXPECT_EQ(secondCalls, 0);
}

TEST(Event, HandlerMayUnsubscribeItselfAndRaiseAgain) {
    Event<int> e;
    std::vector<int> seen;
    Subscription self;
    // Raise(1) records 1 and raises 2 from inside; that inner call records 2 and unsubscribes the
    // handler while its outer call is still running. Raise(3) then finds nobody.
    self = e.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) e.Raise(2);  // nested raise
        if (v == 2) self.Reset();
    });
    e.Raise(1);
    e.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Event, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    EXPECT_FALSE(s.Active());
    s.Reset();
}
