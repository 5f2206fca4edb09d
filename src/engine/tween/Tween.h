#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseFunctions.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/UpdateType.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class AnimationCurve;
class Sequence;

using TweenCallback = std::function<void()>;

// What tweeners, sequences and delayed calls share: timing, loops, ease, callbacks and playback control.
//
// Tweens are made by Tweens (Tweens::To, Tweens::Sequence, ...) and owned by the TweenManager, which frees a tween
// at its next update after the tween was killed: keep a TweenRef, not a reference, beyond the statement that made it.
// A new tween is playing at once and starts (after its delay) at the next TweenManager::Update of its update type;
// nothing moves without that update. Settings chain and belong before the start; a completed tween is killed unless
// auto-kill is off. A tween inside a sequence is driven by the sequence: its own controls do nothing.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings.
    Tween& SetId(int id);
    Tween& SetId(std::string id);
    // The key Tweens' controls find the tween by; with a life, the tween stops silently (no callbacks) once the
    // object is destroyed.
    Tween& SetTarget(const void* key, std::shared_ptr<const ObjectLife> life = nullptr);
    Tween& SetTarget(const Object& object);
    // Seconds before the first start, and again after Restart or Rewind with the delay included.
    Tween& SetDelay(float seconds);
    // 1 plays once, -1 (any negative) loops endlessly.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // See EaseFunctions::Evaluate for the meaning of the two numbers. The default ease is OutQuad.
    Tween& SetEase(Ease ease, float overshootOrAmplitude = EaseFunctions::DefaultOvershoot, float period = 0.0f);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetUpdate(UpdateType updateType);
    // On (the default), the tween is killed when it completes (or arrives back at its start playing backwards);
    // off keeps it for Restart, PlayBackwards, Rewind and the like.
    Tween& SetAutoKill(bool autoKill = true);
    // Tweeners: the end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Tweeners: play from the given value (offset from the current one when relative) to the current value; the
    // target jumps to the start at once. Other tweens ignore it.
    virtual Tween& From(bool relative = false);
    // Scales the time this tween receives; may change while it plays.
    Tween& SetTimeScale(float timeScale);

    // Callbacks. OnPlay fires when the tween first plays (after the delay) and each time it starts playing again,
    // either way (Play, Restart, PlayBackwards, SmoothRewind, ...); OnPause when it stops playing (completion
    // included, when it is kept); OnRewind when Rewind moves it or it reaches its start playing backwards;
    // OnStepComplete at the end of every loop (a jump to the end counts for the last); OnKill when it is killed,
    // except when its target died.
    Tween& OnPlay(TweenCallback callback) { return Keep(onPlay, std::move(callback)); }
    Tween& OnStart(TweenCallback callback) { return Keep(onStart, std::move(callback)); }
    Tween& OnUpdate(TweenCallback callback) { return Keep(onUpdate, std::move(callback)); }
    Tween& OnStepComplete(TweenCallback callback) { return Keep(onStepComplete, std::move(callback)); }
    Tween& OnComplete(TweenCallback callback) { return Keep(onComplete, std::move(callback)); }
    Tween& OnRewind(TweenCallback callback) { return Keep(onRewind, std::move(callback)); }
    Tween& OnKill(TweenCallback callback) { return Keep(onKill, std::move(callback)); }
    Tween& OnPause(TweenCallback callback) { return Keep(onPause, std::move(callback)); }

    // Control.
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start and playing forward.
    void Restart(bool includeDelay = true);
    // Back to the start, paused.
    void Rewind(bool includeDelay = true);
    // Plays backwards to the start from where it is, leaving out the loops already played (but for incremental
    // ones). During the delay it only ends the delay and pauses.
    void SmoothRewind();
    void PlayForward();
    void PlayBackwards();
    // To the end at once (not for endless loops); withCallbacks also fires a sequence's inner callbacks on the way.
    void Complete(bool withCallbacks = false);
    void Kill(bool complete = false);
    // To a time in seconds (loops included, delay left out), paused unless andPlay.
    void Goto(float time, bool andPlay = false);

    // State.
    bool IsActive() const { return active; }
    bool IsPlaying() const { return active && playing; }
    bool IsBackwards() const { return backwards; }
    bool IsComplete() const { return active && complete; }
    // Seconds played, delay left out; without loops, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Elapsed over Duration: 0..1 (an endless tween gives the current loop's share).
    float ElapsedPercentage(bool includeLoops = true) const;
    // Infinity for endless loops.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    float TimeScale() const { return timeScale; }
    UpdateType GetUpdateType() const { return updateType; }

    bool HasId(int id) const;
    bool HasId(const std::string& id) const;
    const void* Target() const { return targetKey; }

protected:
    Tween() = default;

    // How a tween is moved: by playback, or by a jump (Goto, Rewind, Complete) that leaves out the start callbacks,
    // the loop ends passed on the way and a sequence's inner callbacks (unless asked for).
    enum class Move { Playback, Jump, JumpWithCallbacks };

    // The position inside one loop: which loop, and the time within it.
    struct LoopPoint {
        std::int64_t loop = 0;
        double time = 0.0;
    };

    // Seconds of one loop.
    virtual double LoopDuration() const = 0;
    // Reads the start values, once, just before the tween first moves; false stops the tween.
    virtual bool Startup() { return true; }
    // Shows the tween as it is at `to`, coming from `from` (seconds, loops included).
    virtual void ApplyPose(double from, double to, Move move) = 0;
    // A sequence passes a kill on to its tweens.
    virtual void OnTerminated(bool notify) { (void)notify; }

    double FullDuration() const;
    LoopPoint At(double position) const;
    // The time inside the loop as it shows: yoyo loops run every other loop backwards.
    double VisibleTime(const LoopPoint& point) const;
    // The ease applied to a time within a duration.
    float Eased(double time, double duration) const;
    bool IsRelative() const { return relative; }
    bool IsStarted() const { return startupDone; }
    void MarkStarted() { startupDone = true; }
    LoopType GetLoopType() const { return loopType; }
    bool TargetAlive() const { return !targetLife || targetLife->alive; }

    // Moves the tween to a position and fires what it passes; stops when a callback kills or moves it.
    void MoveTo(double position, Move move);
    // Which move is under way, and whether a move has ended early because the tween was killed or moved again.
    std::uint32_t CurrentMove() const { return moves; }
    bool Interrupted(std::uint32_t move) const { return !active || moves != move; }
    // Fires a callback if set; false once the tween is no longer active.
    bool Fire(const TweenCallback& callback);
    // Ends the tween; notify fires OnKill.
    void Terminate(bool notify);

    // Runs game-supplied code: an exception is logged and reported as false, never passed on to the frame loop.
    template <typename Action> bool Guarded(Action&& action) noexcept {
        try {
            action();
            return true;
        } catch (const std::exception& error) {
            ReportFailure(error.what());
        } catch (...) {
            ReportFailure("unknown exception");
        }
        return false;
    }

private:
    friend class Sequence;
    friend class TweenManager;

    // One update of a top-level tween by deltaTime seconds of its clock.
    void Advance(float deltaTime);
    // After a move: a tween at the end of its direction stops, and is killed when auto-kill is on.
    void Settle();
    bool AtEndOfDirection() const;
    bool Controllable() const { return active && parent == nullptr; }
    // Rewinds without the public checks; true when the tween moved.
    bool RewindToStart(bool includeDelay);
    std::int64_t LoopsDone(double position) const;
    std::int64_t LoopStartsBefore(double position) const;
    void ReportFailure(const char* what) const;
    // Stores a callback setter's argument; returns the tween for chaining.
    Tween& Keep(TweenCallback& slot, TweenCallback callback);

    std::variant<std::monostate, int, std::string> id;
    const void* targetKey = nullptr;
    std::shared_ptr<const ObjectLife> targetLife;
    Sequence* parent = nullptr;

    float delay = 0.0f;
    // In double, as the position: in float, sixty frames of 1/60 s come to less than a second.
    double elapsedDelay = 0.0;
    bool delayComplete = true;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshootOrAmplitude = EaseFunctions::DefaultOvershoot;
    float period = 0.0f;
    std::shared_ptr<const AnimationCurve> customEase;
    UpdateType updateType = UpdateType::Normal;
    bool autoKill = true;
    bool relative = false;
    float timeScale = 1.0f;

    TweenCallback onPlay;
    TweenCallback onStart;
    TweenCallback onUpdate;
    TweenCallback onStepComplete;
    TweenCallback onComplete;
    TweenCallback onRewind;
    TweenCallback onKill;
    TweenCallback onPause;

    double position = 0.0;   // seconds played, loops included
    std::uint32_t moves = 0; // MoveTo calls so far
    bool active = true;
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool startupDone = false;
    bool playedOnce = false;
};

} // namespace engine
