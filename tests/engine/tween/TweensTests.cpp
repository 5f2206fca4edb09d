/*
 * Checks the Tweens functions that act on several tweens at once, picked by int id, string id or
 * target, and then the delayed calls. The last tests change the set of tweens from inside a
 * callback, while an update is still running. Most tests keep a tween that must not be affected,
 * or count calls, so that a selector matching too much shows up as well as one matching too
 * little.
 */
#include "TweenFixture.h"

using namespace engine;
using tween_testing::Events;

namespace {

class TweensTest : public tween_testing::TweenTest {};

} // namespace

TEST_F(TweensTest, KillByIntIdStringIdOrTarget) {
    struct Case {
        const char* name;
        bool complete;
    };
    const Case cases[] = {{"int", false},   {"int", true},     {"string", false},
                          {"string", true}, {"target", false}, {"target", true}};
    for (const Case& c : cases) {
        TweenManager::Reset();
        int target = 0;
        float byInt = 0.0f;
        float byString = 0.0f;
        float byTarget = 0.0f;
        float bystander = 0.0f;
        int completions = 0;
        FloatTween(byInt, 1.0f, 1.0f).SetId(7).OnComplete([&] { ++completions; });
        FloatTween(byString, 1.0f, 1.0f).SetId("crash").OnComplete([&] { ++completions; });
        FloatTween(byTarget, 1.0f, 1.0f).SetTarget(&target).OnComplete([&] { ++completions; });
        Tween& other = FloatTween(bystander, 1.0f, 1.0f).SetId(8);
        Step();
        std::string name = c.name;
        // The three selectors have different types, so the table names the kind and the call is
        // chosen here.
        int killed = name == "int"      ? Tweens::Kill(7, c.complete)
                     : name == "string" ? Tweens::Kill("crash", c.complete)
                                        : Tweens::Kill(&target, c.complete);
        float& value = name == "int" ? byInt : name == "string" ? byString : byTarget;
        EXPECT_EQ(killed, 1) << c.name << c.complete;
        // One step brought the value to 0.25. A plain kill leaves it there, while completing first
        // moves it to 1 and raises OnComplete once.
        EXPECT_EQ(value, c.complete ? 1.0f : 0.25f) << c.name << c.complete;
        EXPECT_EQ(completions, c.complete ? 1 : 0) << c.name << c.complete;
        EXPECT_FALSE(Tweens::IsTweening(name == "int"      ? TweenSelector(7)
                                        : name == "string" ? TweenSelector("crash")
                                                           : TweenSelector(&target)))
            << c.name;
        // Another step shows that the killed tween no longer writes, while the bystander moves on
        // to 0.5.
        Step();
        EXPECT_EQ(value, c.complete ? 1.0f : 0.25f) << c.name << c.complete;
        EXPECT_EQ(bystander, 0.5f) << c.name;
        EXPECT_TRUE(other.IsActive()) << c.name;
    }
}

TEST_F(TweensTest, IdsOfTheTwoKindsNeverMatchEachOther) {
    float a = 0.0f;
    float b = 0.0f;
    FloatTween(a, 1.0f, 1.0f).SetId(1);
    FloatTween(b, 1.0f, 1.0f).SetId(std::string("1"));
    // The int 1 and the string "1" are separate ids, so the count is 1 and not 2.
    EXPECT_EQ(Tweens::Kill("1"), 1);
    EXPECT_TRUE(Tweens::IsTweening(1));
    EXPECT_FALSE(Tweens::IsTweening("1"));
}

TEST_F(TweensTest, ControlsByIdActOnEveryMatch) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    FloatTween(a, 1.0f, 1.0f).SetId(3).SetAutoKill(false);
    FloatTween(b, 1.0f, 1.0f).SetId(3).SetAutoKill(false);
    // This one moves by 1 a second for 4 s, so it outlasts all the steps below and shows what the
    // calls for id 3 leave alone.
    FloatTween(c, 4.0f, 4.0f).SetId(4);
    Step();
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 3);
    EXPECT_EQ(Tweens::Pause(3), 2);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
    EXPECT_TRUE(Tweens::IsTweening(3));
    // With true, only playing tweens count; the paused pair still exists, as the line above shows.
    EXPECT_FALSE(Tweens::IsTweening(3, true));
    Step();
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(c, 0.5f);
    Tweens::TogglePause(3);
    Step();
    EXPECT_EQ(b, 0.5f);
    Tweens::Complete(3);
    EXPECT_EQ(a, 1.0f);
    Tweens::PlayBackwards(3);
    // Completed tweens can be played back because auto-kill is off: one step takes them from 1 to
    // 0.75, and one step forward returns them to 1.
    Step();
    EXPECT_EQ(b, 0.75f);
    Tweens::PlayForward(3);
    Step();
    EXPECT_EQ(b, 1.0f);
    Tweens::Rewind(3);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 1);
    Tweens::Restart(3);
    Tweens::Play(4);
    Step();
    EXPECT_EQ(b, 0.25f);
    // The count covers the two restarted tweens and the one with id 4.
    EXPECT_EQ(Tweens::KillAll(), 3);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
    EXPECT_FALSE(Tweens::IsTweening(3));
}

TEST_F(TweensTest, KillAllCanCompleteFirst) {
    float a = 0.0f;
    float b = 0.0f;
    FloatTween(a, 1.0f, 1.0f);
    FloatTween(b, 2.0f, 1.0f).SetLoops(-1);
    Step();
    // The endless tween is killed and counted too, but it has no end to jump to and keeps its
    // current value.
    EXPECT_EQ(Tweens::KillAll(true), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.5f); // endless: nothing to complete
}

TEST_F(TweensTest, KillByObjectTarget) {
    struct Thing : Object {};
    Thing thing;
    float value = 0.0f;
    FloatTween(value, 1.0f, 1.0f).SetTarget(thing);
    EXPECT_TRUE(Tweens::IsTweening(thing));
    EXPECT_EQ(Tweens::Kill(thing), 1);
    EXPECT_FALSE(Tweens::IsTweening(thing));
}

TEST_F(TweensTest, DelayedCallOnUnscaledTimeWithIdAndTarget) {
    int calls = 0;
    // Each call adds a different power of ten, so the total tells which ones ran. Of the four, one
    // is killed by id, one loses its target, and the last passes false to run on scaled time.
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Tweens::DelayedCall(0.5f, [&] { calls += 10; }).SetId("net");
    auto life = std::make_shared<ObjectLife>();
    int owner = 0;
    Tweens::DelayedCall(0.5f, [&] { calls += 100; }).SetTarget(&owner, life);
    Tweens::DelayedCall(
        0.5f, [&] { calls += 1000; }, false);
    EXPECT_EQ(Tweens::Kill("net"), 1);
    EXPECT_TRUE(Tweens::IsTweening(&owner));
    life->alive = false;
    // A dead target hides its tween from the selector at once, before any update has run.
    EXPECT_FALSE(Tweens::IsTweening(&owner));
    // Time scale 0: only real time passes.
    Step(1, 0.0f, UpdateType::Normal);
    Step(1, 0.25f, UpdateType::Unscaled);
    EXPECT_EQ(calls, 0);
    Step(1, 0.0f, UpdateType::Normal);
    Step(1, 0.25f, UpdateType::Unscaled);
    EXPECT_EQ(calls, 1);
    Step(2, 0.25f, UpdateType::Normal);
    // Only now has scaled time reached 0.5 s, so the 1000 joins the 1 from the unscaled call.
    EXPECT_EQ(calls, 1001);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweensTest, ZeroDelayCallFiresAtTheNextUpdate) {
    int calls = 0;
    Tweens::DelayedCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    // The call is not made while it is being scheduled. The next unscaled update makes it, even
    // with a delta of 0, and later updates do not repeat it.
    Step(1, 0.0f, UpdateType::Unscaled);
    EXPECT_EQ(calls, 1);
    Step(3, 0.25f, UpdateType::Unscaled);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweensTest, TweensMadeDuringAnUpdateMoveFromTheNextOne) {
    float first = 0.0f;
    float second = 0.0f;
    FloatTween(first, 1.0f, 0.25f).OnComplete([&] { FloatTween(second, 1.0f, 1.0f); });
    Step();
    EXPECT_EQ(first, 1.0f);
    // The new tween is left out of the update that created it; otherwise it would already stand at
    // 0.25.
    EXPECT_EQ(second, 0.0f);
    Step();
    EXPECT_EQ(second, 0.25f);
}

TEST_F(TweensTest, ResetFromACallbackStopsTheUpdate) {
    float a = 0.0f;
    float b = 0.0f;
    FloatTween(a, 1.0f, 1.0f).OnUpdate([] { TweenManager::Reset(); });
    TweenRef later = FloatTween(b, 1.0f, 1.0f);
    Step();
    // The value was written before the callback ran, so it keeps the first step. The reset then
    // ends the pass before the second tween is reached, and empties the reference to it.
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(later);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}
