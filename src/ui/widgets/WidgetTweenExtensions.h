#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine {
class UIProgressBar;
class UIRect;
class UIWidget;
} // namespace engine

class UIOstrelSprite;

namespace Module::UI {
class UIOstrelButton;
}

// Tweens of widget properties the tweening library does not animate by itself, and the library's transform tweens
// for widgets. Each returns the tween it made, for the caller to chain delay, ease, update type and callbacks.
// Fades start from the alpha at the call; the others from the value when the tween starts.
class WidgetTweenExtensions {
public:
    // A rectangle's alpha (a panel's fades its whole subtree), linear, on game time; targets the rectangle.
    static engine::Tweener<float>& DOFade(engine::UIRect& widget, float value, float duration);
    static engine::Tweener<float>& DOFade(engine::UIRect& widget, float value, float duration, bool ignoreTimeScale);
    // The alpha of a button's sprite (its sprite field, else the game sprite on its object), as the fade above.
    // Null, and nothing animated, for a button without a sprite.
    static engine::Tweener<float>* DOFade(Module::UI::UIOstrelButton& button, float val, float duration);
    // A widget's colour, linear, on real time unless asked otherwise; targets the widget.
    static engine::Tweener<engine::Color>& DOColor(engine::UIWidget& widget, engine::Color color, float duration,
                                                   bool ignoreTimeScale = true);
    // A bar's fill, linear; no target.
    static engine::Tweener<float>& DOFillAmount(engine::UIProgressBar& slider, float value, float duration);
    // A sprite's fill amount, the library's default ease; no target.
    static engine::Tweener<float>& DOFillAmount(UIOstrelSprite& sprite, float value, float duration);
    // The local scale of the widget's transform, on real time unless asked otherwise; targets the transform.
    static engine::Tweener<engine::Vector3>& DOScale(engine::UIRect& widget, float scaleFactor, float duration,
                                                     bool ignoreTimeScale = true);
    static engine::Tweener<engine::Vector3>& DOScale(engine::UIRect& widget, engine::Vector3 scale, float duration,
                                                     bool ignoreTimeScale = true);
    // A button's local scale, uniformly, on game time; targets its transform.
    static engine::Tweener<engine::Vector3>& DOScale(Module::UI::UIOstrelButton& button, float uniform, float duration);
    // The world position, local position and local X of the widget's transform, on game time; target the transform.
    static engine::Tweener<engine::Vector3>& DOMove(engine::UIRect& widget, engine::Vector3 position, float duration);
    // Null, and nothing animated, without a widget.
    static engine::Tweener<engine::Vector3>* DOLocalMove(engine::UIRect* widget, engine::Vector3 position,
                                                         float duration);
    static engine::Tweener<float>& DOLocalMoveX(engine::UIRect& widget, float x, float duration);
};
