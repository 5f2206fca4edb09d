/*
 * Keeps a tween's position on a time axis that covers all its loops but not its delay. Advance
 * uses up the delay and then calls MoveTo, through which the jumps of Goto, Complete and the
 * rewinds go too. MoveTo runs Startup once, updates the position, lets the subclass show it
 * through ApplyPose and then fires the callbacks. A callback can kill the tween or move it again,
 * so `active` or Interrupted is checked after firing wherever more work follows. Settle pauses or
 * kills a tween that has reached its end.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::~Tween() = default;

Tween& Tween::SetId(int newId) {
    id = newId;
    return *this;
}

Tween& Tween::SetId(std::string newId) {
    id = std::move(newId);
    return *this;
}

Tween& Tween::SetTarget(const void* key, std::shared_ptr<const ObjectLife> life) {
    targetKey = key;
    targetLife = std::move(life);
    return *this;
}

Tween& Tween::SetTarget(const Object& object) {
    return SetTarget(&object, object.Life());
}

Tween& Tween::SetDelay(float seconds) {
    delay = std::max(0.0f, seconds);
    // Once the tween has played, a new delay counts only from the next rewind that includes the
    // delay.
    if (!playedOnce) {
        elapsedDelay = 0.0f;
        delayComplete = delay <= 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Any negative count becomes -1, the mark for endless that the other methods test as loops <
    // 0; 0 becomes 1.
    loops = count < 0 ? -1 : std::max(1, count);
    loopType = type;
    return *this;
}

Tween& Tween::SetEase(Ease newEase, float newOvershootOrAmplitude, float newPeriod) {
    ease = newEase;
    overshootOrAmplitude = newOvershootOrAmplitude;
    period = newPeriod;
    // Eased prefers a curve when there is one, so an old curve would hide the new ease.
    customEase.reset();
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    customEase = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    updateType = type;
    return *this;
}

Tween& Tween::SetAutoKill(bool value) {
    autoKill = value;
    return *this;
}

Tween& Tween::SetRelative(bool value) {
    relative = value;
    return *this;
}

Tween& Tween::From(bool) {
    return *this;
}

Tween& Tween::SetTimeScale(float value) {
    timeScale = value;
    return *this;
}

Tween& Tween::Keep(TweenCallback& slot, TweenCallback callback) {
    slot = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (!Controllable() || playing || AtEndOfDirection()) {
        return;
    }
    playing = true;
    // The first onPlay comes from MoveTo together with onStart, and one held up by a delay comes
    // from Advance; firing here as well would double them.
    if (playedOnce && delayComplete) {
        Fire(onPlay);
    }
}

void Tween::Pause() {
    if (!Controllable() || !playing) {
        return;
    }
    playing = false;
    Fire(onPause);
}

void Tween::TogglePause() {
    if (playing) {
        Pause();
    } else {
        Play();
    }
}

void Tween::Restart(bool includeDelay) {
    if (!Controllable()) {
        return;
    }
    // Read before RewindToStart, which clears `playing`.
    bool wasPlaying = playing;
    if (RewindToStart(includeDelay) && !Fire(onRewind)) {
        return;
    }
    // RewindToStart also answers false when a callback killed the tween during the rewind.
    if (!active) {
        return;
    }
    playing = true;
    if (!wasPlaying && playedOnce && delayComplete) {
        Fire(onPlay);
    }
}

void Tween::Rewind(bool includeDelay) {
    if (Controllable() && RewindToStart(includeDelay)) {
        Fire(onRewind);
    }
}

void Tween::SmoothRewind() {
    if (!Controllable()) {
        return;
    }
    // Nothing has moved since the start, so there is nothing to play back: the rest of the delay
    // is dropped and the tween stops.
    if (!delayComplete) {
        delayComplete = true;
        elapsedDelay = delay;
        Pause();
        return;
    }
    if (position <= 0.0) {
        return;
    }
    if (loopType != LoopType::Incremental) {
        // The first loop shows the same at this time, so only that one needs playing back.
        position = VisibleTime(At(position));
    }
    complete = false;
    backwards = true;
    bool wasPlaying = playing;
    playing = true;
    if (!wasPlaying) {
        Fire(onPlay);
    }
}

void Tween::PlayForward() {
    if (!Controllable() || complete) {
        return;
    }
    backwards = false;
    Play();
}

void Tween::PlayBackwards() {
    if (!Controllable() || position <= 0.0) {
        return;
    }
    backwards = true;
    Play();
}

// Skips what is left of the delay and jumps to the end of the last loop. An endless tween has no
// end, so nothing happens to it. The tween's own onStepComplete and onComplete fire either way;
// withCallbacks is passed on in the move kind, which a Sequence reads for its inner callbacks.
void Tween::Complete(bool withCallbacks) {
    if (!Controllable() || loops < 0 || complete) {
        return;
    }
    delayComplete = true;
    elapsedDelay = delay;
    backwards = false;
    MoveTo(FullDuration(), withCallbacks ? Move::JumpWithCallbacks : Move::Jump);
    if (active) {
        Settle();
    }
}

void Tween::Kill(bool completeFirst) {
    if (!Controllable()) {
        return;
    }
    if (completeFirst) {
        Complete();
    }
    // Does nothing when Complete has already ended the tween through Settle.
    Terminate(true);
}

// The time counts across all loops, without the delay, and MoveTo limits it to the full duration.
// Being a jump, it leaves onStart for the first real playback. Landing on the end kills a tween
// with autoKill, whatever andPlay says.
void Tween::Goto(float time, bool andPlay) {
    if (!Controllable()) {
        return;
    }
    delayComplete = true;
    elapsedDelay = delay;
    MoveTo(std::max(0.0, static_cast<double>(time)), Move::Jump);
    if (!active) {
        return;
    }
    if (complete && autoKill) {
        Terminate(true);
    } else if (andPlay) {
        Play();
    } else {
        playing = false;
    }
}

float Tween::Elapsed(bool includeLoops) const {
    return static_cast<float>(includeLoops ? position : At(position).time);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    double loopDuration = LoopDuration();
    if (loopDuration <= 0.0) {
        return complete ? 1.0f : 0.0f;
    }
    // An endless tween has no full length to divide by, so it answers the share of its current
    // loop.
    if (includeLoops && loops >= 0) {
        return static_cast<float>(position / FullDuration());
    }
    return static_cast<float>(At(position).time / loopDuration);
}

float Tween::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? FullDuration() : LoopDuration());
}

int Tween::CompletedLoops() const {
    return static_cast<int>(std::min<std::int64_t>(LoopsDone(position), std::numeric_limits<int>::max()));
}

bool Tween::HasId(int wanted) const {
    const int* value = std::get_if<int>(&id);
    return value != nullptr && *value == wanted;
}

bool Tween::HasId(const std::string& wanted) const {
    const std::string* value = std::get_if<std::string>(&id);
    return value != nullptr && *value == wanted;
}

double Tween::FullDuration() const {
    // Infinity lets MoveTo clamp and compare endless tweens without a case of their own.
    return loops < 0 ? std::numeric_limits<double>::infinity() : LoopDuration() * loops;
}

Tween::LoopPoint Tween::At(double at) const {
    double loopDuration = LoopDuration();
    if (loopDuration <= 0.0) {
        return {};
    }
    // The very end belongs to the last loop, not to the start of one after it: with three loops of
    // 2 s, 6 gives loop 2 at time 2, while 4 gives loop 2 at time 0.
    if (loops >= 0 && at >= FullDuration()) {
        return {loops - 1, loopDuration};
    }
    auto loop = static_cast<std::int64_t>(std::floor(at / loopDuration));
    // The clamp takes up rounding in the division and the product.
    return {loop, std::clamp(at - static_cast<double>(loop) * loopDuration, 0.0, loopDuration)};
}

double Tween::VisibleTime(const LoopPoint& point) const {
    // Odd loops run back: with 2 s loops, 0.5 s into loop 1 shows the time 1.5.
    bool reversed = loopType == LoopType::Yoyo && point.loop % 2 == 1;
    return reversed ? LoopDuration() - point.time : point.time;
}

float Tween::Eased(double time, double duration) const {
    auto t = static_cast<float>(time);
    auto d = static_cast<float>(duration);
    return customEase ? EaseFunctions::Evaluate(*customEase, t, d)
                      : EaseFunctions::Evaluate(ease, t, d, overshootOrAmplitude, period);
}

void Tween::MoveTo(double to, Move move) {
    std::uint32_t thisMove = ++moves;
    // A callback may kill the tween or move it elsewhere (Restart, Goto, ...): then this move is over.
    auto fire = [&](const TweenCallback& callback) { return Fire(callback) && !Interrupted(thisMove); };
    if (!TargetAlive()) {
        Terminate(false);
        return;
    }
    // Done at the first move of any kind rather than when the tween is built, so a subclass that
    // reads its start value there gets the value as it is now.
    if (!startupDone) {
        startupDone = true;
        if (!Startup()) {
            Terminate(false);
            return;
        }
    }
    // Jumps do not count as playing, so a tween that was only jumped still fires onStart at its
    // first playback.
    if (!playedOnce && move == Move::Playback) {
        playedOnce = true;
        if (!fire(onStart) || !fire(onPlay)) {
            return;
        }
    }
    double from = position;
    bool wasComplete = complete;
    // Position and `complete` are set before the pose and the callbacks, which therefore see the
    // new state.
    position = std::clamp(to, 0.0, FullDuration());
    complete = loops >= 0 && position >= FullDuration();
    ApplyPose(from, position, move);
    if (Interrupted(thisMove) || !fire(onUpdate)) {
        return;
    }
    std::int64_t steps = complete && !wasComplete ? 1 : 0; // a jump to the end ends the last loop
    if (move == Move::Playback && LoopDuration() <= 0.0) {
        // Loops of no length all end in the same move, so each still gets its onStepComplete.
        steps *= loops;
    } else if (move == Move::Playback) {
        // Forward counts loop ends reached, backward loop starts reached: with 1 s loops, 0.8 to
        // 2.3 gives 2 - 0 = 2, and 2.3 back to 0.8 gives 3 - 1 = 2.
        steps = position > from ? LoopsDone(position) - LoopsDone(from)
                                : LoopStartsBefore(from) - LoopStartsBefore(position);
    }
    for (std::int64_t i = 0; i < steps; ++i) {
        if (!fire(onStepComplete)) {
            return;
        }
    }
    if (complete && !wasComplete && !fire(onComplete)) {
        return;
    }
    // Only for playing back to the start; after a jump there, Restart and Rewind fire onRewind
    // themselves.
    if (move == Move::Playback && from > 0.0 && position <= 0.0) {
        Fire(onRewind);
    }
}

// Answers whether the tween is still active, also when there is no callback, so callers can stop
// on false.
bool Tween::Fire(const TweenCallback& callback) {
    if (callback) {
        // A copy, so a callback may replace itself while it runs.
        TweenCallback call = callback;
        Guarded(call);
    }
    return active;
}

void Tween::Terminate(bool notify) {
    if (!active) {
        return;
    }
    // Cleared before onKill, so a second Terminate from inside that callback returns at once.
    active = false;
    playing = false;
    if (notify) {
        Fire(onKill);
    }
    OnTerminated(notify);
}

void Tween::Advance(float deltaTime) {
    if (!TargetAlive()) {
        Terminate(false);
        return;
    }
    // Time never runs backwards here, whatever the clock or the time scale says; a NaN counts as no time.
    double delta = std::max(0.0, static_cast<double>(deltaTime) * timeScale);
    if (!delayComplete) {
        // Going backwards does not wait for the delay.
        if (!backwards) {
            elapsedDelay += delta;
            if (elapsedDelay < delay) {
                return;
            }
            // Time beyond the delay goes into the first move: with a delay of 0.5, 0.48 elapsed
            // and a delta of 0.05, 0.03 is left.
            delta = elapsedDelay - delay;
            elapsedDelay = delay;
        }
        delayComplete = true;
        // A restart waited for its delay again; the first play fires with the start instead.
        if (playedOnce && !Fire(onPlay)) {
            return;
        }
    }
    MoveTo(backwards ? position - delta : position + delta, Move::Playback);
    if (active) {
        Settle();
    }
}

void Tween::Settle() {
    if (!AtEndOfDirection()) {
        return;
    }
    // A tween completed while paused fires no onPause.
    bool wasPlaying = playing;
    playing = false;
    if (autoKill) {
        Terminate(true);
    } else if (wasPlaying) {
        Fire(onPause);
    }
}

bool Tween::AtEndOfDirection() const {
    return backwards ? position <= 0.0 : complete;
}

bool Tween::RewindToStart(bool includeDelay) {
    // Read before the move, so a rewind of a tween already at its start fires no onRewind.
    bool moved = position > 0.0 || complete;
    playing = false;
    backwards = false;
    if (includeDelay) {
        elapsedDelay = 0.0f;
        delayComplete = delay <= 0.0f;
    }
    // A tween that never started is left alone, since moving it would run Startup early.
    if (startupDone) {
        MoveTo(0.0, Move::Jump);
    }
    return moved && active;
}

std::int64_t Tween::LoopsDone(double at) const {
    double loopDuration = LoopDuration();
    // Keeps rounding in the division from losing the last loop at the very end.
    if (loops >= 0 && at >= FullDuration()) {
        return loops;
    }
    return loopDuration <= 0.0 ? 0 : static_cast<std::int64_t>(std::floor(at / loopDuration));
}

std::int64_t Tween::LoopStartsBefore(double at) const {
    // Counts the starts strictly before this time: with 2 s loops, 4 gives 2 and 4.5 gives 3.
    // MoveTo handles loops of no length earlier, so this never divides by 0.
    auto starts = static_cast<std::int64_t>(std::ceil(at / LoopDuration()));
    return loops >= 0 ? std::min<std::int64_t>(starts, loops) : starts;
}

void Tween::ReportFailure(const char* what) const {
    Log::Error("A tween's callback, getter or setter failed: {}", what);
}

} // namespace engine
