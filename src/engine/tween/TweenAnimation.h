#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <optional>

namespace engine {

class Tween;

// A tween authored on a scene object: its local position, its local rotation (the short way) or its camera's field
// of view, to a value over a time, after a delay, with an ease or a curve and loops. It does not play by itself:
// PlayOn starts every one on an object, each tween targeting that object, so Tweens' controls reach them by it.
//
// Data: {"property": "LocalPosition" | "LocalRotation" | "FieldOfView", "to": [x, y, z] (a rotation in Euler degrees)
// or a number (a field of view), "relative" (the end is an offset from the start), "duration", "delay", "ease" (an
// Ease name), "curve" (an AnimationCurve, instead of the ease), "loops" (-1 endless), "loopType" ("Restart", "Yoyo",
// "Incremental")}.
class TweenAnimation : public Component {
public:
    static constexpr const char* TypeName = "TweenAnimation";

    enum class Property { LocalPosition, LocalRotation, FieldOfView };

    Property property = Property::LocalPosition;
    Vector3 to;
    float toFieldOfView = 60.0f;
    bool relative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;

    // Starts every animation on the object (not its children); answers how many started.
    static int PlayOn(SceneObject& object);
    // Starts this animation's tween from the current value; nothing for a field of view without a camera.
    void Play();

    void Deserialize(const Json& data) override;

private:
    Tween* MakeTween();
};

} // namespace engine
