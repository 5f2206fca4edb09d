/*
 * Builds fade, move and scale tweens from template data and lets a menu replay, query or stop them
 * through one shared base. The builders read the fields at the moment they run, so Deserialize has
 * to come first for template values to count. The fade is built once at creation, while move and
 * scale are built on each GetTween call. Each builder stores its result in the base's tween
 * reference, which Restart, IsAnimating and Kill work on.
 */
#include "ui/menus/MenuAnimations.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/JsonVectors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

namespace {

// An ease stored by its number in the tweening library's list; anything else keeps the fallback.
engine::Ease ReadEase(const engine::Json& data, engine::Ease fallback) {
    // Numbers from 0 up to InOutFlash, both included, are cast; -1 or a number past InOutFlash
    // gives the fallback. Callers pass the field's current value, so a missing key keeps the
    // default, such as OutCirc for a move.
    const int value = engine::JsonValue(data, "ease", static_cast<int>(fallback));
    return value >= 0 && value <= static_cast<int>(engine::Ease::InOutFlash) ? static_cast<engine::Ease>(value)
                                                                             : fallback;
}

} // namespace

void MenuFadeAnimation::Deserialize(const engine::Json& data) {
    isFrom = engine::JsonValue(data, "isFrom", isFrom);
    endValue = engine::JsonValue(data, "endValue", endValue);
    duration = engine::JsonValue(data, "duration", duration);
    delay = engine::JsonValue(data, "delay", delay);
}

void MenuFadeAnimation::OnCreate() {
    engine::UIRect* rect = GetSceneObject().GetComponent<engine::UIRect>();
    if (rect == nullptr) {
        return;
    }
    engine::Tween& fade = WidgetTweenExtensions::DOFade(*rect, endValue, duration).SetDelay(delay);
    // The argument true makes endValue an offset from the current alpha instead of an absolute
    // start value.
    if (isFrom) {
        fade.From(true);
    }
    tween = fade;
}

void MenuAnimation::Restart() {
    // A live tween is replayed in place, so move and scale do not build a second one on top of it.
    if (engine::Tween* live = tween.Get(); live && live->IsActive()) {
        live->Restart(true);
        return;
    }
    // Null here means there is nothing to play, as for a fade on an object without a UIRect.
    if (engine::Tween* made = GetTween()) {
        made->Restart(true);
    }
}

bool MenuAnimation::IsAnimating() const {
    const engine::Tween* live = tween.Get();
    return live && live->IsActive() && !live->IsComplete();
}

void MenuAnimation::Kill() {
    if (engine::Tween* live = tween.Get()) {
        live->Kill();
    }
}

void MenuMoveAnimation::Deserialize(const engine::Json& data) {
    isFrom = engine::JsonValue(data, "isFrom", isFrom);
    isRelative = engine::JsonValue(data, "isRelative", isRelative);
    position = engine::ReadVector3(data, "position", position);
    delay = engine::JsonValue(data, "delay", delay);
    duration = engine::JsonValue(data, "duration", duration);
    ease = ReadEase(data, ease);
}

engine::Tween* MenuMoveAnimation::GetTween() {
    engine::Transform& transform = GetTransform();
    // Both lambdas hold a reference to the transform, so the tween must not run on after the
    // object is gone.
    engine::Tween& move = engine::Tweens::To([&transform] { return transform.LocalPosition(); },
                                             [&transform](engine::Vector3 value) { transform.SetLocalPosition(value); },
                                             position, duration)
                              .SetTarget(GetSceneObject());
    if (isFrom) {
        move.From(isRelative);
    } else if (isRelative) {
        move.SetRelative(true);
    }
    move.SetEase(ease).SetDelay(delay);
    tween = move;
    return &move;
}

void MenuScaleAnimation::Deserialize(const engine::Json& data) {
    isFrom = engine::JsonValue(data, "isFrom", isFrom);
    scale = engine::ReadVector3(data, "scale", scale);
    delay = engine::JsonValue(data, "delay", delay);
    duration = engine::JsonValue(data, "duration", duration);
    ease = ReadEase(data, ease);
}

engine::Tween* MenuScaleAnimation::GetTween() {
    engine::Transform& transform = GetTransform();
    engine::Tween& grow =
        engine::Tweens::To([&transform] { return transform.LocalScale(); },
                           [&transform](engine::Vector3 value) { transform.SetLocalScale(value); }, scale, duration)
            .SetTarget(GetSceneObject());
    // There is no isRelative for scales: the start value is always absolute.
    if (isFrom) {
        grow.From(false);
    }
    grow.SetEase(ease).SetDelay(delay);
    tween = grow;
    return &grow;
}

} // namespace Module::UI
