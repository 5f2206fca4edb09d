/*
 * Makes tweens and steers them in groups. Each factory builds its tween and passes it through
 * Adopt, which gives the manager shared ownership and returns a plain reference. Punches and
 * shakes are worked out in full beforehand as lists of offsets ending in zero, which a PathTweener
 * then plays in the Swings style. The controls pass a selector, or null for no filter, to
 * TweenManager::Select and work on the list it returns.
 */
#include "engine/tween/Tweens.h"

#include "engine/math/MathFunctions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The punch, then ever smaller swings back past the start and towards the punch again, then the start.
std::vector<Vector3> PunchOffsets(const Vector3& punch, int vibrato, float elasticity) {
    // At least 1, because vibrato is the divisor below; a vibrato of 0 or 1 gives just the punch
    // and the return to zero.
    vibrato = std::clamp(vibrato, 1, 1000);
    elasticity = math::Clamp01(elasticity);
    std::vector<Vector3> offsets{punch};
    for (int i = 1; i < vibrato; ++i) {
        // With vibrato 4 and elasticity 0.5 the factors on punch are 1, -0.375, 0.5, -0.125 and 0:
        // odd swings go the other way and are scaled by elasticity, even ones are not.
        float strength = 1.0f - static_cast<float>(i) / static_cast<float>(vibrato);
        offsets.push_back(punch * (i % 2 == 1 ? -elasticity * strength : strength));
    }
    offsets.push_back(Vector3::Zero());
    return offsets;
}

// Each shake goes roughly the opposite way of the last, turned by a random angle; then back to the start.
std::vector<Vector3> ShakeOffsets(Random& random, float duration, const Vector3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    // The count includes the final zero, so 10 shakes a second over 0.5 seconds gives 4 swings and
    // the return. The minimum of 2 keeps the divisor shakes - 1 above zero.
    int shakes = static_cast<int>(std::clamp(std::lround(static_cast<float>(vibrato) * duration), 2L, 10000L));
    randomness = math::Clamp(randomness, 0.0f, 180.0f);
    bool flat = strength.z == 0.0f;
    float angle = random.Range(0.0f, 360.0f) * math::Deg2Rad;
    // A flat shake starts in the XY plane and turns only about the forward axis, so it never
    // leaves that plane.
    Vector3 direction = flat ? Vector3(std::cos(angle), std::sin(angle), 0.0f) : random.OnUnitSphere();
    std::vector<Vector3> offsets;
    for (int i = 0; i < shakes - 1; ++i) {
        // With 5 shakes the fade runs 1, 0.75, 0.5, 0.25, and the zero offset after the loop
        // completes it.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes - 1) : 1.0f;
        offsets.push_back(Vector3::Scale(direction, strength) * fade);
        // The cross product is perpendicular to direction, so the turn tilts the reversed
        // direction by the whole angle instead of partly spinning it about itself.
        Vector3 axis = flat ? Vector3::Forward() : Vector3::Cross(direction, random.OnUnitSphere());
        // direction stays free of strength and fade, which are applied only to the stored offset
        // and so do not pile up. A randomness of 0 swings back and forth along one line.
        direction = Quaternion::AngleAxis(random.Range(-randomness, randomness), axis) * -direction;
    }
    offsets.push_back(Vector3::Zero());
    return offsets;
}

} // namespace

PathTweener& Tweens::Path(PathTweener::Getter getter, PathTweener::Setter setter, std::vector<Vector3> waypoints,
                          float duration) {
    return Adopt(new PathTweener(std::move(getter), std::move(setter), std::move(waypoints), duration,
                                 PathTweener::Style::Path));
}

PathTweener& Tweens::Punch(PathTweener::Getter getter, PathTweener::Setter setter, Vector3 punch, float duration,
                           int vibrato, float elasticity) {
    return Adopt(new PathTweener(std::move(getter), std::move(setter), PunchOffsets(punch, vibrato, elasticity),
                                 duration, PathTweener::Style::Swings));
}

PathTweener& Tweens::Shake(PathTweener::Getter getter, PathTweener::Setter setter, float duration, Vector3 strength,
                           int vibrato, float randomness, bool fadeOut) {
    // The random numbers are drawn here and not while the tween plays, so the order of Shake calls
    // decides which shake each one gets.
    std::vector<Vector3> offsets =
        ShakeOffsets(TweenManager::ShakeRandom(), duration, strength, vibrato, randomness, fadeOut);
    return Adopt(new PathTweener(std::move(getter), std::move(setter), std::move(offsets), duration,
                                 PathTweener::Style::Swings));
}

// The method hides the class name inside Tweens, hence the engine:: in front of the type.
engine::Sequence& Tweens::Sequence() {
    return Adopt(new engine::Sequence());
}

// The sequence holds nothing but the interval, so its step completes when the delay has run out,
// and that fires the callback.
Tween& Tweens::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    return Sequence()
        .AppendInterval(delay)
        .OnStepComplete(std::move(callback))
        .SetUpdate(ignoreTimeScale ? UpdateType::Unscaled : UpdateType::Normal);
}

// Capturing by reference is enough in these controls, as ForEach runs the action before it
// returns.
int Tweens::Kill(const TweenSelector& which, bool complete) {
    return ForEach(&which, [&](Tween& tween) { tween.Kill(complete); });
}

int Tweens::KillAll(bool complete) {
    return ForEach(nullptr, [&](Tween& tween) { tween.Kill(complete); });
}

int Tweens::Play(const TweenSelector& which) {
    return ForEach(&which, [](Tween& tween) { tween.Play(); });
}

int Tweens::Pause(const TweenSelector& which) {
    return ForEach(&which, [](Tween& tween) { tween.Pause(); });
}

int Tweens::TogglePause(const TweenSelector& which) {
    return ForEach(&which, [](Tween& tween) { tween.TogglePause(); });
}

int Tweens::Restart(const TweenSelector& which, bool includeDelay) {
    return ForEach(&which, [&](Tween& tween) { tween.Restart(includeDelay); });
}

int Tweens::Rewind(const TweenSelector& which, bool includeDelay) {
    return ForEach(&which, [&](Tween& tween) { tween.Rewind(includeDelay); });
}

int Tweens::Complete(const TweenSelector& which, bool withCallbacks) {
    return ForEach(&which, [&](Tween& tween) { tween.Complete(withCallbacks); });
}

int Tweens::PlayForward(const TweenSelector& which) {
    return ForEach(&which, [](Tween& tween) { tween.PlayForward(); });
}

int Tweens::PlayBackwards(const TweenSelector& which) {
    return ForEach(&which, [](Tween& tween) { tween.PlayBackwards(); });
}

bool Tweens::IsTweening(const TweenSelector& which, bool alsoCheckIfIsPlaying) {
    std::vector<std::shared_ptr<Tween>> selected = TweenManager::Select(&which);
    // Without the playing check, one selected tween is enough, paused or not.
    return std::any_of(selected.begin(), selected.end(), [&](const std::shared_ptr<Tween>& tween) {
        return !alsoCheckIfIsPlaying || tween->IsPlaying();
    });
}

int Tweens::TotalPlayingTweens() {
    std::vector<std::shared_ptr<Tween>> all = TweenManager::Select(nullptr);
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](const auto& tween) { return tween->IsPlaying(); }));
}

int Tweens::ForEach(const TweenSelector* which, const std::function<void(Tween&)>& action) {
    // A snapshot: the actions may kill or make tweens.
    std::vector<std::shared_ptr<Tween>> selected = TweenManager::Select(which);
    // The shared pointers keep each tween alive for its action even if an earlier action killed
    // it. Tweens made by an action are not visited.
    for (const std::shared_ptr<Tween>& tween : selected) {
        action(*tween);
    }
    // Counts the tweens selected, not those that changed: pausing one that is already paused still
    // counts.
    return static_cast<int>(selected.size());
}

} // namespace engine
