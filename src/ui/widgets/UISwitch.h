#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventReceiver.h"
#include "foundation/Callback.h"

#include <cstdint>

class UIOstrelSprite;

namespace engine {
class Transform;
class UICollider;
} // namespace engine

namespace Module::UI {

class Menu;

// The on/off toggle of the options and settings screens: a bar lit while on and a thumb that slides right (on) or
// left (off). A click flips it and tells the listeners; its click rules follow the button's with a lock of its own.
class UISwitch : public engine::Component, public engine::UIEventReceiver {
public:
    static constexpr const char* TypeName = "UISwitch";

    // The switch whose click is being handled.
    static inline engine::Ref<UISwitch> current;

    engine::Ref<UIOstrelSprite> activeSprite;
    engine::Ref<UIOstrelSprite> thumb;
    Callback<bool> OnChangeListener;
    // The thumb's travel from the centre, in UI units; Initialize takes it from the thumb.
    int width = 40;

    // The owning screen's set-up before use: the collider enabled, the travel measured, the state shown at once.
    void Initialize(bool state);
    void AddListener(const Callback<bool>& onChange) { OnChangeListener += onChange; }
    void RemoveListener(const Callback<bool>& onChange) { OnChangeListener -= onChange; }

    bool State() const { return state; }
    // Stores the state, tells the listeners, then moves the thumb.
    void SetStateAndNotify(bool value);
    // Stores the state and shows it; the listeners are not told.
    void SetState(bool value, bool animated = true);
    // Only the look: the collider by `active`, the bar lit by `val`, the thumb greyed unless active and put at
    // once on the side `val` names. The state stays.
    void SetInteractable(bool active, bool val);
    bool IsInteractable() const;
    void SetVisualState(bool animated = true);
    void PlaySound();
    // The enclosing menu is a race-scene menu; false without one.
    bool IsIngame();

    virtual void OnClick() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void MoveThumb(float x, bool animated);

    std::int64_t ignoreFrame = -1;
    engine::Ref<engine::UICollider> col;
    bool state = false;
    engine::Ref<Menu> _menu;
    bool menuSearched = false;
    engine::Transform* cachedTransform = nullptr;
};

} // namespace Module::UI
