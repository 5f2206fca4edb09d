/*
 * Runs a menu from preparation through showing and hiding to destruction, using one tween sequence
 * that plays forward to show and backwards to hide. PrepareCreated has to come first, since it
 * finds the panel and builds that sequence. For an animated menu the sequence's callbacks switch
 * the object on and off, while a duration of 0 skips the sequence and shows the menu at once.
 * Input is held off by a blocker laid over the widgets, and `closing` keeps a back press from
 * closing a menu that is already going away. Tab groups hold plain pointers to their buttons.
 */
#include "ui/menus/Menu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/SearchUtil.h"
#include "ui/menus/ITabButton.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/UIBlocker.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIHeader.h"

#include <algorithm>
#include <climits>

namespace Module::UI {

namespace {

engine::UpdateType TweenClock(bool ignoreTimeScale) {
    return ignoreTimeScale ? engine::UpdateType::Unscaled : engine::UpdateType::Normal;
}

engine::DelayType WaitClock(bool ignoreTimeScale) {
    return ignoreTimeScale ? engine::DelayType::Unscaled : engine::DelayType::Scaled;
}

// An empty name means the content data named no child, so the caller can fall back to something
// else.
template <typename T> T* NamedChild(engine::SceneObject& root, const std::string& name) {
    return name.empty() ? nullptr : OstrelLib::Utils::SearchUtil::FindRecursive<T>(&root.GetTransform(), name, true);
}

} // namespace

// Each field passes its current value as the default, so data needs to list only what differs.
void Menu::Deserialize(const engine::Json& data) {
    HeaderTitle = engine::JsonValue(data, "HeaderTitle", HeaderTitle);
    _analyticsTitle = engine::JsonValue(data, "analyticsTitle", _analyticsTitle);
    IsPopup = engine::JsonValue(data, "IsPopup", IsPopup);
    CloseTopMenu = engine::JsonValue(data, "CloseTopMenu", CloseTopMenu);
    HideTopMenu = engine::JsonValue(data, "HideTopMenu", HideTopMenu);
    HasBg = engine::JsonValue(data, "HasBg", HasBg);
    RenderCarStayAsIs = engine::JsonValue(data, "RenderCarStayAsIs", RenderCarStayAsIs);
    RenderCar = engine::JsonValue(data, "RenderCar", RenderCar);
    AnimDuration = engine::JsonValue(data, "AnimDuration", AnimDuration);
    IgnoreTimeScale = engine::JsonValue(data, "IgnoreTimeScale", IgnoreTimeScale);
    ScalingFactor = engine::JsonValue(data, "ScalingFactor", ScalingFactor);
    MoveX = engine::JsonValue(data, "MoveX", MoveX);
    delay = engine::JsonValue(data, "delay", delay);
    panelName = engine::JsonValue(data, "Panel", panelName);
    fadeContainerName = engine::JsonValue(data, "FadeContainer", fadeContainerName);
}

engine::CancellationToken Menu::Cts() {
    return GetCancellationTokenOnDestroy();
}

// Input is blocked before anything else and opens when the show completes. References already set
// are kept, and CreateSequence comes last because it animates what was found here.
void Menu::PrepareCreated() {
    SetInteractable(false);
    engine::SceneObject& self = GetSceneObject();
    Self = &self.GetTransform();
    header = self.FindInChildren<UIHeader>(false);
    if (!Panel) {
        engine::UIPanel* named = NamedChild<engine::UIPanel>(self, panelName);
        Panel = named ? named : self.GetComponent<engine::UIPanel>();
    }
    if (!FadeContainer) {
        FadeContainer = NamedChild<engine::UIRect>(self, fadeContainerName);
    }
    CreateSequence();
}

void Menu::CreateSequence() {
    // Without animation there are no tween callbacks, so the show hooks run right here, in the
    // same order as the sequence would run them.
    if (AnimDuration == 0.0f) {
        if (!GetSceneObject().ActiveSelf()) {
            GetSceneObject().SetActive(true);
        }
        OnWillShown();
        SetInteractable(true);
        OnShowAnimComplete();
        return;
    }
    if (!FadeContainer) {
        // With no container named, the whole panel fades.
        FadeContainer = engine::Ref<engine::UIRect>(Panel);
    }
    BuildShowTween(FadeContainer.Get());
}

// The tweens run together and use From, so the given values are where the menu starts and its
// present layout is where it ends. The fade takes nine tenths of the time: 0.45 s of 0.5 s.
void Menu::BuildShowTween(engine::UIRect* container) {
    engine::Sequence& show = engine::Tweens::Sequence();
    if (container) {
        show.Join(engine::UITweens::Alpha(*container, 0.0f, 0.9f * AnimDuration).From().SetEase(engine::Ease::OutQuad));
        if (ScalingFactor > 1.0f) {
            const engine::Vector3 start(ScalingFactor, ScalingFactor, ScalingFactor);
            show.Join(
                engine::UITweens::LocalScale(*container, start, AnimDuration).From().SetEase(engine::Ease::OutQuad));
        }
        if (MoveX > 0.0f) {
            engine::Transform* moved = &container->GetTransform();
            auto& slide = engine::Tweens::To([moved] { return moved->LocalPosition().x; },
                                             [moved](float x) {
                                                 engine::Vector3 position = moved->LocalPosition();
                                                 position.x = x;
                                                 // Only x is written, on a freshly read position, so
                                                 // changes to y and z during the slide survive. With
                                                 // x at 100 and MoveX at 50 the menu slides from 150
                                                 // to 100.
                                                 moved->SetLocalPosition(position);
                                             },
                                             moved->LocalPosition().x + MoveX, AnimDuration);
            slide.SetTarget(*container);
            show.Join(slide.From().SetEase(engine::Ease::OutQuad));
        }
    }
    // Auto-kill is off because the finished sequence is needed again to hide the menu and to show
    // it later.
    show.SetUpdate(TweenClock(IgnoreTimeScale)).SetAutoKill(false).SetTarget(*this);
    show.Pause();
    // The object must be active before the hooks run, and input stays blocked until completion.
    show.OnPlay([this] {
        if (!GetSceneObject().ActiveSelf()) {
            GetSceneObject().SetActive(true);
        }
        SetInteractable(false);
        OnWillShown();
        MenuSystem::SetIsPlaying(true);
    });
    show.OnComplete([this] {
        SetInteractable(true);
        OnShowAnimComplete();
        MenuSystem::SetIsPlaying(false);
    });
    // Reaching the start again means hidden, so the object is switched off here, which in turn
    // brings OnDisable. The object may already be dying, hence the check.
    show.OnRewind([this] {
        if (IsAlive() && GetSceneObject().ActiveSelf()) {
            GetSceneObject().SetActive(false);
        }
        MenuSystem::SetIsPlaying(false);
    });
    // A menu killed in the middle of its animation must not leave the menu system marked as
    // playing.
    show.OnKill([] { MenuSystem::SetIsPlaying(false); });
    // From here on the duration is the sequence's real length, which the wait in SmoothRewind
    // relies on.
    AnimDuration = show.Duration();
    sequence = show;
}

// Without a panel the active state stands in: 1 when active, 0 when not.
float Menu::PanelAlpha() const {
    if (const engine::UIPanel* panel = Panel.Get()) {
        return panel->Alpha();
    }
    return GetSceneObject().ActiveSelf() ? 1.0f : 0.0f;
}

void Menu::ShowInstance() {
    if (!IsAlive()) {
        return;
    }
    closing = false;
    // A menu already in full view has nothing to play, so it only opens input and reports
    // completion. Background and car camera are updated in both cases.
    if (GetSceneObject().ActiveSelf() && PanelAlpha() >= 1.0f) {
        SetInteractable(true);
        OnShowAnimComplete();
    } else {
        RestartTween();
    }
    if (MenuSystem* system = MenuSystem::Instance()) {
        system->ShowHideBg(this);
        if (!RenderCarStayAsIs) {
            system->Set3DCameraRenderingState(RenderCar, true);
        }
    }
}

// Plays the show forward from wherever it stands, so a show requested during a hide turns the
// animation round.
void Menu::RestartTween() {
    if (!IsAlive()) {
        return;
    }
    if (AnimDuration == 0.0f) {
        OnShowAnimComplete();
        return;
    }
    // The delay applies to the first show only, as `delayed` is never reset. The callback keeps a
    // reference it can test, because the sequence may be killed while the delay runs.
    if (!delayed && delay > 0.0f) {
        delayed = true;
        engine::TweenRef show = sequence;
        engine::Tweens::DelayedCall(delay, [show] {
            if (engine::Tween* live = show.Get()) {
                live->PlayForward();
            }
        }).SetTarget(*this);
        return;
    }
    if (engine::Tween* show = sequence.Get()) {
        show->PlayForward();
    }
}

// Plays the show without touching the background or the car camera, unlike ShowInstance.
void Menu::ShowManual() {
    closing = false;
    RestartTween();
}

void Menu::Rewind() {
    if (engine::Tween* show = sequence.Get()) {
        show->Rewind(true);
    }
}

// Waits the full duration, even if the rewind began halfway. The wait uses the tween's own clock;
// on scaled time, a menu that ignores the time scale would never finish hiding in a paused game.
engine::Task<void> Menu::SmoothRewind() {
    if (engine::Tween* show = sequence.Get()) {
        show->SmoothRewind();
    }
    co_await engine::Delay(AnimDuration, WaitClock(IgnoreTimeScale), Cts());
}

engine::Task<void> Menu::HideInstance(bool smooth) {
    if (!IsAlive()) {
        co_return;
    }
    // Set even when the menu is already invisible and there is nothing to rewind.
    closing = true;
    if (PanelAlpha() == 0.0f) {
        co_return;
    }
    SetInteractable(false);
    if (smooth) {
        co_await SmoothRewind();
    } else {
        Rewind();
    }
}

engine::Task<void> Menu::CloseSelfAsync() {
    if (!IsAlive()) {
        co_return;
    }
    closing = true;
    co_await SmoothRewind();
    // The menu or the system may have gone during the wait, so both are checked again before
    // closing.
    if (MenuSystem* system = MenuSystem::Instance(); system && IsAlive()) {
        system->CloseMenu(this, false);
    }
}

void Menu::DestroyInstance() {
    if (!IsAlive()) {
        return;
    }
    closing = true;
    engine::Destroy(&GetSceneObject());
}

void Menu::FadePanel(float to, float fadeDelay) {
    if (engine::UIRect* container = FadeContainer.Get()) {
        engine::UITweens::Alpha(*container, to, AnimDuration).SetDelay(fadeDelay);
    }
}

void Menu::OnShowAnimComplete() {
    SetIsTweening(false);
}

// Logs the screen only when there is an analytics title, but reports the state change either way.
void Menu::OnWillShown() {
    SetIsTweening(true);
    if (const std::string& title = AnalyticsTitle(); !title.empty()) {
        UiOnlineServices::Current().LogScreen(title);
    }
    Core::Callbacks::OnMenuStateChange(this, true);
}

void Menu::OnShown() {
    Core::Callbacks::OnMenuStateChange(this, true);
}

void Menu::OnDisable() {
    SetIsTweening(false);
    Core::Callbacks::OnMenuStateChange(this, false);
}

void Menu::OnDestroy() {
    // Kill(false) stops the sequence without completing it, so the completion hook does not run on
    // a menu being destroyed. The sequence's callbacks capture this menu and must not outlive it.
    if (engine::Tween* show = sequence.Get()) {
        show->Kill(false);
    }
    sequence = {};
}

// No blocker means input was never held off, so the menu counts as interactable.
bool Menu::IsInteractable() const {
    const UIBlocker* blocker = blockerInstance.Get();
    return blocker == nullptr || blocker->IsInteractable();
}

// The blocker is made on the first call that blocks input and reused afterwards; a call that
// changes nothing returns early.
void Menu::SetInteractable(bool interactable) {
    if (!IsAlive() || IsInteractable() == interactable) {
        return;
    }
    if (interactable) {
        if (UIBlocker* blocker = blockerInstance.Get()) {
            blocker->SetInteractable(true);
        }
        return;
    }
    if (!blockerInstance) {
        blockerInstance = &AddBlocker();
    }
    blockerInstance->SetInteractable(false);
}

// Puts the blocker one depth above the highest widget, inactive ones included: depths 3 and 7 give
// 8, and a menu without widgets gives 0. It takes the menu's layer and becomes its child, so it
// goes away with the menu.
UIBlocker& Menu::AddBlocker() {
    engine::SceneObject& self = GetSceneObject();
    int deepest = INT_MIN;
    for (const engine::UIWidget* widget : self.FindAllInChildren<engine::UIWidget>(true)) {
        deepest = std::max(deepest, widget->Depth());
    }
    engine::SceneObject& holder = engine::SceneObject::Create("UIBlocker", self.GetScene());
    holder.SetLayer(self.Layer());
    holder.GetTransform().SetParent(&self.GetTransform(), false);
    auto& blocker = holder.AddComponent<UIBlocker>();
    blocker.SetDepth(deepest == INT_MIN ? 0 : deepest + 1);
    return blocker;
}

void Menu::SetTitle(const std::string& title) {
    // PrepareCreated passes false to its search; this later one passes true to include inactive
    // headers.
    if (!header) {
        header = GetSceneObject().FindInChildren<UIHeader>(true);
    }
    if (UIHeader* shown = header.Get()) {
        shown->SetTitle(title);
    }
}

void Menu::UpdateHeaderFunds(bool purchased) {
    if (UIHeader* shown = header.Get(); purchased && shown) {
        shown->UpdateFunds();
    }
}

// More than a query: it may hand the press to the narrator, so call it once per press. A blocked
// menu ignores the press altogether.
bool Menu::BackPressCloses() {
    if (!IsInteractable()) {
        return false;
    }
    // A narrator on screen takes the press.
    if (TutorialHost* narrator = TutorialHost::current.Get()) {
        narrator->OnBackPressed();
        return false;
    }
    MenuSystem* system = MenuSystem::Instance();
    return system != nullptr && system->BackButtonActive() && !closing;
}

void Menu::Subscribe(std::uint8_t groupId, ITabButton* button) {
    auto group = tabButtons.find(groupId);
    if (group == tabButtons.end()) {
        tabButtons[button->GetGroupID()].push_back(button);
        return;
    }
    // A button listed twice would hear each click twice.
    if (std::find(group->second.begin(), group->second.end(), button) == group->second.end()) {
        group->second.push_back(button);
    }
}

// Has to run before a button is destroyed, since the group and the current entry hold plain
// pointers. Forgetting the current button keeps OnTabClick from re-enabling one that has left.
void Menu::UnSubscribe(std::uint8_t groupId, ITabButton* button) {
    if (auto group = tabButtons.find(groupId); group != tabButtons.end()) {
        std::erase(group->second, button);
        if (group->second.empty()) {
            tabButtons.erase(group);
        }
    }
    if (auto current = currentButton.find(groupId);
        current != currentButton.end() && (current->second == nullptr || current->second == button)) {
        currentButton.erase(current);
    }
}

// The pointer refers into the map and is valid only until the group is erased, which UnSubscribe
// does when the last button leaves.
const std::vector<ITabButton*>* Menu::GetButton(std::uint8_t groupId) const {
    auto group = tabButtons.find(groupId);
    return group == tabButtons.end() ? nullptr : &group->second;
}

// The previous tab is enabled before the clicked one is disabled; in the reverse order, clicking
// the current tab again would leave it enabled.
void Menu::OnTabClick(ITabButton* button) {
    const std::uint8_t groupId = button->GetGroupID();
    if (auto current = currentButton.find(groupId); current != currentButton.end()) {
        if (current->second != nullptr) {
            current->second->SetInteractable(true);
        }
        current->second = button;
    } else {
        currentButton[groupId] = button;
    }
    button->SetInteractable(false);
    // The interface has no instance id, so it is taken from the engine object behind the button,
    // or 0 if there is none.
    const auto* clicked = dynamic_cast<const engine::Object*>(button);
    const int clickedId = clicked ? clicked->GetInstanceID() : 0;
    if (const std::vector<ITabButton*>* group = GetButton(groupId)) {
        // A tab may leave its group while it hears of the click.
        const std::vector<ITabButton*> tabs = *group;
        for (ITabButton* tab : tabs) {
            tab->ClickedTabButtonMsg(clickedId);
        }
    }
}

} // namespace Module::UI
