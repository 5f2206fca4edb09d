/*
 * Switches a button's look between states by scaling its transform and recolouring its sprite,
 * label and extra widgets. Init records the normal look, which later states are derived from and
 * return to, so it has to run before SetState and while the button still looks normal. SetState
 * stops the running transition and hands over to the steps for the new state. Just the scale and
 * the sprite's colour can be animated; the other widgets change at once.
 */
#include "ui/widgets/UIButtonStyle.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/constants/TweenAnimIds.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

void UIButtonStyle::Init(UIOstrelSprite* buttonSprite, UIOstrelLabel* buttonLabel,
                         const std::vector<engine::Ref<engine::UIWidget>>& buttonChilds,
                         engine::Transform& buttonSelf) {
    sprite = buttonSprite;
    label = buttonLabel;
    childs = buttonChilds;
    self = &buttonSelf;
    if (buttonLabel) {
        normalLabelColor = buttonLabel->GetColor();
    }
    if (buttonSprite) {
        normal = buttonSprite->GetColor();
    }
    // The first child's colour stands for all children, so they all return to that one colour in
    // the normal state.
    if (!childs.empty() && childs.front()) {
        normalChildsColor = childs.front()->GetColor();
    }
    destroying = false;
    orgScale = buttonSelf.LocalScale();
    animId = Module::Core::TweenAnimIds::GetId();
    // Computed once, so scaleAmount has to be loaded before Init. An original scale of 1 with an
    // amount of 0.9 gives 0.9 on each axis.
    pressedScale = orgScale * scaleAmount;
}

void UIButtonStyle::Deserialize(const engine::Json& data) {
    animDuration = engine::JsonValue(data, "animDuration", animDuration);
    multiply = engine::JsonValue(data, "multiply", multiply);
    colorize = engine::JsonValue(data, "colorize", colorize);
    scale = engine::JsonValue(data, "scale", scale);
    scaleAmount = engine::JsonValue(data, "scaleAmount", scaleAmount);
}

void UIButtonStyle::ApplyTweenParams(engine::Tween& tween) const {
    // Unscaled time lets the transition run while the game is paused, and the shared id below lets
    // SetState stop the scale and colour tweens together.
    tween.SetUpdate(engine::UpdateType::Unscaled);
    tween.SetEase(engine::Ease::Linear);
    tween.SetAutoKill(true);
    tween.SetId(animId);
}

void UIButtonStyle::ScaleTo(const engine::Vector3& target, bool animate) {
    engine::Transform* transform = self.Get();
    // Compares squared lengths, so a button already at its target starts no tween: (1, 1, 1) gives
    // 3, and its pressed form at 0.9 gives 2.43.
    if (transform->LocalScale().SqrMagnitude() == target.SqrMagnitude()) {
        return;
    }
    if (!animate) {
        transform->SetLocalScale(target);
        return;
    }
    auto& tween = engine::Tweens::To([transform] { return transform->LocalScale(); },
                                     [transform](engine::Vector3 value) { transform->SetLocalScale(value); }, target,
                                     animDuration);
    tween.SetTarget(*transform);
    ApplyTweenParams(tween);
}

void UIButtonStyle::ColourSprite(const engine::Color& colour, bool animate) {
    UIOstrelSprite* target = sprite.Get();
    if (animate) {
        ApplyTweenParams(WidgetTweenExtensions::DOColor(*target, colour, animDuration));
    } else {
        target->SetColor(colour);
    }
}

void UIButtonStyle::SetState(ButtonState newState, bool animate) {
    if (destroying || !sprite || !self || newState == state) {
        return;
    }
    state = newState;
    // A transition still running would keep writing scale and colour over the new state's values.
    engine::Tweens::Kill(animId);
    switch (newState) {
    // Hover is recorded as the state but sets no scale or colour of its own.
    case ButtonState::Hover:
        break;
    case ButtonState::Pressed:
        if (scale) {
            ScaleTo(pressedScale, animate);
        }
        break;
    case ButtonState::Normal:
        ApplyNormal(animate);
        break;
    case ButtonState::Disabled:
        ApplyDisabled(animate);
        break;
    }
}

void UIButtonStyle::ApplyNormal(bool animate) {
    if (UIOstrelSprite* marker = selectedSprite.Get()) {
        // Turns off just the component; ApplyDisabled also activates the object, in case the
        // template has it inactive.
        marker->SetEnabled(false);
    }
    if (scale) {
        ScaleTo(orgScale, animate);
    }
    if (!colorize) {
        return;
    }
    ColourSprite(normal, animate);
    for (const auto& child : childs) {
        if (engine::UIWidget* widget = child.Get()) {
            widget->SetColor(normalChildsColor);
        }
    }
    if (UIOstrelLabel* text = label.Get()) {
        text->SetColor(normalLabelColor);
    }
    // The extra widgets take the sprite's normal colour, not one of their own.
    for (const DisabledColor& item : disabledItems) {
        if (engine::UIWidget* widget = item.widget.Get()) {
            widget->SetColor(normal);
        }
    }
}

void UIButtonStyle::ApplyDisabled(bool animate) {
    if (UIOstrelSprite* marker = selectedSprite.Get()) {
        marker->GetSceneObject().SetActive(true);
        marker->SetEnabled(true);
    }
    if (scale) {
        ScaleTo(orgScale, animate);
    }
    if (!colorize) {
        return;
    }
    // With multiply the disabled colour tints the normal one: a channel of 0.5 over 0.8 gives 0.4.
    // Otherwise it replaces it.
    ColourSprite(multiply ? disabledColor * normal : disabledColor, animate);
    const engine::Color childDisabled = multiply ? childColor * normalChildsColor : childColor;
    for (const auto& child : childs) {
        if (engine::UIWidget* widget = child.Get()) {
            widget->SetColor(childDisabled);
        }
    }
    if (UIOstrelLabel* text = label.Get()) {
        text->SetColor(multiply ? labelColor * normalLabelColor : labelColor);
    }
    for (const DisabledColor& item : disabledItems) {
        if (engine::UIWidget* widget = item.widget.Get()) {
            // These widgets carry their own disabled colour, which is used as it is even when
            // multiply is set.
            widget->SetColor(item.color);
        }
    }
}

} // namespace Module::UI
