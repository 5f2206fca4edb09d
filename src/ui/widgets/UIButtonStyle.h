#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

class UIOstrelLabel;
class UIOstrelSprite;

namespace engine {
class Transform;
class Tween;
class UIWidget;
} // namespace engine

namespace Module::UI {

// The numbers are the ones templates store.
enum class ButtonState : std::uint8_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

// How a button looks per state: its sprite, children and label tinted, and the button shrunk while pressed, with
// short tweens on real time that share one id, so a new state kills the previous tween by id.
class UIButtonStyle {
public:
    // An extra widget with a disabled colour of its own.
    struct DisabledColor {
        engine::Ref<engine::UIWidget> widget;
        engine::Color color;
    };

    // Shown while disabled (a tab's marker), hidden while normal.
    engine::Ref<UIOstrelSprite> selectedSprite;
    // Seconds of every tween; also how long a click waits for its release animation.
    float animDuration = 0.1f;
    // The disabled colours are multiplied by the captured normal ones.
    bool multiply = true;
    bool colorize = true;
    engine::Color disabledColor{1.0f, 1.0f, 1.0f, 0.8f};
    engine::Color labelColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color childColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<DisabledColor> disabledItems;
    // The button shrinks by scaleAmount while pressed.
    bool scale = true;
    float scaleAmount = 0.98f;
    // Captured from the widgets when the style is set up.
    engine::Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color normalChildsColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color normalLabelColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Takes the button's widgets and transform, captures their normal colours and scale, and draws a tween id.
    void Init(UIOstrelSprite* buttonSprite, UIOstrelLabel* buttonLabel,
              const std::vector<engine::Ref<engine::UIWidget>>& buttonChilds, engine::Transform& self);
    // Applies a state unless it is the one applied or the button is being destroyed.
    void SetState(ButtonState newState, bool animate = true);
    // The template's flags and timings: {"animDuration", "multiply", "colorize", "scale", "scaleAmount"}.
    void Deserialize(const engine::Json& data);
    // Every later state change is ignored.
    void MarkDestroying() { destroying = true; }

    ButtonState State() const { return state; }
    int AnimId() const { return animId; }
    engine::Vector3 OrgScale() const { return orgScale; }
    engine::Vector3 PressedScale() const { return pressedScale; }

private:
    // The settings every style tween shares.
    void ApplyTweenParams(engine::Tween& tween) const;
    void ScaleTo(const engine::Vector3& target, bool animate);
    void ColourSprite(const engine::Color& colour, bool animate);
    void ApplyNormal(bool animate);
    void ApplyDisabled(bool animate);

    engine::Ref<UIOstrelSprite> sprite;
    engine::Ref<UIOstrelLabel> label;
    std::vector<engine::Ref<engine::UIWidget>> childs;
    engine::Ref<engine::Transform> self;
    engine::Vector3 orgScale;
    engine::Vector3 pressedScale;
    bool destroying = false;
    int animId = 2000;
    ButtonState state = ButtonState::Normal;
};

} // namespace Module::UI
