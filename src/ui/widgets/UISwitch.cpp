/*
 * Turns a click into a flip of the stored state, a thumb slide and a lit or dark bar. OnClick
 * filters the clicks and calls SetStateAndNotify; code that must not wake the listeners uses
 * SetState. Both end in SetVisualState, which reads the stored state. Initialize has to come
 * first, since it finds the collider and measures the thumb.
 */
#include "ui/widgets/UISwitch.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "ui/menus/Menu.h"
#include "ui/sound/UISound.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

namespace {

constexpr float ThumbSeconds = 0.15f;

// Frees the click lock on leaving OnClick, even by an exception from a listener; left set, it
// would block the other switches too, as current is shared.
struct ClearCurrentSwitch {
    ~ClearCurrentSwitch() { UISwitch::current = nullptr; }
};

} // namespace

void UISwitch::OnCreate() {
    cachedTransform = &GetTransform();
}

void UISwitch::OnEnable() {
    // Makes OnClick drop a click that arrives in the same frame as the enabling.
    ignoreFrame = engine::Time::FrameCount();
}

void UISwitch::Deserialize(const engine::Json& data) {
    width = engine::JsonValue(data, "width", width);
}

void UISwitch::Initialize(bool value) {
    col = GetSceneObject().GetComponent<engine::UICollider>();
    if (engine::UICollider* collider = col.Get()) {
        collider->SetEnabled(true);
    }
    if (UIOstrelSprite* knob = thumb.Get()) {
        // Half the thumb's width replaces a loaded travel: a thumb 80 wide gives 40, so it slides
        // between -40 and 40.
        width = engine::math::RoundToInt(static_cast<float>(knob->Width()) * 0.5f);
    }
    state = value;
    SetVisualState(false);
}

bool UISwitch::IsInteractable() const {
    if (const engine::UICollider* collider = col.Get()) {
        return collider->IsEnabled();
    }
    // Before Initialize has found a collider, or when there is none, the component's own enabled
    // flag decides.
    return IsEnabled();
}

bool UISwitch::IsIngame() {
    // The flag also remembers a failed search, so a switch without a menu does not climb its
    // parents again at the next click.
    if (!menuSearched) {
        _menu = GetSceneObject().FindInParents<Menu>(true);
        menuSearched = true;
    }
    const Menu* menu = _menu.Get();
    return menu && menu->IsIngame();
}

void UISwitch::OnClick() {
    const int touchId = engine::UICamera::CurrentTouchId();
    if (ignoreFrame == engine::Time::FrameCount() || current || !IsInteractable() ||
        touchId == engine::UICamera::RightMouseId || touchId == engine::UICamera::MiddleMouseId) {
        return;
    }
    PlaySound();
    ClearCurrentSwitch clearCurrent;
    current = this;
    ignoreFrame = engine::Time::FrameCount();
    SetStateAndNotify(!state);
}

void UISwitch::SetStateAndNotify(bool value) {
    state = value;
    // A listener may destroy this switch, so the reference is tested before the look is touched.
    // If a listener calls SetState instead, SetVisualState shows that later state.
    engine::Ref<UISwitch> self(this);
    OnChangeListener.Invoke(value);
    if (self) {
        SetVisualState(true);
    }
}

void UISwitch::SetState(bool value, bool animated) {
    state = value;
    SetVisualState(animated);
}

void UISwitch::MoveThumb(float x, bool animated) {
    UIOstrelSprite* knob = thumb.Get();
    if (!knob) {
        return;
    }
    if (animated) {
        WidgetTweenExtensions::DOLocalMoveX(*knob, x, ThumbSeconds).SetUpdate(engine::UpdateType::Unscaled);
        return;
    }
    engine::Vector3 position = knob->GetTransform().LocalPosition();
    position.x = x;
    knob->GetTransform().SetLocalPosition(position);
}

void UISwitch::SetVisualState(bool animated) {
    const float travel = static_cast<float>(width);
    if (state) {
        MoveThumb(travel, animated);
        if (UIOstrelSprite* bar = activeSprite.Get()) {
            bar->SetEnabled(true);
        }
    } else {
        if (UIOstrelSprite* bar = activeSprite.Get()) {
            bar->SetEnabled(false);
        }
        MoveThumb(-travel, animated);
    }
}

void UISwitch::SetInteractable(bool active, bool val) {
    if (engine::UICollider* collider = col.Get()) {
        collider->SetEnabled(active);
    }
    if (UIOstrelSprite* bar = activeSprite.Get()) {
        bar->SetEnabled(val);
    }
    if (UIOstrelSprite* knob = thumb.Get()) {
        knob->SetColor(active ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    MoveThumb(val ? static_cast<float>(width) : -static_cast<float>(width), false);
}

void UISwitch::PlaySound() {
    if (IsIngame()) {
        UISound<Ingame>(AudioCategory::GeneralButton, PlaySoundTrigger::OnClick, -1.0f).Play();
    } else {
        UISound<Main>(AudioCategory::GeneralButton, PlaySoundTrigger::OnClick, -1.0f).Play();
    }
}

} // namespace Module::UI
