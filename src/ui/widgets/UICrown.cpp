/*
 * Tints a crown sprite in one of two colours and plays its entrance; the sprite comes from the
 * same object and is looked up again whenever the cached reference is empty.
 */
#include "ui/widgets/UICrown.h"

#include "engine/core/SceneObject.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

void UICrown::OnCreate() {
    sprite = GetSceneObject().GetComponent<UIOstrelSprite>();
}

UIOstrelSprite* UICrown::Sprite() {
    if (!sprite) {
        sprite = GetSceneObject().GetComponent<UIOstrelSprite>();
    }
    return sprite.Get();
}

void UICrown::SetActive(bool active) {
    if (!GetSceneObject().ActiveInHierarchy()) {
        GetSceneObject().SetActive(true);
    }
    if (UIOstrelSprite* crown = Sprite()) {
        crown->SetColor(active ? activeColor : deactiveColor);
    }
}

void UICrown::Animate(float delay) {
    UIOstrelSprite* crown = Sprite();
    if (!crown) {
        return;
    }
    // From() makes 4.0 and 0.0 the starting values, so the crown fades in within 0.15 s and is
    // still shrinking until 0.25 s.
    auto& scale = WidgetTweenExtensions::DOScale(*crown, 4.0f, 0.25f, false);
    scale.SetDelay(delay);
    scale.From();
    auto& fade = WidgetTweenExtensions::DOFade(*crown, 0.0f, 0.15f);
    fade.SetDelay(delay);
    fade.From();
}

} // namespace Module::UI
