/*
 * Opens the race's countdown in a given phase and measures, in unscaled time, when its go part
 * shows and whether its callback runs. The fixture starts a count, looks up the popup's parts by
 * name and runs frames until go; the tests then compare the elapsed seconds, the race phase and
 * the time scale. They cover a count that runs to its end, one closed early, one under a slowed
 * game and one replaced by another.
 */
#include "race/flow/GameManagerFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "hud/HudComponents.h"
#include "hud/ingame/Counter.h"
#include "ui/menus/MenuFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game_manager_test::GameManagerFixture;
using Module::Core::Phase;
using Module::UI::Counter;

// The race's countdown over a game manager with its menu system, on the content's counter template.
class CounterTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        Module::UI::RegisterHudComponents();
        manager->GetSceneObject().AddComponent<menu_testing::TestMenuSystem>();
        RunFrames(1);
    }

    // Counts from the phase with the delay; records when go showed, and the callback.
    void Count(Phase phase, float delay) {
        Enter(phase);
        Callback<> onCounted;
        // Reads start when it runs, which is after Count has set it below, so counted holds the
        // seconds since opening.
        onCounted.Add(this, [this] { counted = engine::Time::UnscaledTime() - start; });
        Counter::Open(delay, onCounted);
        start = engine::Time::UnscaledTime();
    }
    static bool Shown(const char* name) {
        // With no counter open, or no part of that name, the answer is false, so a missing popup
        // reads as nothing shown.
        Counter* counter = Counter::current.Get();
        engine::Transform* part = counter ? counter->GetTransform().Find(name) : nullptr;
        return part != nullptr && part->GetSceneObject().ActiveSelf();
    }
    // Runs until go shows; the real seconds it took.
    float UntilGo() {
        EXPECT_TRUE(RunUntil([] { return Shown("Go"); }, 600));
        return engine::Time::UnscaledTime() - start;
    }

    double start = 0.0;
    // Empty until the callback runs. Count does not clear it, so a test that counts twice has to
    // do so itself.
    std::optional<double> counted;
};

struct CountCase {
    const char* name;
    Phase phase;
    float delay;
    // Seconds from opening the counter until go shows.
    float goAfter;
    Phase after;
};

class CountTest : public CounterTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, GoComesAfterTheStepsOfThePhase) {
    const CountCase& c = GetParam();
    Count(c.phase, c.delay);
    EXPECT_EQ(Shown("1"), c.delay == 0.0f) << "without a delay the first number shows at once";
    const float go = UntilGo();
    // Go can be noticed only at the end of a frame, hence a tolerance of one and a half frames.
    EXPECT_NEAR(go, c.goAfter, FrameTime() * 1.5f);
    EXPECT_TRUE(Shown("1") && Shown("2") && Shown("3"));
    EXPECT_FALSE(Shown("4"));
    EXPECT_TRUE(counted.has_value());
    EXPECT_EQ(manager->phase, c.after);
    RunSeconds(Counter::EndSeconds + 0.1);
    EXPECT_EQ(Counter::current.Get(), nullptr) << "go stays a second, then the popup goes";
}

// The resume takes three steps of 0.8 s, 2.4 s in all, while a race start without delay has go at
// 2.1 s. A delay of 0.3 s moves go to 2.8 s, which is 0.7 s later and not just the delay.
INSTANTIATE_TEST_SUITE_P(Phases, CountTest,
                         testing::Values(CountCase{"RaceStartWithDelay", Phase::COUNT_DOWN, 0.3f, 2.8f, Phase::START},
                                         CountCase{"RaceStartAtOnce", Phase::COUNT_DOWN, 0.0f, 2.1f, Phase::START},
                                         CountCase{"Resume", Phase::START, 0.0f, 2.4f, Phase::START}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterTest, AClosedCountNeverCallsBackNorChangesThePhaseNorTheTimeScale) {
    // With go due at 2.8 s, these close the count inside its 0.3 s delay, in the middle of the
    // numbers, and shortly before go.
    for (const float closeAfter : {0.1f, 1.0f, 2.3f}) {
        Count(Phase::COUNT_DOWN, 0.3f);
        // A count that reaches go sets the scale to 1, so a scale of 0.5 that survives shows the
        // closed one never got there.
        engine::Time::SetTimeScale(0.5f);
        RunSeconds(closeAfter);
        Counter::Close();
        // Runs well past 2.8 s, so a step left behind by the closed count would have time to act.
        RunSeconds(4.0);
        EXPECT_FALSE(counted.has_value()) << closeAfter;
        EXPECT_EQ(manager->phase, Phase::COUNT_DOWN) << closeAfter;
        EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << closeAfter;
        EXPECT_EQ(Counter::current.Get(), nullptr);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(CounterTest, ACountUnderASlowedGameStepsInRealTimeAndRestoresTheTimeScale) {
    // At this scale 2.1 s of game time would last 35 real seconds, far from the time expected
    // below.
    engine::Time::SetTimeScale(0.06f);
    Count(Phase::COUNT_DOWN, 0.0f);
    EXPECT_NEAR(UntilGo(), 2.1f, FrameTime() * 1.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
}

TEST_F(CounterTest, OpeningWhileOneCountsClosesTheRunningOne) {
    Count(Phase::START, 0.0f);
    RunSeconds(1.0);
    // Takes out what the first count recorded and leaves counted empty, so a value found at the
    // end was written after the second count began.
    std::optional<double> first = std::exchange(counted, std::nullopt);
    Count(Phase::START, 0.0f);
    EXPECT_NEAR(UntilGo(), 2.4f, FrameTime() * 1.5f);
    EXPECT_FALSE(first.has_value());
    EXPECT_TRUE(counted.has_value());
}

} // namespace
