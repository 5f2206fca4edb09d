#pragma once

#include "data/records/Currency.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventReceiver.h"
#include "foundation/Callback.h"
#include "ui/menus/ITabButton.h"
#include "ui/sound/UISound.h"
#include "ui/widgets/UIButtonStyle.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <cstdint>
#include <string>
#include <vector>

class IPurchasable;
class UIOstrelSprite;

namespace engine {
class Transform;
class UICollider;
class UIRect;
class UIWidget;
} // namespace engine

namespace Module::UI {

class Menu;
class UIPriceTag;

// The game's one clickable button. On top of the kit's hover, press and click it adds listeners, a style per
// state, the game-wide click discipline (one click delivered at a time, never twice in a frame, only the tutorial's
// required button while one is set, nothing while the global lock is up), the click sound of its menu's context,
// tab groups, and setters of its label and price tag.
class UIOstrelButton : public engine::Component, public engine::UIEventReceiver, public ITabButton {
public:
    static constexpr const char* TypeName = "UIOstrelButton";

    using State = ButtonState;
    using ButtonStyle = UIButtonStyle;
    // How the global locks apply to the button. The numbers are the ones templates store.
    enum class ClickableState : std::uint8_t { Default = 0, IgnoreRequired = 1, AlwaysClickable = 2 };

    // Raised by callers while input has to wait (a reload, a notification tap, a car-unlock show).
    static inline bool Locked = false;
    // While set, only this button takes input.
    static inline engine::Ref<UIOstrelButton> requiredButton;
    // The button whose click is being delivered; while set no other click is accepted.
    static inline engine::Ref<UIOstrelButton> current;

    ClickableState clickableState = ClickableState::Default;
    engine::Ref<UIPriceTag> priceTag;
    // A click does not close the tutorial pointer.
    bool dontCloseHighlightButton = false;
    engine::Ref<engine::UIRect> rect;
    engine::Ref<UIOstrelLabel> label;
    // Tinted together with the sprite.
    std::vector<engine::Ref<engine::UIWidget>> childs;
    engine::Ref<UIOstrelSprite> sprite;
    bool styleActive = true;
    ButtonStyle style;
    UISound<Main> sound{AudioCategory::GeneralButton, PlaySoundTrigger::OnClick, -1.0f};
    UISound<Ingame> soundIngame{AudioCategory::GeneralButton, PlaySoundTrigger::OnClick, -1.0f};
    Callback<> OnClickListener;
    Callback<bool> OnPressListener;
    engine::Ref<engine::UICollider> col;
    std::uint8_t tabGroupId = 0;

    // Between an accepted press and its release.
    bool IsPressed() const { return isPressed; }
    // The enclosing menu is a race-scene menu; false without one.
    bool IsIngame();
    engine::Transform& CachedTransform();

    void AddListener(const Callback<>& callback) { OnClickListener += callback; }
    void RemoveListener(const Callback<>& callback) { OnClickListener -= callback; }
    void AddOnPressListener(const Callback<bool>& callback) { OnPressListener += callback; }
    void RemoveOnPressListener(const Callback<bool>& callback) { OnPressListener -= callback; }
    void RemoveAllListeners();

    // The collider's enabled flag; without a collider, the component's.
    bool IsInteractable() const;
    void SetInteractable(bool interactible) override;
    void SetState(State state, bool animated = false);

    bool IsLocked() const;
    void SetRequired() { requiredButton = this; }
    static void ClearRequired() { requiredButton = nullptr; }
    static void Clear();

    // Plays the sound of the button's context, whatever its trigger.
    void PlaySound();
    void UpdateAnchors();

    // Label setters; nothing without a label. With setActive, an inactive label is shown.
    void SetTextRaw(const std::string& txt, bool setActive = false);
    void SetText(const std::string& key, bool setActive = false);
    void SetTextFormat(const std::string& localizeFormatKey, const UIOstrelLabel::Argument& txt,
                       bool setActive = false);
    void SetText(int val);
    void SetSlashText(int val1, int val2);
    void ToPercent(int val);
    void ToCurrency(int val);
    // The format with {0} replaced by the local date and time of the unix time.
    void ToDateFormat(const std::string& format, std::int64_t time);
    // The local date and time; empty for 0.
    void ToDate(std::int64_t time);

    // Price setters; nothing without a price tag. Each shows the button and the tag first.
    void SetIngamePrice(FundType type, int amount);
    void SetIngamePrice(const IPurchasable& purchasable);
    void SetIngamePrice(FundType type, const std::string& amount);
    void SetRealPrice(const std::string& storePrice);
    void HidePriceTag();

    // Kit events.
    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
    void OnClick() override;

    // The click of subclasses; empty here.
    virtual void ButtonClick() {}
    std::uint8_t GetGroupID() const override { return tabGroupId; }
    virtual void SetGroupId(std::uint8_t id) { tabGroupId = id; }
    virtual void Subscribe();
    virtual void UnSubscribe();
    void ClickedTabButtonMsg(int instanceId) override { (void)instanceId; }
    virtual void OnTabClick();
    // Shows or hides the button's object.
    virtual void SetActive(bool active);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The one-time set-up: the button's own transform, collider and sprite, and its style.
    void Init();
    // The destruction step subclasses extend: listeners dropped, tab group left, style stopped.
    void ReleaseButton();

private:
    template <typename Action> void WithLabel(bool setActive, Action&& action);
    void ShowPriceTag();
    void PlaySoundFor(PlaySoundTrigger trigger);
    // Runs the click: tab, hook, listeners; `current` is cleared whatever happens.
    void Deliver();
    Menu* FindMenu();
    Menu* FindTabMenu();

    engine::Ref<Menu> _menu;
    bool menuSearched = false;
    engine::Ref<Menu> tabMenu;
    std::int64_t ignoreFrame = -1;
    bool inited = false;
    engine::Transform* Self = nullptr;
    bool isPressed = false;
};

} // namespace Module::UI
