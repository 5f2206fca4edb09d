/*
 * Checks how individual tweens behave: the values their setters write, the state they report and
 * the order of their callbacks. The tests build tweens on local variables, advance them with Step,
 * mostly in quarters of a second, and often compare with exact equality because those fractions
 * add up without rounding. Callback order goes through Record, which fills the fixture's event
 * list, and TakeEvents, which empties it so that the next check sees only what came after. The
 * setters capture locals by reference, so no update may run once those locals are gone.
 */
#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "support/LogCapture.h"

#include <limits>
#include <stdexcept>

using namespace engine;
using tween_testing::Events;

namespace {

class TweenerTest : public tween_testing::TweenTest {};

} // namespace

TEST_F(TweenerTest, FloatTweenWaitsForItsDelayAndReadsItsStartThen) {
    float value = 0.0f;
    FloatTween(value, 10.0f, 1.0f).SetDelay(0.5f);
    // During the delay the value is free to change: the start is read when the delay is over.
    Step();
    EXPECT_EQ(value, 0.0f);
    value = 2.0f;
    // The step that uses up the 0.5 s delay reads the start and leaves the value at 2. Each later
    // step adds a quarter of the way from 2 to 10, which is 2.
    const float expected[] = {2.0f, 4.0f, 6.0f, 8.0f, 10.0f};
    for (float e : expected) {
        Step();
        EXPECT_FLOAT_EQ(value, e);
    }
}

TEST_F(TweenerTest, NothingMovesWithoutAnUpdate) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenerTest, EveryValueTypeReachesItsEndExactly) {
    int i = 0;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Color color = Color::Black();
    Tweens::To([&] { return i; }, [&](int v) { i = v; }, 7, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(1.0f, -3.0f), 1.0f);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(0.1f, 0.7f, -2.3f), 1.0f);
    Tweens::To([&] { return v4; }, [&](Vector4 v) { v4 = v; }, Vector4(1, 2, 3, 4), 1.0f);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color(0.2f, 0.4f, 0.6f, 0.0f), 1.0f);
    // Only the int tween is set to a linear ease, so it is the only one whose halfway value is
    // checked. The others are compared at the end, where the result must equal the given value.
    Step(2);
    EXPECT_EQ(i, 4); // 3.5 rounds half to even
    Step(2);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(v2, Vector2(1.0f, -3.0f));
    EXPECT_EQ(v3, Vector3(0.1f, 0.7f, -2.3f));
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));
    EXPECT_EQ(color, Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenerTest, QuaternionTurnsTheShortWay) {
    Quaternion rotation = Quaternion::Identity();
    Quaternion end = Quaternion::AngleAxis(90.0f, Vector3::Up());
    // The same rotation with every sign flipped: still a quarter turn, not three quarters.
    Quaternion flipped(-end.x, -end.y, -end.z, -end.w);
    Tweens::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, flipped, 1.0f).SetEase(Ease::Linear);
    Step(2);
    // Halfway through a quarter turn is 45 degrees. Blending towards the flipped signs without
    // correcting them would take the 270 degree way round and stand at -135 degrees here.
    EXPECT_NEAR(Quaternion::Angle(rotation, Quaternion::AngleAxis(45.0f, Vector3::Up())), 0.0f, 0.05f);
    Step(2);
    EXPECT_NEAR(Quaternion::Angle(rotation, end), 0.0f, 0.05f);
}

TEST_F(TweenerTest, FromAndRelative) {
    struct Case {
        bool relative;
        bool from;
        bool relativeFrom;
        float atCreation; // the value right after the tween is made
        float halfway;
        float end;
    };
    // The value starts at 4; the tween is given 2.
    const Case cases[] = {
        {false, false, false, 4.0f, 3.0f, 2.0f}, {true, false, false, 4.0f, 5.0f, 6.0f},
        {false, true, false, 2.0f, 3.0f, 4.0f},  {false, true, true, 6.0f, 5.0f, 4.0f},
        {true, true, false, 6.0f, 5.0f, 4.0f},
    };
    for (const Case& c : cases) {
        // The previous case's tween refers to a value that ended with the loop body, so the
        // manager is emptied before anything steps again.
        TweenManager::Reset();
        float value = 4.0f;
        Tween& tween = FloatTween(value, 2.0f, 1.0f).SetDelay(0.5f).SetRelative(c.relative);
        if (c.from) {
            // From writes the starting value at once, even though the 0.5 s delay has not begun to
            // run; atCreation checks this.
            tween.From(c.relativeFrom);
        }
        EXPECT_FLOAT_EQ(value, c.atCreation) << c.relative << c.from << c.relativeFrom;
        // Four steps are 1 s: the 0.5 s delay and half of the 1 s tween. The two steps after that
        // finish it.
        Step(4);
        EXPECT_FLOAT_EQ(value, c.halfway) << c.relative << c.from << c.relativeFrom;
        Step(2);
        EXPECT_FLOAT_EQ(value, c.end) << c.relative << c.from << c.relativeFrom;
    }
}

TEST_F(TweenerTest, LoopTypes) {
    struct Case {
        int loops;
        LoopType type;
        float at1_5; // value after 1.5 s
        float end;
        int steps;
    };
    const Case cases[] = {
        {3, LoopType::Restart, 0.5f, 1.0f, 3},
        {3, LoopType::Yoyo, 0.5f, 1.0f, 3},
        {2, LoopType::Yoyo, 0.5f, 0.0f, 2},
        {3, LoopType::Incremental, 1.5f, 3.0f, 3},
    };
    for (const Case& c : cases) {
        TweenManager::Reset();
        float value = 0.0f;
        int steps = 0;
        int completions = 0;
        Tween& tween = FloatTween(value, 1.0f, 1.0f).SetLoops(c.loops, c.type);
        tween.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completions; });
        Step(5);
        // At 1.25 s the tween is a quarter into its second loop. Restart gives 0.25, Yoyo is on
        // its way back at 0.75, and Incremental builds on the first loop to reach 1.25.
        EXPECT_FLOAT_EQ(value, 0.25f + (c.type == LoopType::Incremental ? 1.0f : 0.0f) +
                                   (c.type == LoopType::Yoyo ? 0.5f : 0.0f))
            << static_cast<int>(c.type);
        Step(1);
        EXPECT_FLOAT_EQ(value, c.at1_5) << static_cast<int>(c.type);
        // This goes past the end on purpose: three loops need 12 steps in all, and 6 are already
        // done. The surplus shows that a finished tween adds no further step or completion. Yoyo
        // ends at 1 after an odd number of loops and at 0 after an even number.
        Step(4 * c.loops);
        EXPECT_FLOAT_EQ(value, c.end) << static_cast<int>(c.type);
        EXPECT_EQ(steps, c.steps) << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1) << static_cast<int>(c.type);
    }
}

TEST_F(TweenerTest, EndlessLoopsNeverComplete) {
    float value = 0.0f;
    int steps = 0;
    Tween& tween = FloatTween(value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    tween.OnStepComplete([&] { ++steps; });
    // Forty steps are 10 s, so ten loops of 1 s have finished and the yoyo is back at 0, about to
    // go out again. That is why two more steps give 0.5 below.
    Step(40);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsComplete());
    EXPECT_EQ(tween.CompletedLoops(), 10);
    EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
    tween.Complete(); // not for endless tweens
    EXPECT_TRUE(tween.IsPlaying());
    Step(2);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenerTest, UpdateTypesAndTimeScale) {
    float normal = 0.0f;
    float unscaled = 0.0f;
    float fixed = 0.0f;
    float doubled = 0.0f;
    FloatTween(normal, 1.0f, 1.0f);
    FloatTween(unscaled, 1.0f, 1.0f).SetUpdate(UpdateType::Unscaled);
    FloatTween(fixed, 1.0f, 1.0f).SetUpdate(UpdateType::Fixed);
    // The time scale of a tween multiplies the delta it receives, so 0.25 s counts as 0.5 s here.
    // It cannot move a tween whose update passes 0.
    Tween& fast = FloatTween(doubled, 1.0f, 1.0f).SetTimeScale(2.0f);
    // The game paused with time scale 0: the loop passes 0 for Normal, real time for Unscaled.
    Step(1, 0.0f, UpdateType::Normal);
    Step(1, 0.25f, UpdateType::Unscaled);
    EXPECT_EQ(normal, 0.0f);
    EXPECT_EQ(doubled, 0.0f);
    EXPECT_EQ(unscaled, 0.25f);
    EXPECT_EQ(fixed, 0.0f);
    // An update moves only the tweens of its own type. Two fixed steps of 0.125 s bring this one
    // to 0.25 while the others stay put.
    Step(2, 0.125f, UpdateType::Fixed);
    EXPECT_EQ(fixed, 0.25f);
    Step(1, 0.25f, UpdateType::Normal);
    EXPECT_EQ(normal, 0.25f);
    EXPECT_EQ(doubled, 0.5f);
    fast.SetTimeScale(0.0f);
    Step(1, 0.25f, UpdateType::Normal);
    EXPECT_EQ(doubled, 0.5f);
}

TEST_F(TweenerTest, CallbacksOfOnePlayInOrder) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 0.5f);
    TweenRef ref = tween;
    Record(tween, "t");
    // Record does not cover OnUpdate, so this test adds it to the same list.
    tween.OnUpdate([this] { events.push_back("update"); });
    Step(3);
    // The 0.5 s tween updates twice, and the second update comes before its step, complete and
    // kill events. The third step adds nothing.
    EXPECT_EQ(TakeEvents(), (Events{"t start", "t play", "update", "update", "t step", "t complete", "t kill"}));
    EXPECT_FALSE(ref);
}

TEST_F(TweenerTest, AutoKillOffKeepsACompletedTweenToRestart) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 0.5f).SetAutoKill(false).SetDelay(0.25f);
    TweenRef ref = tween;
    Record(tween, "t");
    Step(4);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    // The tween completes at 0.75 s and the fourth step is spare. With auto-kill off, a pause
    // takes the place of the kill, and the object stays usable.
    EXPECT_EQ(TakeEvents(), (Events{"t start", "t play", "t step", "t complete", "t pause"}));
    ref->Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"t rewind"}));
    // The delay runs again and the tween plays after it; the start callback belongs to the first play only.
    Step();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"t play"}));
    Step();
    EXPECT_EQ(value, 0.5f);
    Step(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(TakeEvents(), (Events{"t step", "t complete", "t pause"}));
}

TEST_F(TweenerTest, AutoKilledTweenLeavesAnEmptyRef) {
    float value = 0.0f;
    TweenRef ref = FloatTween(value, 1.0f, 0.25f);
    EXPECT_TRUE(ref);
    Step();
    // The reference is empty as soon as the completing update returns, although the object itself
    // is only freed by a later one. Code that outlives a tween should therefore hold a TweenRef
    // and test it, not a plain reference.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    Step(); // frees it
    EXPECT_FALSE(ref);
}

TEST_F(TweenerTest, PlayBackwardsAndRewind) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f).SetAutoKill(false);
    Record(tween, "t");
    Step(4);
    TakeEvents();
    tween.PlayBackwards();
    EXPECT_EQ(TakeEvents(), (Events{"t play"}));
    Step();
    EXPECT_EQ(value, 0.75f);
    EXPECT_TRUE(tween.IsBackwards());
    Step(3);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    // Arriving back at the start ends a step and counts as a rewind, not as a completion.
    EXPECT_EQ(TakeEvents(), (Events{"t step", "t rewind", "t pause"}));

    tween.PlayForward();
    Step(2);
    EXPECT_EQ(value, 0.5f);
    tween.Rewind();
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Rewind(); // already there: no second rewind
    // Rewind stops the tween without a pause event, unlike the backwards run above, which reached
    // the start by itself.
    EXPECT_EQ(TakeEvents(), (Events{"t play", "t rewind"}));
    tween.PlayBackwards(); // nothing to play back from the start
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenerTest, SmoothRewindPlaysBackOnlyTheVisibleLoop) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f).SetLoops(4, LoopType::Yoyo).SetAutoKill(false);
    Record(tween, "t");
    Step(10); // 2.5 s: the third loop, going out again
    EXPECT_EQ(value, 0.5f);
    tween.Pause();
    TakeEvents();
    // The two finished loops are dropped, so only the 0.5 s of the current one is played back. Two
    // steps reach the start instead of ten.
    tween.SmoothRewind();
    EXPECT_EQ(TakeEvents(), (Events{"t play"}));
    Step();
    EXPECT_EQ(value, 0.25f);
    Step();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"t step", "t rewind", "t pause"}));
}

TEST_F(TweenerTest, PauseTogglePauseGotoAndProgress) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f).SetLoops(2).SetAutoKill(false);
    Record(tween, "t");
    Step();
    tween.Pause();
    Step();
    EXPECT_EQ(value, 0.25f);
    tween.TogglePause();
    Step();
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(TakeEvents(), (Events{"t start", "t play", "t pause", "t play"}));
    // The position counts across loops: 1.25 s is one whole loop plus 0.25 s of the second.
    // Without the second argument, Goto leaves the tween stopped.
    tween.Goto(1.25f);
    EXPECT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(tween.Elapsed(), 1.25f);
    EXPECT_EQ(tween.Elapsed(false), 0.25f);
    // Over both loops this is 1.25 / 2 = 0.625; with false it is the share of the current loop
    // alone.
    EXPECT_EQ(tween.ElapsedPercentage(), 0.625f);
    EXPECT_EQ(tween.ElapsedPercentage(false), 0.25f);
    EXPECT_EQ(tween.Duration(), 2.0f);
    EXPECT_EQ(tween.Duration(false), 1.0f);
    EXPECT_EQ(tween.CompletedLoops(), 1);
    tween.Goto(1.5f, true);
    EXPECT_TRUE(tween.IsPlaying());
    tween.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(tween.IsComplete());
    // The play event comes from the second Goto and the rest from Complete. The first Goto passed
    // the end of a loop and stopped the tween, yet raised neither a step nor a pause event.
    EXPECT_EQ(TakeEvents(), (Events{"t play", "t step", "t complete", "t pause"}));
}

TEST_F(TweenerTest, KillingItselfFromItsOwnUpdateIsSafe) {
    float value = 0.0f;
    float other = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f);
    Record(tween, "t");
    TweenRef self = tween;
    TweenRef next = FloatTween(other, 1.0f, 1.0f);
    // The setter has already written this step's value when OnUpdate runs, so the condition first
    // holds in the second step. Tweens update in the order they were made, which leaves next at
    // the 0.25 of the first step.
    tween.OnUpdate([&] {
        if (value >= 0.5f) {
            self->Kill();
            next->Kill(); // not yet updated this frame: it must not move
        }
    });
    Step(4);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(other, 0.25f);
    EXPECT_FALSE(self);
    EXPECT_FALSE(next);
    EXPECT_EQ(TakeEvents(), (Events{"t start", "t play", "t kill"}));
}

TEST_F(TweenerTest, DeadTargetStopsSilently) {
    auto life = std::make_shared<ObjectLife>();
    int key = 0;
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f).SetTarget(&key, life);
    Record(tween, "t");
    Step();
    life->alive = false;
    Step();
    EXPECT_EQ(value, 0.25f);
    EXPECT_FALSE(tween.IsActive());
    // A tween whose target has died ends without a kill event, and without writing its value
    // again.
    EXPECT_EQ(TakeEvents(), (Events{"t start", "t play"}));
}

TEST_F(TweenerTest, FailingCallbacksAndSettersAreLoggedNotThrown) {
    testing_support::LogCapture log;
    float value = 0.0f;
    Tween& survivor = FloatTween(value, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("bad update"); });
    Tween& broken = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    // The two failures differ in effect: a throwing callback costs only a log entry and its tween
    // goes on, while a throwing setter ends its tween.
    EXPECT_NO_THROW(Step());
    EXPECT_EQ(value, 0.25f);
    EXPECT_TRUE(survivor.IsActive());
    EXPECT_FALSE(broken.IsActive());
    EXPECT_TRUE(log.Contains("bad update"));
    EXPECT_TRUE(log.Contains("bad setter"));
}

TEST_F(TweenerTest, CurveEase) {
    float value = 0.0f;
    // The curve rises only to 0.5, and its result is used as it is. The tween therefore finishes
    // at 5, not at its end value of 10.
    FloatTween(value, 10.0f, 1.0f).SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f));
    Step(2);
    EXPECT_FLOAT_EQ(value, 2.5f);
    Step(2);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenerTest, RestartFromItsOwnCompletionEndsThatMove) {
    float value = 0.0f;
    int completions = 0;
    Tween& tween = FloatTween(value, 1.0f, 0.5f).SetAutoKill(false);
    TweenRef self = tween;
    Record(tween, "t");
    // This replaces the callback set by Record, so it has to log the completion itself.
    tween.OnComplete([&] {
        events.push_back("t complete");
        if (++completions == 1) {
            self->Restart();
        }
    });
    Step(2);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    // No pause follows the completion, because the restart cancels the rest of that move. The
    // tween has no delay and never stopped, so the second run raises no new play event either.
    EXPECT_EQ(TakeEvents(), (Events{"t start", "t play", "t step", "t complete", "t rewind"}));
    Step(2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(TakeEvents(), (Events{"t step", "t complete", "t pause"}));
}

TEST_F(TweenerTest, BadDeltasMoveNothing) {
    float value = 0.0f;
    Tween& tween = FloatTween(value, 1.0f, 1.0f);
    Step(1, -1.0f);
    Step(1, std::numeric_limits<float>::quiet_NaN());
    // A normal step would now come to 0.25 * -2 = -0.5 s, which must not move the tween backwards.
    tween.SetTimeScale(-2.0f);
    Step(1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
}
