/*
 * Shows short notices through one reusable object: a message, an error, a long text, missing funds
 * or earned funds. The static calls get the notice from Instance, creating it when needed, and the
 * matching Show method stops the old timers, switches to its form, replays the fade-in and
 * schedules the hide. Hiding takes two timers: the first calls StartHide, which plays the fade
 * backwards, and the second calls RemoveNow, which destroys the object. A new notice during either
 * stage cancels it and reuses the same object. The Async forms wait until no notice exists.
 */
#include "ui/overlays/Notify.h"

#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITweens.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/localization/Manager.h"
#include "ui/localization/StringUtil.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/MissingReferenceException.h"
#include "ui/overlays/OverlayText.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <exception>
#include <memory>
#include <utility>

namespace Module::UI {

namespace {

constexpr int BootSceneIndex = 0;
constexpr int MenuSceneIndex = 1;
// The funds forms put the currency icons this far right of their text.
constexpr float IconsGap = 62.0f;

// Set by Instance and cleared by OnDestroy; every static call reaches the notice through it.
engine::Ref<Notify>& Current() {
    static engine::Ref<Notify> notice;
    return notice;
}

// The game manager exists and the active scene is a race's, neither the boot nor the menu scene.
bool InRaceScene() {
    if (!MenuSystem::Instance()) {
        return false;
    }
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) {
        return false;
    }
    const int index = engine::SceneManager::BuildIndexOf(scene->Name());
    return index != BootSceneIndex && index != MenuSceneIndex;
}

// The caller decides what counts as unset: ShowText passes hideAfter <= 0, while ShowEarnFunds
// passes only an exact 0.
float OrDefault(float seconds, bool useDefault) {
    return useDefault ? Notify::HideDelay : seconds;
}

// Turns a part the template lacks into an exception that names it, instead of a null dereference.
// Error logs it; the other forms let it reach the caller.
template <typename T> T& Required(const engine::Ref<T>& part, const char* name) {
    if (!part) {
        throw MissingReferenceException(std::string("The notice has no ") + name);
    }
    return *part.Get();
}

// Unlike Required, skips a missing object, so HideAll works with a template that leaves out some
// forms.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

Notify* Notify::current() {
    return Current().Get();
}

void Notify::Deserialize(const engine::Json& data) {
    showDuration = engine::JsonValue(data, "showDuration", showDuration);
    // Every string value except "type" is stored as a child path under its key. FindParts asks for
    // the keys it knows, so other strings are kept but have no effect.
    for (const auto& [key, value] : data.items()) {
        if (value.is_string() && key != "type") {
            partPaths[key] = value.get<std::string>();
        }
    }
}

void Notify::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    // The template's path wins over the built-in one, part by part: with only "longMsg" set to
    // "Big/Label", the long text is found there while its container is still looked up at "Long".
    const auto path = [this](const char* name, const char* fallback) {
        const auto found = partPaths.find(name);
        return found != partPaths.end() ? found->second : std::string(fallback);
    };
    // A child that is not found gives null, which causes an error only when a form requires that
    // part.
    const auto object = [&](const char* name, const char* fallback) -> engine::SceneObject* {
        engine::Transform* child = self.GetTransform().Find(path(name, fallback));
        return child != nullptr ? &child->GetSceneObject() : nullptr;
    };
    positiveContainer = object("positiveContainer", "Message");
    negativeContainer = object("negativeContainer", "Error");
    longMsgContainer = object("longMsgContainer", "Long");
    insufficientFunds = object("insufficientFunds", "NeedFunds");
    insufficientFunds2 = object("insufficientFunds2", "NeedFunds2");
    positiveFunds = object("positiveFunds", "EarnFunds");
    coinsIcon = object("coinsIcon", "Icons/Coins");
    gemsIcon = object("gemsIcon", "Icons/Gems");
    creditsIcon = object("creditsIcon", "Icons/Credits");
    fuelIcon = object("fuelIcon", "Icons/Fuel");
    positiveMsg = FindTemplatePart<UIOstrelLabel>(self, path("positiveMsg", "Message/Text"));
    negativeMsg = FindTemplatePart<UIOstrelLabel>(self, path("negativeMsg", "Error/Text"));
    longMsg = FindTemplatePart<UIOstrelLabel>(self, path("longMsg", "Long/Text"));
    needFundsMsg = FindTemplatePart<UIOstrelLabel>(self, path("needFundsMsg", "NeedFunds/Text"));
    earnFundsMsg = FindTemplatePart<UIOstrelLabel>(self, path("earnFundsMsg", "EarnFunds/Text"));
    needFundMsgBg = FindTemplatePart<UIOstrelSprite>(self, path("needFundMsgBg", "NeedFunds/Bg"));
    icons = FindTemplatePart<engine::UIRect>(self, path("icons", "Icons"));
}

void Notify::OnCreate() {
    FindParts();
    BuildShowAnimation();
}

// The show animation: the notice's panel fades in, on real time, kept for restarting and playing back.
void Notify::BuildShowAnimation() {
    auto* panel = GetSceneObject().GetComponent<engine::UIPanel>();
    if (!panel) {
        // The fade needs a panel, so a template without one gets it here.
        panel = &GetSceneObject().AddComponent<engine::UIPanel>();
    }
    // Set before the tween is made, so the fade starts from 0 and a new notice is not visible for
    // a moment at full strength.
    panel->SetAlpha(0.0f);
    // Must survive its own completion: each new notice restarts it by id and StartHide plays it
    // backwards.
    engine::UITweens::Alpha(*panel, 1.0f, showDuration)
        .SetId(tweenId)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetAutoKill(false)
        .SetTarget(*panel);
}

void Notify::OnEnable() {
    PopupBase::OnEnable();
    // Releases the hovered, selected and controller targets, so a widget focused before the notice
    // appeared does not keep the focus.
    engine::UICamera::SetHoveredObject(nullptr);
    engine::UICamera::SetSelectedObject(nullptr);
    engine::UICamera::SetControllerNavigationObject(nullptr);
}

void Notify::OnDestroy() {
    // Cleared before the timers are killed, so that a RemoveNow reached from here finds another
    // current notice, or none, and does nothing.
    if (Current().Get() == this) {
        Current() = nullptr;
    }
    // The timers hold a plain pointer to this object, so they must not outlive it.
    KillPendingHide();
    engine::Tweens::Kill(tweenId);
    destroying = false;
}

Notify& Notify::Instance() {
    // An existing notice is reused for whatever comes next, even if it is fading out.
    if (Notify* existing = current()) {
        return *existing;
    }
    MenuSystem* system = MenuSystem::Instance();
    if (!system) {
        throw MissingReferenceException("No menu system to show a notice under");
    }
    // A race has its own notice template, taken from the in-game table; the boot and menu scenes
    // use the menu table.
    const engine::Ref<engine::Prefab>& prefab =
        InRaceScene() ? IngameAssets::Instance().NotifyPrefab : MenuAssets::Instance().NotifyPrefab;
    if (!prefab) {
        throw MissingReferenceException("The template table has no notice template");
    }
    Notify& created = OstrelLib::Utils::HierarchyUtil::Create<Notify>(*prefab, system->RootTransform());
    Current() = &created;
    return created;
}

void Notify::Message(const std::string& message, float hideAfter) {
    Instance().ShowText(NotType::Message, message, hideAfter);
}

void Notify::Error(const std::string& message, float hideAfter) {
    // The other forms throw when the notice cannot be shown; an error notice is often raised while
    // handling a failure, so here the exception ends in the log.
    try {
        Instance().ShowText(NotType::Error, message, hideAfter);
    } catch (const std::exception& error) {
        engine::Log::Warning("Notice not shown: {}", error.what());
    }
}

void Notify::LongMessage(const std::string& message, float hideAfter) {
    Instance().ShowText(NotType::Long, message, hideAfter);
}

void Notify::InsufficientFunds(FundType fundType, int insufficientAmount, float hideDelay) {
    Instance().ShowInsufficientFunds(fundType, insufficientAmount, hideDelay);
}

void Notify::EarnFunds(FundType fundType, int amount, float hideDelay, bool refund) {
    Instance().ShowEarnFunds(fundType, amount, hideDelay, refund);
}

void Notify::Close(bool immediate) {
    Notify* notice = current();
    if (!notice) {
        return;
    }
    // A gentle close takes the same path as the timer: fade out, then removal.
    if (!immediate) {
        notice->StartHide();
        return;
    }
    // destroying is already set during a fade-out, so an immediate close at that point leaves the
    // pending removal to finish.
    if (!notice->destroying) {
        notice->destroying = true;
        engine::Destroy(&notice->GetSceneObject());
    }
}

// Waits for the notice object to go, not for one particular text. If text A is shown for 3 s and B
// replaces it after 2 s with 3 s of its own, whoever awaits A resumes about 5 s after A appeared,
// plus the fade-out. With no notice at all the condition holds from the start.
engine::Task<void> Notify::WhileShown() {
    co_await engine::WaitUntil([] { return current() == nullptr; });
}

engine::Task<void> Notify::MessageAsync(const std::string& message, float hideAfter) {
    Message(message, hideAfter);
    co_await WhileShown();
}

engine::Task<void> Notify::ErrorAsync(const std::string& message, float hideAfter) {
    Error(message, hideAfter);
    co_await WhileShown();
}

engine::Task<void> Notify::LongMessageAsync(const std::string& message, float hideAfter) {
    LongMessage(message, hideAfter);
    co_await WhileShown();
}

engine::Task<void> Notify::EarnFundsAsync(FundType fundType, int amount, float hideDelay, bool refund) {
    EarnFunds(fundType, amount, hideDelay, refund);
    co_await WhileShown();
}

void Notify::ShowText(NotType type, const std::string& message, float hideAfter) {
    // Comes first, so the timer of the previous text cannot hide the new one.
    KillPendingHide();
    const bool error = type == NotType::Error;
    UIOstrelLabel& label = type == NotType::Message ? Required(positiveMsg, "positiveMsg")
                           : error                  ? Required(negativeMsg, "negativeMsg")
                                                    : Required(longMsg, "longMsg");
    ShowKeyOrLiteral(label, message);
    PlaySound(error);
    // All groups go off before the wanted one comes on, so only one form is visible in a reused
    // notice.
    HideAll();
    const engine::Ref<engine::SceneObject>& group = type == NotType::Message ? positiveContainer
                                                    : error                  ? negativeContainer
                                                                             : longMsgContainer;
    Required(group, "group for the form").SetActive(true);
    // Sent after the group is active and the text is set, so the anchored widgets can adjust to
    // the new text.
    GetSceneObject().BroadcastMessage("UpdateAnchors", engine::SendMessageOptions::DontRequireReceiver);
    PlayShowAnimation();
    ScheduleHide(OrDefault(hideAfter, hideAfter <= 0.0f));
}

void Notify::ShowInsufficientFunds(FundType fundType, int amount, float hideDelay) {
    KillPendingHide();
    HideAll();
    Required(insufficientFunds, "insufficientFunds").SetActive(true);
    // Exactly one of these three icons is on: gems for Gold, coins for Cash, and credits for every
    // other type.
    Required(gemsIcon, "gemsIcon").SetActive(fundType == FundType::Gold);
    Required(coinsIcon, "coinsIcon").SetActive(fundType == FundType::Cash);
    Required(creditsIcon, "creditsIcon").SetActive(fundType != FundType::Gold && fundType != FundType::Cash);
    // With nothing missing there is no sound and no text. StartHide is still needed, because
    // Instance may have just created the notice and no hide timer is running.
    if (amount <= 0) {
        StartHide();
        return;
    }
    PlaySound(true);
    UIOstrelLabel& label = Required(needFundsMsg, "needFundsMsg");
    label.SetTextFormat("Notify.Err.NeedFund", UIOstrelLabel::Argument(amount));
    // Comes after the text is set, because the icons are placed relative to the label.
    AnchorIconsTo(label);
    PlayShowAnimation();
    ScheduleHide(OrDefault(hideDelay, hideDelay <= 0.0f));
    // The background is tied to the label only when the localization has no "Notify.Err.More"
    // text; a template without a background skips this.
    if (needFundMsgBg && !Localization::Manager::HasValue("Notify.Err.More")) {
        needFundMsgBg->SetAnchor(&label, -85.0f, -45.0f, 110.0f, 45.0f);
    }
}

void Notify::ShowEarnFunds(FundType fundType, int amount, float hideDelay, bool refund) {
    KillPendingHide();
    HideAll();
    UIOstrelLabel& label = Required(earnFundsMsg, "earnFundsMsg");
    label.SetTextFormat(refund ? "Notify.Msg.Refunded" : "Notify.Msg.FundReceived",
                        UIOstrelLabel::Argument(StringUtil::ToCurrency(amount)));
    Required(positiveFunds, "positiveFunds").SetActive(true);
    // A bundle matches no single currency, so the icons are not switched for it; for the other
    // types each icon is on only for its own type.
    if (fundType != FundType::Bundle) {
        Required(coinsIcon, "coinsIcon").SetActive(fundType == FundType::Cash);
        Required(gemsIcon, "gemsIcon").SetActive(fundType == FundType::Gold);
        Required(creditsIcon, "creditsIcon").SetActive(fundType == FundType::Credits);
        Required(fuelIcon, "fuelIcon").SetActive(fundType == FundType::Fuel);
    }
    // As with missing funds, an amount of 0 or less starts the hide at once, so the notice does
    // not stay without a timer.
    if (amount <= 0) {
        StartHide();
        return;
    }
    AnchorIconsTo(label);
    PlayShowAnimation();
    ScheduleHide(OrDefault(hideDelay, hideDelay == 0.0f));
}

// Stops both stages of hiding, so the notice can be reused or destroyed. If the removal was
// pending, destroying is cleared too; otherwise the next StartHide would return early and the
// reused notice would never leave.
void Notify::KillPendingHide() {
    // Tells the OnKill handlers in Timer that this kill is intended; without it, they would remove
    // the notice that is about to be shown again.
    killingOwnTimers = true;
    if (engine::Tween* pending = delayedTween.Get()) {
        pending->Kill();
    }
    if (engine::Tween* removal = destroyCall.Get()) {
        removal->Kill();
        destroying = false;
    }
    killingOwnTimers = false;
}

void Notify::HideAll() {
    for (const auto* group : {&positiveContainer, &negativeContainer, &positiveFunds, &insufficientFunds,
                              &insufficientFunds2, &longMsgContainer}) {
        SetActive(*group, false);
    }
}

void Notify::AnchorIconsTo(UIOstrelLabel& label) {
    engine::UIRect& holder = Required(icons, "icons");
    holder.leftAnchor.Set(&label, 1.0f, IconsGap);
    holder.rightAnchor.Set(&label, 1.0f, 0.0f);
    holder.bottomAnchor.Set(&label, 0.0f, 0.0f);
    holder.topAnchor.Set(&label, 1.0f, 0.0f);
    holder.UpdateAnchors();
}

// Starts the fade from alpha 0 again, also when the previous notice was visible or halfway through
// fading out.
void Notify::PlayShowAnimation() {
    engine::Tweens::Restart(tweenId);
}

// Calls whenDue after the delay. If something else kills the timer first, the notice is removed at
// once, because no timer would be left to take it down.
engine::Tween& Notify::Timer(float seconds, void (Notify::*whenDue)()) {
    // Shared, because both callbacks need the same flag and outlive this call. It is set before
    // whenDue runs, so the kill that follows a normal finish is not mistaken for an early one.
    auto due = std::make_shared<bool>(false);
    return engine::Tweens::DelayedCall(seconds,
                                       [this, due, whenDue] {
                                           *due = true;
                                           (this->*whenDue)();
                                       })
        .OnKill([this, due] {
            if (!*due && !killingOwnTimers) {
                RemoveNow();
            }
        })
        .SetTarget(*this);
}

void Notify::ScheduleHide(float seconds) {
    // Replaces the reference without killing an older timer; the Show methods have already done
    // that through KillPendingHide.
    delayedTween = Timer(seconds, &Notify::StartHide);
}

void Notify::StartHide() {
    // Keeps the fade-out from starting twice. After Close(false) the scheduled hide may still
    // fire, and it then stops here.
    if (!current() || destroying) {
        return;
    }
    destroying = true;
    // Runs from the current alpha back to 0, while the second timer destroys the object after
    // HideAnimSeconds.
    engine::Tweens::PlayBackwards(tweenId);
    destroyCall = Timer(HideAnimSeconds, &Notify::RemoveNow);
}

void Notify::RemoveNow() {
    // Ignores a call from a notice that is no longer the registered one, so an old timer cannot
    // act on its successor.
    if (current() == this) {
        destroying = true;
        engine::Destroy(&GetSceneObject());
    }
}

void Notify::PlaySound(bool error) {
    MenuSystem* system = MenuSystem::Instance();
    if (!system) {
        return;
    }
    const AudioCategory category = error ? AudioCategory::NotificationError : AudioCategory::NotificationMsg;
    // Uses the same test that picks the template, so a race plays the in-game sound and other
    // scenes the menu one. Without a menu system the notice stays silent.
    if (InRaceScene()) {
        system->PlaySound<Ingame>(category);
    } else {
        system->PlaySound<Main>(category);
    }
}

} // namespace Module::UI
