/*
 * Takes the UI kit's hover, press and click events and decides whether they take effect. They
 * share one gate, IsLocked and IsInteractable, and OnClick adds the static current and a frame
 * mark so that one click is in delivery at a time. An accepted click reaches Deliver at once or
 * after the style's animation; Deliver runs the tab menu, ButtonClick and then the listeners.
 * Callbacks may destroy the button, so the code after them checks a Ref before touching it. The
 * setters at the end forward to the label and the price tag, and do nothing when these are absent.
 */
#include "ui/widgets/UIOstrelButton.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Culture.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIRect.h"
#include "ui/menus/ITabMenu.h"
#include "ui/menus/Menu.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIPriceTag.h"

#include <exception>

namespace Module::UI {

namespace {

// Clears the click guard however the delivery ends, without touching the button, which the click may have
// destroyed.
struct ClearCurrentButton {
    ~ClearCurrentButton() { UIOstrelButton::current = nullptr; }
};

// The local date and time in the device culture's general form.
std::string LocalDateTime(std::int64_t time) {
    return engine::Culture::Current().FormatDateTime(time).value_or("");
}

} // namespace

// Keys absent from the data leave the fields at their present values, so template data may be
// partial.
void UIOstrelButton::Deserialize(const engine::Json& data) {
    const int clickable = engine::JsonValue(data, "clickableState", static_cast<int>(clickableState));
    // A number outside the enum, such as 3 or -1, is dropped and the earlier state stays.
    if (clickable >= 0 && clickable <= static_cast<int>(ClickableState::AlwaysClickable)) {
        clickableState = static_cast<ClickableState>(clickable);
    }
    dontCloseHighlightButton = engine::JsonValue(data, "dontCloseHighlightButton", dontCloseHighlightButton);
    styleActive = engine::JsonValue(data, "styleActive", styleActive);
    tabGroupId = engine::JsonValue(data, "tabGroupId", tabGroupId);
    if (const auto found = data.find("style"); found != data.end() && found->is_object()) {
        style.Deserialize(*found);
    }
    if (const auto found = data.find("sound"); found != data.end() && found->is_object()) {
        sound.Read(*found);
    }
    if (const auto found = data.find("soundIngame"); found != data.end() && found->is_object()) {
        soundIngame.Read(*found);
    }
}

engine::Transform& UIOstrelButton::CachedTransform() {
    if (!Self) {
        Self = &GetTransform();
    }
    return *Self;
}

// The search runs once and a miss is remembered too, so a button moved under another menu later
// still reports the result of the first search.
Menu* UIOstrelButton::FindMenu() {
    if (!menuSearched) {
        _menu = GetSceneObject().FindInParents<Menu>(true);
        menuSearched = true;
    }
    return _menu.Get();
}

bool UIOstrelButton::IsIngame() {
    const Menu* menu = FindMenu();
    return menu && menu->IsIngame();
}

// Group 0 means no tab group, so no search is made. Unlike FindMenu, a miss is not remembered: the
// next call searches again, which lets a button find a menu it gets later.
Menu* UIOstrelButton::FindTabMenu() {
    if (tabGroupId != 0 && !tabMenu) {
        tabMenu = ITabMenu::Find(GetSceneObject());
    }
    return tabMenu.Get();
}

// References that are already set are kept; only empty ones are looked up on the button's own
// object. The style is set up last because it needs the sprite and the transform.
void UIOstrelButton::Init() {
    Self = &GetTransform();
    if (!col) {
        col = GetSceneObject().GetComponent<engine::UICollider>();
    }
    if (!sprite) {
        sprite = GetSceneObject().GetComponent<UIOstrelSprite>();
    }
    if (styleActive && sprite) {
        style.Init(sprite.Get(), label.Get(), childs, *Self);
    }
    inited = true;
}

void UIOstrelButton::OnCreate() {
    Subscribe();
    Init();
}

void UIOstrelButton::OnStart() {
    // The first state is set without animation, so a button that starts disabled does not visibly
    // fade into it.
    if (styleActive) {
        style.SetState(IsInteractable() ? State::Normal : State::Disabled, false);
    }
}

void UIOstrelButton::OnDestroy() {
    ReleaseButton();
}

void UIOstrelButton::ReleaseButton() {
    OnClickListener.Clear();
    UnSubscribe();
    style.MarkDestroying();
}

void UIOstrelButton::OnEnable() {
    // Marks the current frame as used, so the click that made this button appear cannot also click
    // it in the same frame.
    ignoreFrame = engine::Time::FrameCount();
    const engine::UICamera::Touch* touch = engine::UICamera::CurrentTouch();
    if (!touch) {
        return;
    }
    // The touch may have begun before the button was enabled. Its press or hover is replayed here
    // so that the style matches the pointer, with press taking precedence.
    if (touch->pressed.Get() == &GetSceneObject()) {
        OnPress(true);
    } else if (touch->current.Get() == &GetSceneObject()) {
        OnHover(true);
    }
}

void UIOstrelButton::RemoveAllListeners() {
    OnClickListener.Clear();
    OnPressListener.Clear();
}

bool UIOstrelButton::IsInteractable() const {
    if (const engine::UICollider* collider = col.Get()) {
        return collider->IsEnabled();
    }
    return IsEnabled();
}

void UIOstrelButton::SetInteractable(bool interactible) {
    // Can be called before OnCreate. Without Init the collider would not be known yet, and the
    // component would be switched in its place.
    if (!inited) {
        Init();
    }
    // No change means no restyling, so a state set through SetState survives a repeated call with
    // the same value.
    if (IsInteractable() == interactible) {
        return;
    }
    if (engine::UICollider* collider = col.Get()) {
        collider->SetEnabled(interactible);
    } else {
        SetEnabled(interactible);
    }
    if (styleActive) {
        style.SetState(interactible ? State::Normal : State::Disabled, true);
    }
}

void UIOstrelButton::SetState(State state, bool animated) {
    style.SetState(state, animated);
}

// The order of the checks matters: a required button overrides Locked. With Locked true and button
// A required, A still takes input, and so does an IgnoreRequired button, while a Default button B
// is refused. Once no button is required, Locked applies to A, B and the IgnoreRequired one alike;
// AlwaysClickable passes in both cases.
bool UIOstrelButton::IsLocked() const {
    if (clickableState == ClickableState::AlwaysClickable) {
        return false;
    }
    const UIOstrelButton* required = requiredButton.Get();
    if (!required) {
        return Locked;
    }
    return clickableState != ClickableState::IgnoreRequired && required != this;
}

void UIOstrelButton::Clear() {
    requiredButton = nullptr;
    Locked = false;
}

void UIOstrelButton::PlaySound() {
    if (IsIngame()) {
        soundIngame.Play();
    } else {
        sound.Play();
    }
}

// Plays only if the sound for the button's context is set to this trigger, so callers can report
// each event and at most one of them is heard per setting.
void UIOstrelButton::PlaySoundFor(PlaySoundTrigger trigger) {
    if (IsIngame()) {
        if (soundIngame.Trigger() == trigger) {
            soundIngame.Play();
        }
    } else if (sound.Trigger() == trigger) {
        sound.Play();
    }
}

void UIOstrelButton::UpdateAnchors() {
    if (!rect) {
        rect = GetSceneObject().GetComponent<engine::UIRect>();
    }
    if (engine::UIRect* own = rect.Get()) {
        own->UpdateAnchors();
    }
}

void UIOstrelButton::OnHover(bool isOver) {
    if (IsLocked() || !IsInteractable()) {
        return;
    }
    if (!inited) {
        Init();
    }
    if (styleActive && sprite) {
        style.SetState(isOver ? State::Hover : State::Normal, true);
    }
}

void UIOstrelButton::OnPress(bool pressed) {
    if (IsLocked() || !IsInteractable()) {
        // A release that arrives after the button was locked or disabled still ends the press, but
        // listeners are not told of it.
        isPressed = false;
        return;
    }
    isPressed = pressed;
    engine::Ref<UIOstrelButton> self(this);
    OnPressListener.Invoke(pressed);
    // A listener may have destroyed the button. Without an active style the method also ends here,
    // before any press or release sound.
    if (!self || !styleActive) {
        return;
    }
    PlaySoundTrigger trigger = PlaySoundTrigger::OnPress;
    if (pressed) {
        style.SetState(State::Pressed, true);
    } else {
        trigger = PlaySoundTrigger::OnRelease;
        const engine::UICamera::Touch* touch = engine::UICamera::CurrentTouch();
        const engine::SceneObject* own = &GetSceneObject();
        // The finger or pointer was released away from the button, so the press ends with no hover
        // to return to.
        if (!touch || touch->current.Get() != own) {
            style.SetState(State::Normal, true);
        } else if (engine::UICamera::CurrentScheme() == engine::UICamera::ControlScheme::Controller) {
            style.SetState(State::Hover, true);
        } else if (engine::UICamera::CurrentScheme() != engine::UICamera::ControlScheme::Mouse ||
                   engine::UICamera::HoveredObject() != own) {
            style.SetState(State::Normal, true);
        }
    }
    PlaySoundFor(trigger);
}

void UIOstrelButton::OnClick() {
    const std::int64_t frame = engine::Time::FrameCount();
    const int touchId = engine::UICamera::CurrentTouchId();
    // A click is refused while the button is locked or disabled, in a frame it already used, while
    // another click is in delivery, and for the right and middle mouse buttons.
    if (IsLocked() || ignoreFrame == frame || current || !IsInteractable() ||
        touchId == engine::UICamera::RightMouseId || touchId == engine::UICamera::MiddleMouseId) {
        return;
    }
    // Claimed before anything else runs, so a click raised from within this one is refused.
    current = this;
    ignoreFrame = frame;
    if (engine::UICamera::HoveredObject() == &GetSceneObject()) {
        engine::UICamera::SetHoveredObject(nullptr);
    }
    if (!dontCloseHighlightButton) {
        UIHighlightButton::Close(false);
    }
    engine::Ref<UIOstrelButton> self(this);
    if (style.colorize || style.scale) {
        // The release animation shows first; every other click is refused until the delivery has run. Bound to
        // the button, so a button destroyed meanwhile delivers nothing (and, as a Ref, no longer holds `current`).
        // A delivery killed before it is due (a level load kills every tween) drops the click and frees the others.
        engine::Tweens::DelayedCall(
            style.animDuration, [this] { Deliver(); }, true)
            .OnKill([this] {
                // Gives up only its own claim; a claim that another button holds by then stays.
                if (current.Get() == this) {
                    current = nullptr;
                }
            })
            .SetTarget(*this);
    } else {
        Deliver();
    }
    // The direct delivery above may have destroyed the button. On the delayed path the sound plays
    // now, with the animation, and not when the click is delivered.
    if (self) {
        PlaySoundFor(PlaySoundTrigger::OnClick);
    }
}

void UIOstrelButton::Deliver() {
    ClearCurrentButton clearCurrent;
    engine::Ref<UIOstrelButton> self(this);
    // Copied up front because the object may be gone by the time an error is logged.
    const std::string name = GetSceneObject().Name();
    // An exception ends the remaining steps of this click and is logged here. If the tab step
    // throws, neither ButtonClick nor the listeners run.
    try {
        OnTabClick();
        if (self) {
            ButtonClick();
        }
        if (self) {
            // A copy: a listener may destroy the button and its listeners with it.
            const Callback<> listeners = OnClickListener;
            listeners.Invoke();
        }
    } catch (const std::exception& error) {
        engine::Log::Error("The click on button {} failed: {}", name, error.what());
    } catch (...) {
        engine::Log::Error("The click on button {} failed with a non-standard exception", name);
    }
}

void UIOstrelButton::Subscribe() {
    if (Menu* menu = FindTabMenu()) {
        menu->Subscribe(tabGroupId, this);
    }
}

// Passes the group id held now, so the id must still be the one given to Subscribe for the button
// to leave the group it joined.
void UIOstrelButton::UnSubscribe() {
    if (Menu* menu = FindTabMenu()) {
        menu->UnSubscribe(tabGroupId, this);
    }
}

void UIOstrelButton::OnTabClick() {
    if (Menu* menu = FindTabMenu()) {
        menu->OnTabClick(this);
    }
}

void UIOstrelButton::SetActive(bool active) {
    GetSceneObject().SetActive(active);
}

template <typename Action> void UIOstrelButton::WithLabel(bool setActive, Action&& action) {
    UIOstrelLabel* text = label.Get();
    if (!text) {
        return;
    }
    // Only the label's own object is switched on. If a parent is inactive, the text is set but
    // stays hidden.
    if (setActive && !text->GetSceneObject().ActiveInHierarchy()) {
        text->GetSceneObject().SetActive(true);
    }
    action(*text);
}

void UIOstrelButton::SetTextRaw(const std::string& txt, bool setActive) {
    WithLabel(setActive, [&](UIOstrelLabel& text) { text.SetTextRaw(txt); });
}

void UIOstrelButton::SetText(const std::string& key, bool setActive) {
    WithLabel(setActive, [&](UIOstrelLabel& text) { text.SetText(key); });
}

void UIOstrelButton::SetTextFormat(const std::string& localizeFormatKey, const UIOstrelLabel::Argument& txt,
                                   bool setActive) {
    WithLabel(setActive, [&](UIOstrelLabel& text) { text.SetTextFormat(localizeFormatKey, txt); });
}

void UIOstrelButton::SetText(int val) {
    WithLabel(false, [&](UIOstrelLabel& text) { text.SetText(val); });
}

void UIOstrelButton::SetSlashText(int val1, int val2) {
    WithLabel(false, [&](UIOstrelLabel& text) { text.SetSlashText(val1, val2); });
}

void UIOstrelButton::ToPercent(int val) {
    WithLabel(false, [&](UIOstrelLabel& text) { text.ToPercent(val); });
}

void UIOstrelButton::ToCurrency(int val) {
    WithLabel(false, [&](UIOstrelLabel& text) { text.ToCurrency(val); });
}

// Unlike ToDate, a time of 0 is not treated as empty: it is formatted as the start of the Unix
// epoch.
void UIOstrelButton::ToDateFormat(const std::string& format, std::int64_t time) {
    WithLabel(false, [&](UIOstrelLabel& text) { text.SetTextFormatRaw(format, LocalDateTime(time)); });
}

void UIOstrelButton::ToDate(std::int64_t time) {
    WithLabel(false, [&](UIOstrelLabel& text) { text.SetTextRaw(time == 0 ? std::string() : LocalDateTime(time)); });
}

// Callers must have checked priceTag. The button is activated first because a tag beneath it
// counts as inactive in the hierarchy until then.
void UIOstrelButton::ShowPriceTag() {
    SetActive(true);
    engine::SceneObject& tag = priceTag->GetSceneObject();
    if (!tag.ActiveInHierarchy()) {
        tag.SetActive(true);
    }
}

void UIOstrelButton::SetIngamePrice(FundType type, int amount) {
    // Without a tag nothing happens at all; the button is not shown either.
    if (priceTag) {
        ShowPriceTag();
        priceTag->SetIngamePrice(type, amount);
    }
}

void UIOstrelButton::SetIngamePrice(const IPurchasable& purchasable) {
    if (priceTag) {
        ShowPriceTag();
        priceTag->SetIngamePrice(purchasable);
    }
}

void UIOstrelButton::SetIngamePrice(FundType type, const std::string& amount) {
    if (priceTag) {
        ShowPriceTag();
        priceTag->SetIngamePrice(type, amount);
    }
}

void UIOstrelButton::SetRealPrice(const std::string& storePrice) {
    if (priceTag) {
        ShowPriceTag();
        priceTag->SetRealPrice(storePrice);
    }
}

// Hides the tag alone; the button that a price setter made visible stays visible.
void UIOstrelButton::HidePriceTag() {
    if (priceTag) {
        priceTag->GetSceneObject().SetActive(false);
    }
}

} // namespace Module::UI
