/*
 * Checks how a sequence lays tweens, intervals, callbacks and other sequences on one timeline and
 * plays them as a unit. A sequence is filled first and then driven in steps of 0.25 s or by direct
 * calls such as Goto and Complete; the tests compare the animated floats and the recorded events.
 * Events of tweens and callbacks go into one list in the order they fire, and TakeEvents hands it
 * over and empties it, so a later check sees just what came after.
 */
#include "TweenFixture.h"

#include "support/LogCapture.h"

using namespace engine;
using tween_testing::Events;

namespace {

class SequenceTest : public tween_testing::TweenTest {
protected:
    TweenCallback Mark(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }
};

} // namespace

TEST_F(SequenceTest, TimelineFromAppendJoinInsertIntervalsAndCallbacks) {
    float a = 0.0f;
    float b = 0.0f;
    float d = 0.0f;
    Tween& ta = FloatTween(a, 1.0f, 1.0f);
    Tween& tb = FloatTween(b, 1.0f, 0.5f);
    Tween& td = FloatTween(d, 1.0f, 1.0f);
    Record(ta, "a");
    Record(tb, "b");
    Record(td, "d");
    Sequence& sequence = Tweens::Sequence();
    // PrependInterval moves what is already there by 0.5 s: a runs from 0.5 to 1.5, b from 0.5 to
    // 1, "inserted" moves to 0.75 and the end of the interval to 2. Then d is appended from 2 to
    // 3, which gives the duration. JoinCallback takes the start that a and b share, so it fires
    // before "inserted".
    sequence.Append(ta)
        .Join(tb)
        .AppendInterval(0.5f)
        .AppendCallback(Mark("end of interval"))
        .InsertCallback(0.25f, Mark("inserted"))
        .JoinCallback(Mark("joined"))
        .PrependInterval(0.5f)
        .Append(td);
    Record(sequence, "s");
    EXPECT_EQ(sequence.Duration(), 3.0f);

    Step(4); // 1.0 s
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(d, 0.0f);
    Step(8);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(TakeEvents(), (Events{"s start",         "s play",   "a start", "a play",     "b start",    "b play",
                                    "joined",          "inserted", "b step",  "b complete", "a step",     "a complete",
                                    "end of interval", "d start",  "d play",  "d step",     "d complete", "s step",
                                    "s complete",      "s kill",   "a kill",  "b kill",     "d kill"}));
}

TEST_F(SequenceTest, LoopsOfTheWholeSequence) {
    struct Case {
        LoopType type;
        float at1_25;
        float end;
        int endCalls;
        int startCalls;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.0f, 2, 2},
        // Yoyo plays the second loop backwards: the callback at the end is where it turns, so it fires once.
        {LoopType::Yoyo, 0.75f, 0.0f, 1, 2},
    };
    for (const Case& c : cases) {
        TweenManager::Reset();
        float value = 0.0f;
        int endCalls = 0;
        int startCalls = 0;
        Sequence& sequence = Tweens::Sequence();
        sequence.Append(FloatTween(value, 1.0f, 1.0f))
            .AppendCallback([&] { ++endCalls; })
            .InsertCallback(0.0f, [&] { ++startCalls; })
            .SetLoops(2, c.type);
        // 1.25 s is 0.25 s into the second loop: 0.25 when it restarts, 1 - 0.25 = 0.75 when it
        // runs backwards.
        Step(5);
        EXPECT_EQ(value, c.at1_25) << static_cast<int>(c.type);
        EXPECT_EQ(endCalls, 1) << static_cast<int>(c.type);
        Step(3);
        EXPECT_EQ(value, c.end) << static_cast<int>(c.type);
        EXPECT_EQ(endCalls, c.endCalls) << static_cast<int>(c.type);
        EXPECT_EQ(startCalls, c.startCalls) << static_cast<int>(c.type);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST_F(SequenceTest, KeptAfterCompletionPlaysBackwardsAndRestarts) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence& sequence = Tweens::Sequence();
    sequence.Append(FloatTween(a, 1.0f, 1.0f))
        .AppendCallback(Mark("middle"))
        .Append(FloatTween(b, 1.0f, 1.0f))
        .SetAutoKill(false);
    Record(sequence, "s");
    Step(8);
    EXPECT_EQ(TakeEvents(), (Events{"s start", "s play", "middle", "s step", "s complete", "s pause"}));

    // Plays back from 2 s: after 0.5 s b is half undone and a untouched; at 1 s the callback
    // between them fires again, this time in reverse.
    sequence.PlayBackwards();
    Step(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.5f);
    Step(2);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"s play", "middle"}));
    Step(4);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"s step", "s rewind", "s pause"}));
    EXPECT_TRUE(sequence.IsActive());

    sequence.Restart();
    Step(8);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    // The start event came once, with the first play; a restart reports play without it.
    EXPECT_EQ(TakeEvents(), (Events{"s play", "middle", "s step", "s complete", "s pause"}));
    sequence.Rewind();
    // Rewind sets both values back within the call, without an update, and does not fire the
    // callback it passes.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"s rewind"}));
}

TEST_F(SequenceTest, NestedSequencesAndDelaysPlaceTweensOnTheTimeline) {
    float x = 0.0f;
    float y = 0.0f;
    Sequence& inner = Tweens::Sequence();
    inner.Append(FloatTween(x, 1.0f, 0.5f)).AppendCallback(Mark("inner done")).SetId(5);
    Sequence& outer = Tweens::Sequence();
    // The inner sequence takes 0.25 to 0.75. The delay counts as part of y's place, 0.75 to 1.5,
    // but y moves only from 1 on.
    outer.AppendInterval(0.25f).Append(inner).Append(FloatTween(y, 1.0f, 0.5f).SetDelay(0.25f));
    EXPECT_EQ(outer.Duration(), 1.5f);
    // The nested ones belong to the outer sequence now.
    EXPECT_EQ(Tweens::Kill(5), 0);
    // Has no effect on a nested sequence, which lives until the outer one ends.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());

    Step(2);
    EXPECT_EQ(x, 0.5f);
    Step();
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(TakeEvents(), (Events{"inner done"}));
    Step();
    EXPECT_EQ(y, 0.0f);
    Step();
    EXPECT_EQ(y, 0.5f);
    Step();
    EXPECT_EQ(y, 1.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompleteLeavesInnerCallbacksOutUnlessAsked) {
    for (bool withCallbacks : {false, true}) {
        TweenManager::Reset();
        float value = 0.0f;
        Sequence& sequence = Tweens::Sequence();
        sequence.AppendCallback(Mark("first")).Append(FloatTween(value, 1.0f, 1.0f)).AppendCallback(Mark("last"));
        Record(sequence, "s");
        sequence.Complete(withCallbacks);
        EXPECT_EQ(value, 1.0f);
        // The flag decides about the callbacks on the timeline; the sequence's own events are
        // expected either way, the kill last.
        Events expected = withCallbacks ? Events{"first", "last"} : Events{};
        expected.insert(expected.end(), {"s step", "s complete", "s kill"});
        EXPECT_EQ(TakeEvents(), expected) << withCallbacks;
    }
}

TEST_F(SequenceTest, GotoJumpsTheNestedTweens) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence& sequence = Tweens::Sequence();
    sequence.Append(FloatTween(a, 1.0f, 1.0f)).AppendCallback(Mark("skipped")).Append(FloatTween(b, 1.0f, 1.0f));
    // Goto pauses at the target unless told to play on. Neither this jump over the callback at 1 s
    // nor the later one back fires it.
    sequence.Goto(1.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_FALSE(sequence.IsPlaying());
    sequence.Goto(0.25f, true);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(sequence.IsPlaying());
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(SequenceTest, KillFromAnInnerCallbackStopsTheRest) {
    float value = 0.0f;
    Sequence& sequence = Tweens::Sequence();
    // The sequence is killed during the step, so the test afterwards asks the TweenRef, which then
    // tests false.
    TweenRef self = sequence;
    // Both callbacks sit at time 0, so the kill has to take effect between two callbacks of the
    // same update.
    sequence.AppendCallback([&] { self->Kill(); }).AppendCallback(Mark("never")).Append(FloatTween(value, 1.0f, 1.0f));
    Step(4);
    EXPECT_FALSE(self);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(SequenceTest, RefusesAdditionsOnceStarted) {
    testing_support::LogCapture log;
    float value = 0.0f;
    Sequence& sequence = Tweens::Sequence();
    sequence.AppendInterval(1.0f);
    Step();
    Tween& late = FloatTween(value, 1.0f, 1.0f);
    sequence.Append(late).AppendCallback(Mark("late"));
    EXPECT_EQ(sequence.Duration(), 1.0f);
    // One error for the tween and one for the callback; neither changes the duration.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The refused tween plays on its own.
    Step();
    EXPECT_EQ(value, 0.25f);
}

TEST_F(SequenceTest, RefusesToHoldItselfOrAnotherSequencesTween) {
    testing_support::LogCapture log;
    float value = 0.0f;
    Sequence& first = Tweens::Sequence();
    Sequence& second = Tweens::Sequence();
    Tween& tween = FloatTween(value, 1.0f, 1.0f);
    first.Append(tween).Append(second);
    // Both are refused: the tween already belongs to first, and first already holds second, so
    // adding it would close a circle. With the next line that makes three errors.
    second.Append(tween).Append(first);
    first.Append(first);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(first.Duration(), 1.0f);
    EXPECT_EQ(second.Duration(), 0.0f);
}

TEST_F(SequenceTest, ACallbackThatRestartsTheSequenceEndsThatUpdate) {
    float a = 0.0f;
    float b = 0.0f;
    int calls = 0;
    Sequence& sequence = Tweens::Sequence();
    TweenRef self = sequence;
    Tween& later = FloatTween(b, 1.0f, 1.0f);
    Record(later, "b");
    sequence.Append(FloatTween(a, 1.0f, 0.5f))
        .AppendCallback([&] {
            // Restarts on the first call alone; otherwise the sequence would never get past 0.5 s.
            if (++calls == 1) {
                self->Restart();
            }
        })
        .Append(later);
    Step(2);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(sequence.Elapsed(), 0.0f);
    // The later tween also begins at 0.5 s, yet has no events: the rest of the update was given up
    // when the callback restarted the sequence.
    EXPECT_EQ(TakeEvents(), Events{});
    Step(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TakeEvents(), (Events{"b start", "b play"}));
}
