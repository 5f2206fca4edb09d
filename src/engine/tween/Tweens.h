#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/PathTweener.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/TweenSelector.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// The tweening library's entry point: makes tweens (each playing at once, see Tween) and controls them by id or
// target. The controls act on the active tweens outside sequences that match, and return how many those were.
class Tweens {
public:
    // The value type a getter yields.
    template <typename Getter> using ValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

    // Moves the value behind getter and setter to endValue over duration seconds. The value type is what the getter
    // returns: float, int, Vector2, Vector3, Vector4, Color or Quaternion.
    template <typename Getter, typename Setter>
    static Tweener<ValueOf<Getter>>& To(Getter getter, Setter setter, ValueOf<Getter> endValue, float duration) {
        using Value = ValueOf<Getter>;
        return Adopt(new Tweener<Value>(typename Tweener<Value>::Getter(std::move(getter)),
                                        typename Tweener<Value>::Setter(std::move(setter)), endValue, duration));
    }

    // Through the waypoints in straight lines at an even speed, the ease spread over the whole path; with
    // SetRelative the waypoints are offsets from the start. OnWaypointChange reports each waypoint reached.
    static PathTweener& Path(PathTweener::Getter getter, PathTweener::Setter setter, std::vector<Vector3> waypoints,
                             float duration);
    // Pushes the value by punch and lets it spring back to where it started in vibrato swings that die down;
    // elasticity (0..1) is how far the swings go past the start the other way (0: only back to the start).
    static PathTweener& Punch(PathTweener::Getter getter, PathTweener::Setter setter, Vector3 punch, float duration,
                              int vibrato = 10, float elasticity = 1.0f);
    // Shakes the value around where it started and back there: vibrato shakes a second, strength per axis (a zero z
    // keeps the shake in the XY plane), each shake turned from the opposite way by up to randomness degrees (0..180),
    // dying down over the duration when fadeOut. Repeatable: TweenManager::Reset reseeds its random source.
    static PathTweener& Shake(PathTweener::Getter getter, PathTweener::Setter setter, float duration, Vector3 strength,
                              int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // An empty sequence to build.
    static engine::Sequence& Sequence();
    // Calls callback (as the tween's OnStepComplete) after delay seconds, of real time when ignoreTimeScale. An id
    // (SetId) makes it killable by id; a target (SetTarget) stops it silently once the target is destroyed.
    static Tween& DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);

    static int Kill(const TweenSelector& which, bool complete = false);
    static int KillAll(bool complete = false);
    static int Play(const TweenSelector& which);
    static int Pause(const TweenSelector& which);
    static int TogglePause(const TweenSelector& which);
    static int Restart(const TweenSelector& which, bool includeDelay = true);
    static int Rewind(const TweenSelector& which, bool includeDelay = true);
    static int Complete(const TweenSelector& which, bool withCallbacks = false);
    static int PlayForward(const TweenSelector& which);
    static int PlayBackwards(const TweenSelector& which);
    // True while an active tween matches (and plays, when asked).
    static bool IsTweening(const TweenSelector& which, bool alsoCheckIfIsPlaying = false);
    static int TotalPlayingTweens();

private:
    template <typename T> static T& Adopt(T* tween) {
        std::shared_ptr<T> owned(tween);
        TweenManager::Add(owned);
        return *owned;
    }
    static int ForEach(const TweenSelector* which, const std::function<void(Tween&)>& action);
};

} // namespace engine
