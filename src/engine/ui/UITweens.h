#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweener.h"

namespace engine {

class UIProgressBar;
class UIRect;
class UISprite;
class UIWidget;

// Tweens of widget properties the tweening library does not know by itself. Each starts from the value the
// property has when the tween starts, plays like any tween (chain delay, ease, update type, callbacks on the result)
// and has the widget as its target, so the library's controls by target find it and it stops once the widget is
// destroyed.
class UITweens {
public:
    // A rectangle's alpha; on a panel it fades the whole subtree.
    static Tweener<float>& Alpha(UIRect& rect, float to, float duration);
    static Tweener<Color>& Colour(UIWidget& widget, Color to, float duration);
    static Tweener<Vector2>& Size(UIWidget& widget, Vector2 to, float duration);
    static Tweener<float>& FillAmount(UISprite& sprite, float to, float duration);
    static Tweener<float>& Value(UIProgressBar& bar, float to, float duration);
    static Tweener<Vector3>& LocalScale(UIRect& rect, Vector3 to, float duration);
    static Tweener<Vector3>& LocalPosition(UIRect& rect, Vector3 to, float duration);
};

} // namespace engine
