#pragma once

#include "engine/tween/UpdateType.h"

#include <memory>
#include <vector>

namespace engine {

class Random;
class Tween;
class TweenSelector;

// Owns the live tweens and moves them. The frame loop calls Update for each update type: Normal and Unscaled after
// the update stage's tasks, Fixed from the physics step. A killed tween is freed when the next update begins, never
// while one runs, so killing from inside a callback is safe.
class TweenManager {
public:
    // Advances the playing tweens of this update type by deltaTime seconds of their clock (scaled game time,
    // unscaled real time or the physics step), in the order they were made. Tweens made during the update move
    // from the next one on.
    static void Update(UpdateType type, float deltaTime);
    // Kills every tween without callbacks, frees them and reseeds the shakes' random source.
    static void Reset();

private:
    friend class Tweens;
    friend class Engine;

    // Hooks the updates into the frame loop's tween stage and physics step.
    static void Install();

    static void Add(std::shared_ptr<Tween> tween);
    // The active tweens outside sequences that the selector matches (all of them without one), oldest first;
    // a tween whose target died counts as gone.
    static std::vector<std::shared_ptr<Tween>> Select(const TweenSelector* selector);
    static Random& ShakeRandom();
    static void Compact();
};

} // namespace engine
