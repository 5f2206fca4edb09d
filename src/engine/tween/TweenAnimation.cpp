/*
 * Turns animation data on a scene object into running tweens. Deserialize fills the fields; Play,
 * PlayOn and OnEnable then all go through MakeTween, which writes the optional start value to the
 * component, builds a tween from a getter and a setter, and chains the shared settings onto it.
 * Number-valued properties go through MakeScalarTween, which returns null when the component they
 * need is missing. No tween is remembered here: the tween manager owns it and moves it from a
 * later update.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/JsonVectors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"

#include <array>

namespace engine {

namespace {

// Must stay in the order of the Property enumerators, LocalPosition first and Alpha last: ReadEnum
// gets only this array, so a name's place is what ties it to its value.
constexpr std::array<const char*, 5> PropertyNames = {"LocalPosition", "LocalRotation", "FieldOfView", "LocalScale",
                                                      "Alpha"};
constexpr std::array<const char*, 3> LoopTypeNames = {"Restart", "Yoyo", "Incremental"};
constexpr std::array<const char*, 35> EaseNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash"};

} // namespace

int TweenAnimation::PlayOn(SceneObject& object) {
    int started = 0;
    for (TweenAnimation* animation : object.GetComponents<TweenAnimation>()) {
        // Null means the object lacks the camera or UIRect the property needs, so that animation
        // is not counted and the rest still start.
        if (animation->MakeTween() != nullptr) {
            ++started;
        }
    }
    return started;
}

void TweenAnimation::Play() {
    MakeTween();
}

void TweenAnimation::OnEnable() {
    if (playOnEnable) {
        MakeTween();
    }
}

// The tweens of a number: a camera's field of view or a widget's alpha.
Tween* TweenAnimation::MakeScalarTween() {
    if (property == Property::Alpha) {
        UIRect* rect = GetSceneObject().GetComponent<UIRect>();
        if (rect == nullptr) {
            return nullptr;
        }
        // The start value is written now, not after the delay: with a delay of 2 the widget shows
        // it for two seconds before moving. The tween then picks it up through the getter when it
        // starts.
        if (fromValue) {
            rect->SetAlpha(*fromValue);
        }
        return &Tweens::To([rect] { return rect->Alpha(); }, [rect](float value) { rect->SetAlpha(value); },
                           toFieldOfView, duration);
    }
    Camera* camera = GetSceneObject().GetComponent<Camera>();
    if (camera == nullptr) {
        return nullptr;
    }
    if (fromValue) {
        camera->SetFieldOfView(*fromValue);
    }
    return &Tweens::To([camera] { return camera->FieldOfView(); },
                       [camera](float value) { camera->SetFieldOfView(value); }, toFieldOfView, duration);
}

Tween* TweenAnimation::MakeTween() {
    Transform& transform = GetTransform();
    Tween* tween = nullptr;
    switch (property) {
    case Property::LocalPosition:
        if (from) {
            transform.SetLocalPosition(*from);
        }
        // Capturing the reference by reference binds to the Transform itself, not to the local
        // name, so both lambdas stay usable after this method returns.
        tween = &Tweens::To([&transform] { return transform.LocalPosition(); },
                            [&transform](Vector3 value) { transform.SetLocalPosition(value); }, to, duration);
        break;
    case Property::LocalRotation:
        if (from) {
            transform.SetLocalRotation(Quaternion::Euler(*from));
        }
        tween = &Tweens::To([&transform] { return transform.LocalRotation(); },
                            [&transform](Quaternion value) { transform.SetLocalRotation(value); },
                            Quaternion::Euler(to), duration);
        break;
    case Property::LocalScale:
        if (from) {
            transform.SetLocalScale(*from);
        }
        tween = &Tweens::To([&transform] { return transform.LocalScale(); },
                            [&transform](Vector3 value) { transform.SetLocalScale(value); }, to, duration);
        break;
    case Property::FieldOfView:
    case Property::Alpha:
        tween = MakeScalarTween();
        // Leaves before the settings below, which would dereference the null pointer.
        if (tween == nullptr) {
            return nullptr;
        }
        break;
    }
    // The tween first moves in a later update, so settings chained after its creation still count
    // from the start. With relative on, a start of 2 and an end value of 5 finish at 7.
    tween->SetTarget(GetSceneObject()).SetDelay(delay).SetLoops(loops, loopType).SetRelative(relative);
    if (ignoreTimeScale) {
        tween->SetUpdate(UpdateType::Unscaled);
    }
    // A curve takes precedence over the named ease, which is then ignored.
    if (curve) {
        tween->SetEase(*curve);
    } else {
        tween->SetEase(ease);
    }
    return tween;
}

void TweenAnimation::Deserialize(const Json& data) {
    // Read first because it decides whether "to" and "from" are parsed as numbers or vectors. A
    // missing key leaves its field as it was.
    property = ReadEnum(data, "property", PropertyNames, property);
    if (property == Property::FieldOfView || property == Property::Alpha) {
        toFieldOfView = JsonValue(data, "to", toFieldOfView);
        if (data.contains("from")) {
            fromValue = JsonValue(data, "from", toFieldOfView);
        }
    } else {
        to = ReadVector3(data, "to", to);
        if (data.contains("from")) {
            from = ReadVector3(data, "from", to);
        }
    }
    playOnEnable = JsonValue(data, "playOnEnable", playOnEnable);
    ignoreTimeScale = JsonValue(data, "ignoreTimeScale", ignoreTimeScale);
    relative = JsonValue(data, "relative", relative);
    duration = JsonValue(data, "duration", duration);
    delay = JsonValue(data, "delay", delay);
    ease = ReadEnum(data, "ease", EaseNames, ease);
    if (const auto it = data.find("curve"); it != data.end()) {
        AnimationCurve read;
        from_json(*it, read);
        curve = read;
    }
    loops = JsonValue(data, "loops", loops);
    loopType = ReadEnum(data, "loopType", LoopTypeNames, loopType);
}

} // namespace engine
