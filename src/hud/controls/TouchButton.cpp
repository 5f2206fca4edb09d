/*
 * Gives the race controls their press detection, placement and tutorial highlight. While enabled,
 * a button runs FrameStep in the Update stage; PollPress compares the kit's press state with
 * wasPressed and calls Pressed or Released on a change only. Disabling or destroying the button
 * drops the subscription and ends a hold. The highlight clears active, which stops polling, until
 * HighlightDone or SkipTutorial sets it again and calls OnHighlighted.
 */
#include "hud/controls/TouchButton.h"

#include "data/ButtonMap.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/time/FrameOrder.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UpdateType.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"
#include "hud/controls/ButtonPlacement.h"
#include "hud/controls/OptionalPart.h"
#include "hud/controls/UIControlScheme.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

void TouchButton::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    buttonKey = engine::JsonValue(data, "buttonKey", buttonKey);
    iconPath = engine::JsonValue(data, "icon", iconPath);
    widgetPath = engine::JsonValue(data, "widget", widgetPath);
    pointerPath = engine::JsonValue(data, "pointer", pointerPath);
}

void TouchButton::OnCreate() {
    UIOstrelButton::OnCreate();
    const engine::SceneObject& self = GetSceneObject();
    // A reference that is already set wins over the template's path.
    if (!icon) {
        icon = FindOptionalPart<UIOstrelSprite>(self, iconPath);
    }
    if (!widget) {
        widget = FindOptionalPart<engine::UIWidget>(self, widgetPath);
    }
    if (!pointer) {
        pointer = FindOptionalPart<UIOstrelSprite>(self, pointerPath);
    }
    instanceId = GetSceneObject().GetInstanceID();
}

void TouchButton::OnEnable() {
    UIOstrelButton::OnEnable();
    // The callback holds a bare this, so the subscription must end before the button does; both
    // OnDisable and OnDestroy see to it.
    frameSubscription = engine::FrameLoop::Subscribe(engine::FrameStage::Update, [this] { FrameStep(); });
}

void TouchButton::OnDisable() {
    engine::FrameLoop::Unsubscribe(frameSubscription);
    frameSubscription = 0;
    ReleaseHeld();
}

void TouchButton::OnDestroy() {
    engine::FrameLoop::Unsubscribe(frameSubscription);
    frameSubscription = 0;
    ReleaseHeld();
    UIOstrelButton::OnDestroy();
}

void TouchButton::ReleaseHeld() {
    if (wasPressed) {
        // Cleared before the call, so OnDestroy after OnDisable does not release the same hold
        // twice.
        wasPressed = false;
        Released();
    }
}

void TouchButton::PollPress() {
    // wasPressed keeps its value while inactive, so a finger lifted meanwhile is reported by the
    // first poll after active is set again.
    if (!active) {
        return;
    }
    const bool pressed = engine::UICamera::IsPressed(GetSceneObject());
    if (pressed && !wasPressed) {
        Pressed();
    } else if (!pressed && wasPressed) {
        Released();
    }
    // Remembering the state makes each hold one pair of calls: polls of no, yes, yes, no give
    // Pressed at the second and Released at the fourth.
    wasPressed = pressed;
}

void TouchButton::OnPressAction(bool pressed) {
    if (!active) {
        return;
    }
    if (pressed) {
        Pressed();
    } else {
        Released();
    }
}

void TouchButton::SetEnabled(bool enabled) {
    GetSceneObject().SetActive(enabled);
}

void TouchButton::Reposition(const ButtonMap& map) {
    const Placement placement = PlaceButton(buttonKey, Widget(), map);
    // Unchanged leaves the button shown or hidden as it was; of the other results only Shown turns
    // it on.
    if (placement != Placement::Unchanged) {
        GetSceneObject().SetActive(placement == Placement::Shown);
    }
}

void TouchButton::SetOpacity(std::uint8_t opacity) {
    if (UIOstrelSprite* image = icon.Get()) {
        // Percent to a fraction: 70 becomes 0.7.
        image->SetAlpha(static_cast<float>(opacity) * 0.01f);
    }
}

UIControlScheme* TouchButton::MyScheme() {
    // Looked up on first use and kept; the search runs again whenever the reference is empty.
    if (!_scheme) {
        _scheme = GetSceneObject().FindInParents<UIControlScheme>(true);
    }
    return _scheme.Get();
}

engine::UIWidget* TouchButton::Widget() {
    if (!_widget) {
        _widget = GetSceneObject().GetComponent<engine::UIWidget>();
    }
    return _widget.Get();
}

void TouchButton::HighlightButton(int animId) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (!widget && sprite) {
        widget = sprite.Get();
    }
    engine::UIWidget* blinking = widget.Get();
    // Leaves before active is cleared: with nothing to blink the button goes on working, and no
    // OnHighlighted follows.
    if (blinking == nullptr) {
        return;
    }
    tutorialAnimId = animId;
    active = false;
    SetInteractable(false);
    if (UIOstrelSprite* shown = pointer.Get()) {
        shown->GetSceneObject().SetActive(true);
    }
    // Only the steps count: the blink clock's values are not applied.
    auto step = std::make_shared<int>(0);
    // Six steps of 0.3 s last 1.8 s in unscaled time. The id lets SkipTutorial kill the blink, and
    // the shared counter lives on in the step callback after this method returns.
    engine::Tweens::To([blinking] { return blinking->Alpha(); }, [](float) {}, 1.0f, HighlightStepSeconds)
        .SetLoops(HighlightSteps, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::OutQuint)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetId(animId)
        .SetTarget(*this)
        .OnStepComplete([this, step] { HighlightStepped(++*step); })
        .OnComplete([this] { HighlightDone(); });
}

void TouchButton::HighlightStepped(int step) {
    // On after the first step, off after the second, and so on.
    SetInteractable(step % 2 == 1);
}

void TouchButton::HighlightDone() {
    SetInteractable(true);
    active = true;
    EndPointer();
    // Comes last so that an override can change the state just set, as the turbo does when it
    // takes interaction away again.
    OnHighlighted();
}

void TouchButton::EndPointer() {
    if (UIOstrelSprite* shown = pointer.Get()) {
        engine::Destroy(&shown->GetSceneObject());
    }
}

void TouchButton::SkipTutorial() {
    // -1 means that no highlight has been started or that it was skipped already.
    if (tutorialAnimId != -1) {
        engine::Tweens::Kill(tutorialAnimId);
    }
    tutorialAnimId = -1;
    // The end state is set here by hand instead of counting on the killed blink to reach
    // HighlightDone; it is set even when no blink was running.
    active = true;
    SetInteractable(true);
    if (UIOstrelSprite* shown = pointer.Get()) {
        engine::Destroy(&shown->GetSceneObject());
    }
    OnHighlighted();
}

} // namespace Module::UI
