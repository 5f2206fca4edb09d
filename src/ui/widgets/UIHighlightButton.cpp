/*
 * Points the player at a button with a hand or a frame and can report the button's action as done
 * when it is clicked. Highlight waits briefly, checks the button and hands over to ShowWhenReady,
 * which holds back while a popup or an ad is in the way and then puts up the pointer. The buttons
 * share instance, which holds the one shown last; Close, IsVisible and Show work on it.
 */
#include "ui/widgets/UIHighlightButton.h"

#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UICamera.h"
#include "ui/overlays/PopupBase.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/services/GarageServices.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/HeaderGiftBoxButton.h"

#include <exception>

namespace Module::UI {

namespace {

// Real time between a request and the pointer's checks.
constexpr float AskDelay = 0.2f;

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

} // namespace

void UIHighlightButton::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    const int actionId = engine::JsonValue(data, "action", static_cast<int>(action));
    // A number below 0 or above LuckyTimeWatchAd leaves the action as it was.
    if (actionId >= 0 && actionId <= static_cast<int>(RequiredAction::Action::LuckyTimeWatchAd)) {
        action = static_cast<RequiredAction::Action>(actionId);
    }
    autoDone = engine::JsonValue(data, "autoDone", autoDone);
    showFrame = engine::JsonValue(data, "showFrame", showFrame);
}

void UIHighlightButton::ReadRule() {
    requiredAction = DefaultSettings::Instance().GetRequiredAction(action);
}

void UIHighlightButton::OnCreate() {
    Subscribe();
    Init();
    SetShown(hand, false);
    cts = GetCancellationTokenOnDestroy();
    ReadRule();
    // Without a rule nothing speaks against highlighting, so the button counts as active.
    active = requiredAction ? requiredAction->ShouldHighlightAction() : true;
}

void UIHighlightButton::OnDestroy() {
    // Another button may have taken over since, and its entry must stay.
    if (instance.Get() == this) {
        instance = nullptr;
    }
    if (engine::SceneObject* pointer = hand.Get()) {
        engine::Tweens::Kill(*pointer);
        engine::Tweens::Kill(pointer->GetTransform());
    }
    ReleaseButton();
}

void UIHighlightButton::Highlight(RequiredAction::Action newAction, float delay) {
    action = newAction;
    ReadRule();
    if (requiredAction) {
        active = requiredAction->ShouldHighlightAction();
        if (!active) {
            return;
        }
    } else {
        active = true;
    }
    Highlight(delay);
}

bool UIHighlightButton::IsActiveNow() const {
    return IsEnabled() && GetSceneObject().ActiveInHierarchy();
}

void UIHighlightButton::Highlight(float delay) {
    // Takes the 0.2 s spent here off a longer delay: 0.5 leaves 0.3 for ShowWhenReady.
    const float remaining = delay > AskDelay ? delay - AskDelay : delay;
    engine::Tweens::DelayedCall(
        AskDelay,
        [this, remaining] {
            // Checked after the wait and not at the request, as the button may have been disabled
            // or its action done by then.
            if (!IsActiveNow() || !active || !IsInteractable()) {
                return;
            }
            if (UIHighlightButton* shown = instance.Get(); shown && shown != this) {
                shown->Hide();
            }
            ShowAsync(remaining).Forget();
        },
        true)
        .SetTarget(*this);
}

engine::Task<void> UIHighlightButton::ShowAsync(float delay) {
    // Ends silently on any failure, the button's destruction included.
    try {
        co_await ShowWhenReady(delay);
    } catch (const std::exception& error) {
        (void)error;
    }
}

engine::Task<void> UIHighlightButton::ShowWhenReady(float delay) {
    // Tied to the button's destruction, the token ends the waits below when the button goes away.
    const engine::CancellationToken token = cts;
    if (!IsActiveNow()) {
        co_await engine::WaitUntil([this] { return IsActiveNow(); }, token);
    }
    if (!CanShow()) {
        co_await engine::WaitUntil([this] { return CanShow(); }, token);
    }
    const bool required =
        requiredAction && !DefaultSettings::Instance().IsDevelopmentMode() && requiredAction->IsRequired();
    requiredButton = required ? this : nullptr;
    if (delay > 0.0f) {
        co_await engine::Delay(delay, engine::DelayType::Scaled, token);
    }
    instance = this;
    // Read again because a Hide during the delay clears requiredButton, and the button then counts
    // as not required. With a frame, such a button gets the frame alone, while a required one gets
    // the hand, plus the frame if showFrame is set. Without a frame the hand shows in either case.
    const bool isRequired = requiredButton.Get() == this;
    if (frame) {
        SetShown(frame, !isRequired || showFrame);
    }
    if (hand) {
        SetShown(hand, isRequired || !frame);
    }
    engine::UICamera::SetControllerNavigationObject(&GetSceneObject());
}

bool UIHighlightButton::CanShow() const {
    return !UiStoreServices::Current().AdShowing() && !PopupBase::Active() && !PopupMenu::Displaying() &&
           !UiStoreServices::Current().OfferPopupOpen() && !UiGarageServices::Current().FuelRefillOpen() &&
           !HeaderGiftBoxButton::IsAnimating;
}

void UIHighlightButton::ButtonClick() {
    // With autoDone off, a click leaves the action open until ActionDone is called from elsewhere,
    // as UIFloatingButton can do.
    if (autoDone) {
        ActionDone();
    }
}

void UIHighlightButton::ActionDone() {
    if (requiredAction) {
        requiredAction->Done();
    }
    // General stays active and can be highlighted again; another action is judged anew when
    // Highlight is called with an action.
    if (action != RequiredAction::Action::General) {
        active = false;
    }
}

// Leaves the frame as it is; HideAll and Close(true) take it down too.
void UIHighlightButton::Hide() {
    SetShown(hand, false);
    requiredButton = nullptr;
}

void UIHighlightButton::HideAll() {
    SetShown(hand, false);
    SetShown(frame, false);
    requiredButton = nullptr;
}

void UIHighlightButton::Close(bool all) {
    if (UIHighlightButton* shown = instance.Get()) {
        shown->Hide();
        if (all) {
            SetShown(shown->frame, false);
        }
    }
}

bool UIHighlightButton::IsVisible() {
    const UIHighlightButton* shown = instance.Get();
    if (!shown) {
        return false;
    }
    const engine::SceneObject* pointer = shown->hand.Get();
    const engine::SceneObject* outline = shown->frame.Get();
    return (pointer && pointer->ActiveInHierarchy()) || (outline && outline->ActiveInHierarchy());
}

void UIHighlightButton::Show() {
    if (UIHighlightButton* shown = instance.Get()) {
        // Goes through the usual wait and checks, so a button whose action is done or that is not
        // interactable gets no pointer.
        shown->Highlight(0.0f);
    }
}

} // namespace Module::UI
