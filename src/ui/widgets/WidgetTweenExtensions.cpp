/*
 * Builds each tween from a getter, a setter, an end value and a duration, then sets the ease,
 * clock and target its kind needs. The lambdas capture bare pointers, so every tween is tied
 * through SetTarget to the object it writes to or to that object's life. The button and
 * uniform-scale forms hand their work to a more general one. Forms that may find nothing to
 * animate return a pointer, which the caller must test before chaining.
 */
#include "ui/widgets/WidgetTweenExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidget.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace {

// Shared by the scale tweens. It sets the update type in both cases, so the clock does not depend
// on the library's default.
engine::Tweener<engine::Vector3>& ScaleTween(engine::Transform& transform, engine::Vector3 to, float duration,
                                             bool ignoreTimeScale) {
    engine::Transform* target = &transform;
    auto& tween = engine::Tweens::To([target] { return target->LocalScale(); },
                                     [target](engine::Vector3 value) { target->SetLocalScale(value); }, to, duration);
    tween.SetTarget(transform);
    tween.SetUpdate(ignoreTimeScale ? engine::UpdateType::Unscaled : engine::UpdateType::Normal);
    return tween;
}

} // namespace

engine::Tweener<float>& WidgetTweenExtensions::DOFade(engine::UIRect& widget, float value, float duration) {
    engine::UIRect* target = &widget;
    // Read once here, so a delay does not change the start: a fade called at alpha 1 still starts
    // from 1 if the widget is dimmed to 0.5 while it waits.
    const float from = widget.Alpha();
    auto& tween = engine::Tweens::To([from] { return from; }, [target](float alpha) { target->SetAlpha(alpha); }, value,
                                     duration);
    tween.SetEase(engine::Ease::Linear);
    tween.SetTarget(widget);
    return tween;
}

engine::Tweener<float>& WidgetTweenExtensions::DOFade(engine::UIRect& widget, float value, float duration,
                                                      bool ignoreTimeScale) {
    auto& tween = DOFade(widget, value, duration);
    // With false the tween stays as the shorter form made it; no update type is set.
    if (ignoreTimeScale) {
        tween.SetUpdate(engine::UpdateType::Unscaled);
    }
    return tween;
}

engine::Tweener<float>* WidgetTweenExtensions::DOFade(Module::UI::UIOstrelButton& button, float val, float duration) {
    UIOstrelSprite* sprite = button.sprite.Get();
    if (!sprite) {
        sprite = button.GetSceneObject().GetComponent<UIOstrelSprite>();
    }
    // The sprite goes to the rectangle overload, so the fade is linear and bound to the sprite,
    // not to the button.
    return sprite ? &DOFade(*sprite, val, duration) : nullptr;
}

engine::Tweener<engine::Color>& WidgetTweenExtensions::DOColor(engine::UIWidget& widget, engine::Color color,
                                                               float duration, bool ignoreTimeScale) {
    engine::UIWidget* target = &widget;
    // The whole colour is tweened, alpha included, so the end colour must carry the alpha wanted
    // at the end.
    auto& tween = engine::Tweens::To([target] { return target->GetColor(); },
                                     [target](engine::Color value) { target->SetColor(value); }, color, duration);
    tween.SetEase(engine::Ease::Linear);
    tween.SetTarget(widget);
    tween.SetUpdate(ignoreTimeScale ? engine::UpdateType::Unscaled : engine::UpdateType::Normal);
    return tween;
}

engine::Tweener<float>& WidgetTweenExtensions::DOFillAmount(engine::UIProgressBar& slider, float value,
                                                            float duration) {
    // Bound to the bar's life all the same, so a bar destroyed mid-tween is never written to.
    engine::UIProgressBar* target = &slider;
    // Naming the base class in the calls turns off virtual dispatch, so an override in a derived
    // bar is passed over.
    auto& tween =
        engine::Tweens::To([target] { return target->engine::UIProgressBar::Value(); },
                           [target](float fill) { target->engine::UIProgressBar::SetValue(fill); }, value, duration);
    tween.SetEase(engine::Ease::Linear);
    tween.SetTarget(nullptr, slider.Life());
    return tween;
}

engine::Tweener<float>& WidgetTweenExtensions::DOFillAmount(UIOstrelSprite& sprite, float value, float duration) {
    UIOstrelSprite* target = &sprite;
    auto& tween = engine::Tweens::To([target] { return target->FillAmount(); },
                                     [target](float fill) { target->SetFillAmount(fill); }, value, duration);
    // The null target comes with the sprite's life, which guards the captured pointer as it does
    // for the bar.
    tween.SetTarget(nullptr, sprite.Life());
    return tween;
}

engine::Tweener<engine::Vector3>& WidgetTweenExtensions::DOScale(engine::UIRect& widget, float scaleFactor,
                                                                 float duration, bool ignoreTimeScale) {
    // One factor fills all three axes: 1.2 becomes 1.2, 1.2, 1.2. It is the end scale, not a
    // multiple of the present one.
    return DOScale(widget, engine::Vector3{scaleFactor, scaleFactor, scaleFactor}, duration, ignoreTimeScale);
}

engine::Tweener<engine::Vector3>& WidgetTweenExtensions::DOScale(engine::UIRect& widget, engine::Vector3 scale,
                                                                 float duration, bool ignoreTimeScale) {
    return ScaleTween(widget.GetTransform(), scale, duration, ignoreTimeScale);
}

engine::Tweener<engine::Vector3>& WidgetTweenExtensions::DOScale(Module::UI::UIOstrelButton& button, float uniform,
                                                                 float duration) {
    // The fixed false keeps it on game time, so it slows and stops with the time scale unless the
    // caller changes the returned tween.
    return ScaleTween(button.CachedTransform(), {uniform, uniform, uniform}, duration, false);
}

engine::Tweener<engine::Vector3>& WidgetTweenExtensions::DOMove(engine::UIRect& widget, engine::Vector3 position,
                                                                float duration) {
    engine::Transform* target = &widget.GetTransform();
    // Each step writes a world position, so a parent moving meanwhile does not shift the end
    // point; DOLocalMove's end moves with the parent.
    auto& tween =
        engine::Tweens::To([target] { return target->Position(); },
                           [target](engine::Vector3 value) { target->SetPosition(value); }, position, duration);
    tween.SetTarget(*target);
    return tween;
}

engine::Tweener<engine::Vector3>* WidgetTweenExtensions::DOLocalMove(engine::UIRect* widget, engine::Vector3 position,
                                                                     float duration) {
    if (widget == nullptr) {
        return nullptr;
    }
    engine::Transform* target = &widget->GetTransform();
    auto& tween =
        engine::Tweens::To([target] { return target->LocalPosition(); },
                           [target](engine::Vector3 value) { target->SetLocalPosition(value); }, position, duration);
    tween.SetTarget(*target);
    return &tween;
}

engine::Tweener<float>& WidgetTweenExtensions::DOLocalMoveX(engine::UIRect& widget, float x, float duration) {
    engine::Transform* target = &widget.GetTransform();
    auto& tween = engine::Tweens::To([target] { return target->LocalPosition().x; },
                                     [target](float value) {
                                         // The position is read afresh at each step, so y and z
                                         // keep what other code gives them during the tween; a
                                         // vector stored at the start would undo those changes.
                                         engine::Vector3 position = target->LocalPosition();
                                         position.x = value;
                                         target->SetLocalPosition(position);
                                     },
                                     x, duration);
    tween.SetTarget(*target);
    return tween;
}
