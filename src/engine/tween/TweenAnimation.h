#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

#include <optional>

namespace engine {

class Tween;

// A tween authored on a scene object: its local position, its local rotation (the short way), its local scale, its
// camera's field of view or its widget's or panel's alpha, to a value over a time, after a delay, with an ease or a
// curve and loops. Unless it plays on enable it does not play by itself: PlayOn starts every one on an object, each
// tween targeting that object, so Tweens' controls reach them by it.
//
// Data: {"property": "LocalPosition" | "LocalRotation" | "FieldOfView" | "LocalScale" | "Alpha", "to": [x, y, z] (a
// rotation in Euler degrees) or a number (a field of view, an alpha), "from" (the value set when it starts; none
// starts from the current one), "relative" (the end is an offset from the start), "duration", "delay", "ease" (an
// Ease name), "curve" (an AnimationCurve, instead of the ease), "loops" (-1 endless), "loopType" ("Restart", "Yoyo",
// "Incremental"), "playOnEnable", "ignoreTimeScale" (runs on real time)}.
class TweenAnimation : public Component {
public:
    static constexpr const char* TypeName = "TweenAnimation";

    enum class Property { LocalPosition, LocalRotation, FieldOfView, LocalScale, Alpha };

    Property property = Property::LocalPosition;
    Vector3 to;
    // The end of a field of view or an alpha.
    float toFieldOfView = 60.0f;
    std::optional<Vector3> from;
    std::optional<float> fromValue;
    bool playOnEnable = false;
    bool ignoreTimeScale = false;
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

protected:
    void OnEnable() override;

private:
    Tween* MakeScalarTween();
    Tween* MakeTween();
};

} // namespace engine
