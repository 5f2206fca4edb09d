/*
 * Checks the static event hubs in Callbacks: Add and Remove pair an object with a method, and each
 * On... function calls the subscribers in order. One parameterized test runs the same subscribe,
 * raise and unsubscribe script over every case in the table, and a separate test adds subscribers
 * from several threads. The hubs outlive a test while the listeners are locals, so each test has
 * to leave its hub empty or later raises would call dead objects.
 */
#include "foundation/events/Callbacks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using Module::Core::Callbacks;
using Module::Core::Sign;

namespace {

// Records each call with the listener's name, so order and arguments show in one list.
struct Listener {
    std::string name;
    // Shared by the listeners of one test and not owned, so the list must outlive every raise.
    std::vector<std::string>* calls;

    void Plain() { calls->push_back(name); }
    void Flag(bool value) { calls->push_back(name + (value ? ":on" : ":off")); }
    void Times(float score, float diff) {
        // The casts cut off the fraction, so 42.0 and -3.0 are recorded as "42/-3".
        calls->push_back(name + ":" + std::to_string(int(score)) + "/" + std::to_string(int(diff)));
    }
    void OnSign(Sign sign) { calls->push_back(name + ":" + std::to_string(static_cast<int>(sign))); }
    void OnMenu(engine::Component* menu, bool state) {
        calls->push_back(name + (menu ? ":menu" : ":none") + (state ? "+" : "-"));
    }
};

// One hub reduced to type-free calls, so that events with different signatures can share a single
// test body.
struct HubCase {
    // Serves both as the failure message and as the source of the generated test name.
    const char* event;
    std::function<void(Listener&)> subscribe;
    std::function<void(Listener&)> unsubscribe;
    std::function<void()> raise;
    std::string firstCall; // what listener "a" records for one raise
};

class CallbacksTest : public ::testing::TestWithParam<HubCase> {};

TEST_P(CallbacksTest, RaisesInSubscriptionOrderAndRemovesOneSubscriptionAtATime) {
    const HubCase& c = GetParam();
    std::vector<std::string> calls;
    Listener a{"a", &calls};
    Listener b{"b", &calls};

    // Also shows that earlier tests left nothing subscribed to this hub.
    c.raise();
    EXPECT_TRUE(calls.empty()) << "raising without listeners does nothing";

    c.subscribe(a);
    c.subscribe(b);
    // The same object and method may be added twice; the hub keeps both entries and calls both.
    c.subscribe(a);
    c.raise();
    // Swaps the listener's name and keeps the arguments: "a:42/-3" becomes "b:42/-3".
    const std::string second = "b" + c.firstCall.substr(1);
    EXPECT_EQ(calls, (std::vector<std::string>{c.firstCall, second, c.firstCall})) << c.event;

    calls.clear();
    // From a, b, a the expected remainder is a, b, so Remove takes the latest matching entry.
    // Taking the first one would leave b, a.
    c.unsubscribe(a);
    c.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{c.firstCall, second})) << "one removal removes one subscription";

    // Drops the remaining entries before a and b go out of scope.
    c.unsubscribe(a);
    c.unsubscribe(b);
    calls.clear();
    c.raise();
    EXPECT_TRUE(calls.empty()) << c.event;
}

// Each row binds one hub's Add, Remove and raise function to the Listener method with the matching
// signature. The menu row raises with a null component, which the listener records as ":none".
INSTANTIATE_TEST_SUITE_P(
    Hub, CallbacksTest,
    ::testing::Values(
        HubCase{"refresh", [](Listener& l) { Callbacks::onRefreshButtonNotifications.Add(&l, &Listener::Plain); },
                [](Listener& l) { Callbacks::onRefreshButtonNotifications.Remove(&l, &Listener::Plain); },
                [] { Callbacks::OnRefreshButtonNotifications(); }, "a"},
        HubCase{"menu", [](Listener& l) { Callbacks::onMenuStageChange.Add(&l, &Listener::OnMenu); },
                [](Listener& l) { Callbacks::onMenuStageChange.Remove(&l, &Listener::OnMenu); },
                [] { Callbacks::OnMenuStateChange(nullptr, true); }, "a:none+"},
        HubCase{"sign", [](Listener& l) { Callbacks::onSignTrigger.Add(&l, &Listener::OnSign); },
                [](Listener& l) { Callbacks::onSignTrigger.Remove(&l, &Listener::OnSign); },
                [] { Callbacks::OnSignTrigger(Sign::HardRight); }, "a:5"},
        HubCase{"checkpoint", [](Listener& l) { Callbacks::onCheckpointTrigger.Add(&l, &Listener::Times); },
                [](Listener& l) { Callbacks::onCheckpointTrigger.Remove(&l, &Listener::Times); },
                [] { Callbacks::OnCheckpointTrigger(42.0f, -3.0f); }, "a:42/-3"},
        HubCase{"tunnel", [](Listener& l) { Callbacks::onTunnelTrigger.Add(&l, &Listener::Flag); },
                [](Listener& l) { Callbacks::onTunnelTrigger.Remove(&l, &Listener::Flag); },
                [] { Callbacks::OnTunnelTrigger(true); }, "a:on"},
        HubCase{"intro", [](Listener& l) { Callbacks::onGameIntroComplete.Add(&l, &Listener::Plain); },
                [](Listener& l) { Callbacks::onGameIntroComplete.Remove(&l, &Listener::Plain); },
                [] { Callbacks::OnGameIntroComplete(); }, "a"},
        HubCase{"recovering", [](Listener& l) { Callbacks::onAnyCarRecovering.Add(&l, &Listener::Plain); },
                [](Listener& l) { Callbacks::onAnyCarRecovering.Remove(&l, &Listener::Plain); },
                [] { Callbacks::OnAnyCarRecovering(); }, "a"},
        HubCase{"turbo lesson", [](Listener& l) { Callbacks::onTurboTutorialStateChanged.Add(&l, &Listener::Flag); },
                [](Listener& l) { Callbacks::onTurboTutorialStateChanged.Remove(&l, &Listener::Flag); },
                [] { Callbacks::OnTurboTutorialStateChanged(false); }, "a:off"},
        HubCase{"turbo ready", [](Listener& l) { Callbacks::onTutorialTurboReady.Add(&l, &Listener::Plain); },
                [](Listener& l) { Callbacks::onTutorialTurboReady.Remove(&l, &Listener::Plain); },
                [] { Callbacks::OnTurboTutorialReady(); }, "a"}),
    [](const auto& info) {
        std::string name = info.param.event;
        // GoogleTest does not accept spaces in parameter names, so "turbo lesson" becomes
        // "turbolesson".
        std::erase(name, ' ');
        return name;
    });

// Four threads add 200 subscriptions each to one hub without any locking of their own, so a lost
// update would show as a count below 800.
TEST(CallbacksSign, SubscriptionsFromSeveralThreadsAreNotLost) {
    constexpr int perThread = 200;
    std::vector<Listener> listeners;
    std::vector<std::string> calls;
    listeners.reserve(4 * perThread);
    for (int i = 0; i < 4 * perThread; ++i) {
        // The list is filled before the first thread starts, so the addresses handed to the hub
        // stay valid.
        listeners.push_back({std::to_string(i), &calls});
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run. Each thread
        // takes its own slice: thread 3 adds listeners 600 to 799.
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                Callbacks::onSignTrigger.Add(&listeners[t * perThread + i], &Listener::OnSign);
            }
        });
    }
    for (auto& thread : threads) {
        // Count and the raise below must see finished threads; the shared calls list has no lock
        // and is written from this thread alone.
        thread.join();
    }
    EXPECT_EQ(Callbacks::onSignTrigger.Count(), 4 * perThread);
    Callbacks::OnSignTrigger(Sign::EasyLeft);
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(4 * perThread));
    // The hub outlives the local listeners. The checks above do not abort the test, so this runs
    // even when one of them fails.
    Callbacks::onSignTrigger.Clear();
}

} // namespace
