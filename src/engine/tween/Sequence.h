#pragma once

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

// Tweens and callbacks on one timeline, played as one tween: its loops (yoyo included), backwards play and controls
// apply to the whole, and the tweens in it are driven by it alone. A nested tween's delay places it later; a nested
// endless tween plays once. Build a sequence before it starts: once it has, additions are refused.
// Incremental loops of a sequence restart like Restart ones, and a sequence's own ease is not used: its tweens carry
// theirs. Inner callbacks fire whenever playback passes their time, in either direction; jumps (Goto, Rewind,
// Complete) leave them out unless Complete is asked for them.
class Sequence : public Tween {
public:
    // At the end of the timeline.
    Sequence& Append(Tween& tween);
    // At the time the last tween was added at.
    Sequence& Join(Tween& tween);
    Sequence& Insert(float atTime, Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything on the timeline later by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& JoinCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

private:
    friend class Tweens;

    // A tween or a callback on the timeline.
    struct Item {
        double start = 0.0;
        double end = 0.0;
        std::shared_ptr<Tween> tween;
        TweenCallback callback;
    };

    Sequence() = default;

    double LoopDuration() const override { return duration; }
    void ApplyPose(double from, double to, Move move) override;
    void OnTerminated(bool notify) override;

    bool Editable() const;
    bool CanNest(const Tween& tween) const;
    void Place(double at, std::shared_ptr<Tween> tween, TweenCallback callback);
    // A restarting loop begins: forward, everything goes back to its start; backward, to its end.
    void EnterLoop(bool forward);
    // Moves the timeline from one visible time to another within a loop.
    void Sweep(double from, double to, bool forward, Move move);

    std::vector<Item> items; // by start time, ties in the order added
    double duration = 0.0;
    double lastInsertTime = 0.0;
    bool startPending = true; // the callbacks at time 0 have not fired since the timeline was put at its start
};

} // namespace engine
