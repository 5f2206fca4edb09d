/*
 * Builds tweens from a getter and a setter for one property, then ties each to its widget through
 * Targeted. The lambdas hold plain pointers and do not keep the widget alive, so they rely on the
 * tween stopping once its target is destroyed. The tweener is returned by reference, so callers
 * can go on configuring it.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

#include <cmath>

namespace engine {

namespace {

// Returns the tweener it was given, so the value type T is kept for the caller's chaining whatever
// SetTarget itself returns.
template <typename T> Tweener<T>& Targeted(Tweener<T>& tween, const Object& target) {
    tween.SetTarget(target);
    return tween;
}

} // namespace

Tweener<float>& UITweens::Alpha(UIRect& rect, float to, float duration) {
    // Both lambdas copy this pointer, since they are called after this function has returned.
    UIRect* target = &rect;
    return Targeted(Tweens::To([target] { return target->Alpha(); }, [target](float value) { target->SetAlpha(value); },
                               to, duration),
                    rect);
}

// The colour includes the widget's alpha, so this tween and an Alpha tween on the same widget
// write the same value, and the later write wins.
Tweener<Color>& UITweens::Colour(UIWidget& widget, Color to, float duration) {
    UIWidget* target = &widget;
    return Targeted(Tweens::To([target] { return target->GetColor(); },
                               [target](Color value) { target->SetColor(value); }, to, duration),
                    widget);
}

Tweener<Vector2>& UITweens::Size(UIWidget& widget, Vector2 to, float duration) {
    UIWidget* target = &widget;
    return Targeted(Tweens::To([target] { return target->LocalSize(); },
                               [target](Vector2 value) {
                                   // Widget sizes are whole units, so each step is rounded: 100.4
                                   // becomes 100. Steps that round to the current size change
                                   // nothing, and SetDimensions keeps the result at or above the
                                   // widget's minimum.
                                   target->SetDimensions(static_cast<int>(std::lround(value.x)),
                                                         static_cast<int>(std::lround(value.y)));
                               },
                               to, duration),
                    widget);
}

Tweener<float>& UITweens::FillAmount(UISprite& sprite, float to, float duration) {
    UISprite* target = &sprite;
    return Targeted(Tweens::To([target] { return target->FillAmount(); },
                               [target](float value) { target->SetFillAmount(value); }, to, duration),
                    sprite);
}

Tweener<float>& UITweens::Value(UIProgressBar& bar, float to, float duration) {
    UIProgressBar* target = &bar;
    return Targeted(Tweens::To([target] { return target->Value(); }, [target](float value) { target->SetValue(value); },
                               to, duration),
                    bar);
}

Tweener<Vector3>& UITweens::LocalScale(UIRect& rect, Vector3 to, float duration) {
    // The transform is what changes, but the target set below is the rectangle, so control by
    // target has to name the rectangle.
    Transform* target = &rect.GetTransform();
    return Targeted(Tweens::To([target] { return target->LocalScale(); },
                               [target](Vector3 value) { target->SetLocalScale(value); }, to, duration),
                    rect);
}

// Anchors write a widget's local position too, so on an anchored widget a later anchor pass can
// replace the tweened value.
Tweener<Vector3>& UITweens::LocalPosition(UIRect& rect, Vector3 to, float duration) {
    Transform* target = &rect.GetTransform();
    return Targeted(Tweens::To([target] { return target->LocalPosition(); },
                               [target](Vector3 value) { target->SetLocalPosition(value); }, to, duration),
                    rect);
}

} // namespace engine
